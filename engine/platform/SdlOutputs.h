// Pieces the SDL platforms share: a frame drawn in memory (headless, and the browser page, which puts it
// onto its canvas) and the audio output (the desktop window, and the page).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/Platform.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

// An RGBA surface (bytes in memory in that order) and SDL's software renderer over it.
class SoftwareFrame {
 public:
  SoftwareFrame() = default;
  ~SoftwareFrame() { Reset(); }
  SoftwareFrame(const SoftwareFrame&) = delete;
  SoftwareFrame& operator=(const SoftwareFrame&) = delete;

  // The renderer, made at first use at this size; nullptr (and a log line) when SDL cannot make it.
  SDL_Renderer* Renderer(int width, int height);
  // The pixels, once the renderer is made.
  SDL_Surface* Surface() const { return _renderer ? _surface : nullptr; }
  // The pixels as RGBA rows, top row first; false before anything was drawn.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Drops both, so the next Renderer call makes them anew (another size).
  void Reset();

 private:
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

// SDL's audio device, pulling interleaved stereo floats from a callback.
class SdlAudioOutput {
 public:
  SdlAudioOutput() = default;
  ~SdlAudioOutput() { Close(); }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  // False (and a log line) when the device cannot start.
  bool Open(int sampleRate, Platform::AudioCallback callback);
  void Close();

 private:
  uint32_t _device = 0;
  Platform::AudioCallback _callback;
};

}  // namespace engine
