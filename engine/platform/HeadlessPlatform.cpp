// No window, no devices: a virtual clock that advances one fixed frame time per frame, input only
// from tests and scripts, and a software renderer over an off-screen surface.
#include <SDL2/SDL.h>

#include <cstring>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(const PlatformOptions& o) : _width(o.width), _height(o.height), _step(o.headlessFrameTime) {}
  ~HeadlessPlatform() override {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
  }
  bool IsHeadless() const override { return true; }
  double Now() const override { return _clock; }
  void PumpEvents() override {}
  bool QuitRequested() const override { return _quit; }
  void RequestQuit() override { _quit = true; }
  void WaitForNextFrame(double, int) override { _clock += _step; }
  Vec2 ScreenSize() const override { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  void SetScreenSize(int w, int h) override {
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _surface = nullptr;
  }
  SDL_Renderer* Renderer() override {
    if (_renderer) return _renderer;
    _renderer = CreateProcessorFrame(_width, _height, &_surface, "Headless");
    return _renderer;
  }
  SDL_Surface* SoftwareSurface() override { return _renderer ? _surface : nullptr; }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    if (!_surface) return false;
    w = _surface->w;
    h = _surface->h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(_surface);
    for (int y = 0; y < h; ++y)
      std::memcpy(rgba.data() + static_cast<size_t>(y) * w * 4,
                  static_cast<uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch,
                  static_cast<size_t>(w) * 4);
    SDL_UnlockSurface(_surface);
    return true;
  }
  bool OpenAudio(int, AudioCallback) override { return false; }
  void CloseAudio() override {}
  bool NetworkReachable() const override { return !_offline; }
  void SetOffline(bool offline) override { _offline = offline; }
  Rect SafeArea() const override { return _safeArea ? *_safeArea : Platform::SafeArea(); }
  void SetSafeArea(const Rect& area) override { _safeArea = area; }

 private:
  std::optional<Rect> _safeArea;
  int _width, _height;
  double _step;
  double _clock = 0;
  bool _quit = false;
  bool _offline = false;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
};

}  // namespace

SDL_Renderer* CreateProcessorFrame(int width, int height, SDL_Surface** surface, const char* who) {
  *surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!*surface) {
    Log::Write(who, ": the frame's surface could not be made: ", SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(*surface);
  if (!renderer) Log::Write(who, ": the software renderer could not start: ", SDL_GetError());
  return renderer;
}

void Platform::Present() {
  if (SDL_Renderer* renderer = Renderer()) SDL_RenderPresent(renderer);
}

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options) {
  return std::make_unique<HeadlessPlatform>(options);
}

}  // namespace engine
