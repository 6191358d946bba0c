// The desktop platform on SDL2: a resizable window (F11 toggles fullscreen), keyboard, mouse as the
// primary pointer, touches from finger events, real audio output and the OS's network state.
#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlOutputs.h"

namespace engine {
namespace {

class DesktopPlatform final : public Platform {
 public:
  static constexpr int DEFAULT_FRAME_RATE = 60;
  explicit DesktopPlatform(const PlatformOptions& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      Log::Write("SDL could not start: ", SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    _window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
      Log::Write("Window could not open: ", SDL_GetError());
      return;
    }
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) Log::Write("Renderer could not start: ", SDL_GetError());
    _start = SDL_GetPerformanceCounter();
  }
  ~DesktopPlatform() override {
    CloseAudio();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
  }
  bool Ok() const { return _window && _renderer; }
  bool IsHeadless() const override { return false; }
  double Now() const override {
    return static_cast<double>(SDL_GetPerformanceCounter() - _start) / static_cast<double>(SDL_GetPerformanceFrequency());
  }
  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
  }
  bool QuitRequested() const override { return _quit; }
  void RequestQuit() override { _quit = true; }
  void WaitForNextFrame(double frameStart, int fps) override {
    // Without a rate set by the game a window still keeps to the display's usual rate, rather than
    // drawing as fast as the processor allows.
    if (fps <= 0) fps = DEFAULT_FRAME_RATE;
    double target = frameStart + 1.0 / fps;
    double left = target - Now();
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    while (Now() < target) std::this_thread::yield();
  }
  Vec2 ScreenSize() const override {
    int w = 0, h = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  void SetScreenSize(int w, int h) override {
    if (_window) SDL_SetWindowSize(_window, w, h);
  }
  SDL_Renderer* Renderer() override { return _renderer; }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    if (!_renderer) return false;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) == 0;
  }
  bool OpenAudio(int rate, AudioCallback callback) override { return _audio.Open(rate, std::move(callback)); }
  void CloseAudio() override { _audio.Close(); }
  bool NetworkReachable() const override {
    if (_offline) return false;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
      if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
        up = true;
    freeifaddrs(list);
    return up;
  }
  void SetOffline(bool offline) override { _offline = offline; }

 private:
  void Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
      _quit = true;
      return;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
      _fullscreen = !_fullscreen;
      SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    Vec2 window{static_cast<float>(ww), static_cast<float>(wh)};
    if (auto ie = TranslateSdlEvent(e, window, ScreenSize())) Input::Push(*ie);
  }

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  Uint64 _start = 0;
  bool _quit = false;
  bool _fullscreen = false;
  bool _offline = false;
  SdlAudioOutput _audio;
};

}  // namespace

std::unique_ptr<Platform> CreateDesktopPlatform(const PlatformOptions& options) {
  auto p = std::make_unique<DesktopPlatform>(options);
  if (!p->Ok()) return nullptr;
  return p;
}

}  // namespace engine
