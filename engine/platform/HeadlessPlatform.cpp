// No window, no devices: a virtual clock that advances one fixed frame time per frame, input only
// from tests and scripts, and a software renderer over an off-screen surface.
#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlOutputs.h"

namespace engine {
namespace {

// Runs the engine without a window by answering the platform calls from plain fields and one
// software frame. Time moves only in WaitForNextFrame, which ignores both arguments and adds
// _step, so Now() depends on the number of frames and not on how long they took. The size set here
// is what Renderer() passes to _frame, so drawing, pixel reads and reported size go together.
class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& o) : _width(o.width), _height(o.height), _step(o.headlessFrameTime) {}
  bool IsHeadless() const override { return true; }
  double Now() const override { return _clock; }
  void PumpEvents() override {}
  bool QuitRequested() const override { return _quit; }
  void RequestQuit() override { _quit = true; }
  void WaitForNextFrame(double, int) override { _clock += _step; }
  Vec2 ScreenSize() const override { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  void SetScreenSize(int w, int h) override {
    // An unchanged size leaves _frame alone. After a real change it is reset, and the next
    // Renderer() call asks for one of the new size.
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    _frame.Reset();
  }
  SDL_Renderer* Renderer() override { return _frame.Renderer(_width, _height); }
  SDL_Surface* SoftwareSurface() override { return _frame.Surface(); }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return _frame.ReadPixels(rgba, w, h); }
  bool OpenAudio(int, AudioCallback) override { return false; }
  void CloseAudio() override {}
  bool NetworkReachable() const override { return !_offline; }
  void SetOffline(bool offline) override { _offline = offline; }
  // Falls back to the base class until SetSafeArea has been called.
  Rect SafeArea() const override { return _safeArea ? *_safeArea : Platform::SafeArea(); }
  void SetSafeArea(const Rect& area) override { _safeArea = area; }

 private:
  std::optional<Rect> _safeArea;
  int _width, _height;
  double _step;
  double _clock = 0;
  bool _quit = false;
  bool _offline = false;
  SoftwareFrame _frame;
};

}  // namespace

void Platform::Present() {
  // With no renderer there is nothing to present, and the call does nothing.
  if (SDL_Renderer* renderer = Renderer()) SDL_RenderPresent(renderer);
}

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

}  // namespace engine
