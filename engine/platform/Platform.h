// What the engine needs from the device: a clock, input events, a screen, a renderer, audio output.
// The desktop platform runs on SDL2 in a window; the headless one has a virtual clock and no window;
// the browser build's draws into the page's canvas.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <cstdint>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

struct PlatformOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Doodle Drive";
  double headlessFrameTime = 1.0 / 60.0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual bool IsHeadless() const = 0;
  // Seconds since start: the wall clock in a window, the virtual clock headless.
  virtual double Now() const = 0;
  // Reads device events into Input; notes a quit request.
  virtual void PumpEvents() = 0;
  virtual bool QuitRequested() const = 0;
  virtual void RequestQuit() = 0;
  // Ends a frame: sleeps to honour the target rate in a window (60 when the rate is not set);
  // advances the virtual clock headless.
  virtual void WaitForNextFrame(double frameStart, int targetFrameRate) = 0;
  // Screen size in pixels and the part of it that is safe from notches and rounded corners.
  virtual Vec2 ScreenSize() const = 0;
  virtual Rect SafeArea() const { Vec2 s = ScreenSize(); return {0, 0, s.x, s.y}; }
  // Narrows the safe area (origin bottom left, pixels), as a phone with a notch would; headless only.
  virtual void SetSafeArea(const Rect& /*area*/) {}
  virtual void SetScreenSize(int width, int height) = 0;
  // SDL renderer that presents frames: accelerated in a window on a graphics processor, software over
  // the window's surface without one, software over a surface headless.
  virtual SDL_Renderer* Renderer() = 0;
  // The pixels the software renderer draws into, for drawing there directly; nullptr when frames are
  // drawn by a graphics processor (or not at all).
  virtual SDL_Surface* SoftwareSurface() { return nullptr; }
  // Whether the renderer is made again when the screen changes size (possibly at the same address).
  virtual bool RebuildsRendererOnResize() const { return IsHeadless(); }
  // Shows the frame drawn since the last one.
  virtual void Present();
  // Copies the last presented frame as RGBA rows, top row first; false when nothing was drawn.
  virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
  // Starts real audio output, pulling mixed frames from the callback (interleaved stereo floats).
  // Headless there is no device and this returns false; the mixer is pulled by hand instead.
  using AudioCallback = std::function<void(float* interleaved, int frames)>;
  virtual bool OpenAudio(int sampleRate, AudioCallback callback) = 0;
  virtual void CloseAudio() = 0;
  // Whether the device reports any network connection.
  virtual bool NetworkReachable() const = 0;
  virtual void SetOffline(bool offline) = 0;
};

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options = {});
// Whether a renderer's device name (SDL's renderer name, with the OpenGL driver's for an OpenGL one)
// names drawing on the processor: SDL's "software", or Mesa's llvmpipe, softpipe or swrast.
bool IsSoftwareRendererName(const std::string& device);
// A frame drawn on the processor (RGBA bytes, SDL's ABGR8888) into a window's surface, in whatever
// byte order the window has (XRGB under X); a window of another size (until the frame is remade)
// gets the part that fits. changed receives the rectangles of the window's surface that now differ
// from what it held (for the usual XRGB or ARGB window only those pixels are written; any other byte
// order is copied whole and reported as one rectangle). False when SDL fails.
bool CopyFrame(SDL_Surface& frame, SDL_Surface& window, std::vector<SDL_Rect>& changed);
std::unique_ptr<Platform> CreateDesktopPlatform(const PlatformOptions& options);
// The browser build's page: a canvas, SDL's browser events, the page's audio. With fixedClock the clock
// advances one headlessFrameTime per frame, as headless, so a scripted run repeats.
std::unique_ptr<Platform> CreateWebPlatform(const PlatformOptions& options, bool fixedClock);

}  // namespace engine
