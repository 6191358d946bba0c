// The platform of the browser build. Frames are drawn as headless, by the engine's raster into a
// surface in memory, and each finished frame is put onto the page's canvas as it is, so the page shows
// the same pixels as a headless run. Input comes through SDL's browser events (mouse, multi-touch,
// keys), plus the browser's back button as the back key; audio plays through SDL's Web Audio output,
// which the page lets start at the first tap; the network state is the browser's.
#include <SDL2/SDL.h>
#include <emscripten.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlOutputs.h"

namespace {

// Back presses from the page (its history's back button), taken at the next PumpEvents.
int gBackPresses = 0;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void dd_web_back_button() { ++gBackPresses; }

namespace engine {
namespace {

class WebPlatform final : public Platform {
 public:
  WebPlatform(const PlatformOptions& o, bool fixedClock)
      : _width(o.width), _height(o.height), _step(o.headlessFrameTime), _fixedClock(fixedClock) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Write("SDL could not start: ", SDL_GetError());
      return;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The canvas is drawn by PutFrame, never by SDL: the window is there for its events and its size.
    _window = SDL_CreateWindow(o.title.c_str(), 0, 0, o.width, o.height, 0);
    if (!_window) Log::Write("Canvas could not open: ", SDL_GetError());
    _start = emscripten_get_now();
  }
  ~WebPlatform() override {
    CloseAudio();
    _frame.Reset();
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
  }
  bool Ok() const { return _window != nullptr; }
  bool IsHeadless() const override { return _fixedClock; }
  double Now() const override { return _fixedClock ? _clock : (emscripten_get_now() - _start) / 1000.0; }
  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        _quit = true;
        continue;
      }
      Vec2 size = ScreenSize();
      if (auto ie = TranslateSdlEvent(e, size, size)) Input::Push(*ie);
    }
    if (_backHeld) Input::Push({InputEvent::Kind::KeyUp, Key::Escape});
    _backHeld = gBackPresses > 0;
    if (_backHeld) {
      --gBackPresses;
      Input::Push({InputEvent::Kind::KeyDown, Key::Escape});
    }
  }
  bool QuitRequested() const override { return _quit; }
  void RequestQuit() override { _quit = true; }
  // The browser calls the frame loop at the display's rate; a frame only has to be shown.
  void WaitForNextFrame(double, int) override {
    PutFrame();
    if (_fixedClock) _clock += _step;
  }
  Vec2 ScreenSize() const override { return {static_cast<float>(_width), static_cast<float>(_height)}; }
  void SetScreenSize(int w, int h) override {
    if (w == _width && h == _height) return;
    _width = w;
    _height = h;
    if (_window) SDL_SetWindowSize(_window, w, h);
    _frame.Reset();
  }
  // RGBA bytes in memory, the canvas's own order.
  SDL_Renderer* Renderer() override { return _frame.Renderer(_width, _height); }
  SDL_Surface* SoftwareSurface() override { return _frame.Surface(); }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override { return _frame.ReadPixels(rgba, w, h); }
  bool OpenAudio(int rate, AudioCallback callback) override {
    if (_fixedClock) return false;  // a scripted run is silent, as headless
    if (!_audio.Open(rate, std::move(callback))) return false;
    // Browsers hold a page's sound back until the first tap or key; the page resumes it then.
    Log::Write("Audio: output opened, sound starts at the first tap");
    return true;
  }
  void CloseAudio() override { _audio.Close(); }
  bool NetworkReachable() const override {
    if (_offline) return false;
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0;
  }
  void SetOffline(bool offline) override { _offline = offline; }

 private:
  // The finished frame onto the canvas, pixel for pixel; the page scales the canvas to the screen.
  void PutFrame() {
    SDL_Surface* surface = _frame.Surface();
    if (!surface) return;
    // clang-format off
    EM_ASM({
      var canvas = Module['canvas'];
      if (canvas.width != $1 || canvas.height != $2) { canvas.width = $1; canvas.height = $2; }
      if (!Module.ddFrame || Module.ddFrame.width != $1 || Module.ddFrame.height != $2) {
        Module.ddContext = canvas.getContext('2d', {alpha: false});
        Module.ddFrame = Module.ddContext.createImageData($1, $2);
      }
      Module.ddFrame.data.set(HEAPU8.subarray($0, $0 + $1 * $2 * 4));
      Module.ddContext.putImageData(Module.ddFrame, 0, 0);
      if (Module['onFrameShown']) Module['onFrameShown']();
    }, surface->pixels, surface->w, surface->h);
    // clang-format on
  }

  int _width, _height;
  double _step;
  bool _fixedClock;
  double _clock = 0;
  double _start = 0;
  bool _quit = false;
  bool _offline = false;
  bool _backHeld = false;
  SDL_Window* _window = nullptr;
  SoftwareFrame _frame;
  SdlAudioOutput _audio;
};

}  // namespace

std::unique_ptr<Platform> CreateWebPlatform(const PlatformOptions& options, bool fixedClock) {
  auto p = std::make_unique<WebPlatform>(options, fixedClock);
  if (!p->Ok()) return nullptr;
  return p;
}

}  // namespace engine
