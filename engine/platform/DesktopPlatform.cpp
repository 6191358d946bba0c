// The desktop platform on SDL2: a resizable window (F11 toggles fullscreen), keyboard, mouse as the
// primary pointer, touches from finger events, real audio output and the OS's network state. Frames are
// drawn by SDL's accelerated renderer on a graphics processor; where that renderer is itself software
// (Mesa's llvmpipe, softpipe or swrast, as under Xvfb, in a VM or on an old laptop) the window's own
// frame is drawn on the processor instead, as headless (into a surface of the window's size, by the
// engine's raster), and copied into the window's own surface when presented.
#include <SDL2/SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlEvents.h"
#include "engine/platform/SdlOutputs.h"

namespace engine {
namespace {

// The name of the device the renderer draws with: SDL's own name for its renderer, and for an OpenGL
// one the driver's GL_RENDERER string (the renderer's context is current just after it is made).
std::string RendererDevice(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return {};
  std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) == 0) {
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
    using GetString = const unsigned char* (*)(unsigned);
    if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
      if (const unsigned char* device = get(GL_RENDERER_NAME)) name += std::string(" on ") + reinterpret_cast<const char*>(device);
  }
  return name;
}

}  // namespace

namespace {

// An RGBA pixel (SDL's ABGR8888 read as a 32-bit word) as the X server's usual ARGB/XRGB word.
inline uint32_t SwapRedBlue(uint32_t p) { return (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16); }

// Writes the pixels of one row that differ from what the window holds; [first, last) is the span
// written, empty (first == last) when the row is unchanged.
void CopyRowChanges(const uint32_t* in, uint32_t* out, int w, int& first, int& last) {
  first = w;
  last = 0;
  int x = 0;
#if defined(__SSE2__)
  const __m128i green = _mm_set1_epi32(static_cast<int>(0xFF00FF00u)), low = _mm_set1_epi32(0xFF);
  for (; x + 4 <= w; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i c = _mm_or_si128(_mm_and_si128(p, green), _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 16), low),
                                                                         _mm_slli_epi32(_mm_and_si128(p, low), 16)));
    auto* o = reinterpret_cast<__m128i*>(out + x);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(c, _mm_loadu_si128(o))) == 0xFFFF) continue;
    _mm_storeu_si128(o, c);
    first = std::min(first, x);
    last = x + 4;
  }
#endif
  for (; x < w; ++x) {
    const uint32_t c = SwapRedBlue(in[x]);
    if (out[x] == c) continue;
    out[x] = c;
    first = std::min(first, x);
    last = x + 1;
  }
}

}  // namespace

bool CopyFrame(SDL_Surface& frame, SDL_Surface& window, std::vector<SDL_Rect>& changed) {
  changed.clear();
  const int w = std::min(frame.w, window.w), h = std::min(frame.h, window.h);
  const Uint32 format = window.format->format;
  if (frame.format->format != SDL_PIXELFORMAT_ABGR8888 ||
      (format != SDL_PIXELFORMAT_XRGB8888 && format != SDL_PIXELFORMAT_ARGB8888)) {
    // Any other byte order: SDL's converting copy of the whole frame.
    SDL_SetSurfaceBlendMode(&frame, SDL_BLENDMODE_NONE);
    if (SDL_BlitSurface(&frame, nullptr, &window, nullptr) != 0) return false;
    if (w > 0 && h > 0) changed.push_back({0, 0, w, h});
    return true;
  }
  // The window's surface still holds the last frame: only the pixels that differ are written, and
  // the rows that changed are gathered into rectangles (one per run of changed rows), so the window
  // system is sent only those. A menu's frame mostly changes where a button pulses.
  if (SDL_MUSTLOCK(&window) && SDL_LockSurface(&window) != 0) return false;
  SDL_Rect* open = nullptr;
  for (int y = 0; y < h; ++y) {
    int first = 0, last = 0;
    CopyRowChanges(
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(frame.pixels) +
                                          static_cast<size_t>(y) * frame.pitch),
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(window.pixels) + static_cast<size_t>(y) * window.pitch), w,
        first, last);
    if (first >= last) {
      open = nullptr;
      continue;
    }
    if (!open) {
      changed.push_back({first, y, last - first, 1});
      open = &changed.back();
      continue;
    }
    const int x0 = std::min(open->x, first), x1 = std::max(open->x + open->w, last);
    open->x = x0;
    open->w = x1 - x0;
    ++open->h;
  }
  if (SDL_MUSTLOCK(&window)) SDL_UnlockSurface(&window);
  return true;
}

bool IsSoftwareRendererName(const std::string& device) {
  std::string d = device;
  for (char& c : d) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software"})
    if (d.find(soft) != std::string::npos) return true;
  return false;
}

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
    std::string device = _renderer ? RendererDevice(_renderer) : "none";
    if (!_renderer || IsSoftwareRendererName(device)) {
      // No graphics processor (or one emulated on the processor, which costs far more than drawing the
      // frame there directly).
      Log::Write("Window: the renderer ", device, " is no graphics processor; drawing on the processor");
      if (_renderer) SDL_DestroyRenderer(_renderer);
      _renderer = nullptr;
      _software = true;
      // Left to itself SDL would show the window's surface through a texture of that same renderer.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!Renderer()) Log::Write("Renderer could not start: ", SDL_GetError());
    _start = SDL_GetPerformanceCounter();
  }
  ~DesktopPlatform() override {
    CloseAudio();
    DropFrameSurface();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
  }
  bool Ok() const { return _window && (_renderer || _frame.Surface()); }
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
    // Slept through, not spun: the kernel's timers wake the thread within a fraction of a
    // millisecond (late by that much at most, which no one sees at 60 frames a second), and a
    // frame's wait must cost no processor time.
    double left = frameStart + 1.0 / fps - Now();
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  Vec2 ScreenSize() const override {
    int w = 0, h = 0;
    if (SDL_Surface* frame = _frame.Surface()) {
      w = frame->w;
      h = frame->h;
    } else if (_renderer) {
      SDL_GetRendererOutputSize(_renderer, &w, &h);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
  }
  void SetScreenSize(int w, int h) override {
    if (_window) SDL_SetWindowSize(_window, w, h);
  }
  SDL_Renderer* Renderer() override {
    if (!_software) return _renderer;
    // Drawn on the processor: a frame of the window's size in memory, in the byte order of textures,
    // so the engine's raster copies pictures without reordering their bytes.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(_window, &w, &h);
    return _frame.Renderer(std::max(w, 1), std::max(h, 1));
  }
  SDL_Surface* SoftwareSurface() override { return _software ? _frame.Surface() : nullptr; }
  bool RebuildsRendererOnResize() const override { return _software; }
  void Present() override {
    if (!_software) {
      if (_renderer) SDL_RenderPresent(_renderer);
      return;
    }
    SDL_Surface* window = SDL_GetWindowSurface(_window);
    SDL_Surface* frame = _frame.Surface();
    if (!window || !frame || !CopyFrame(*frame, *window, _changed)) return;
    // The window system is sent what changed; a new surface, or a window shown again (its pixels may
    // be gone from the screen), gets the whole.
    if (window != _shownSurface) _showWhole = true;
    _shownSurface = window;
    if (_showWhole) {
      if (SDL_UpdateWindowSurface(_window) == 0) _showWhole = false;
    } else if (!_changed.empty()) {
      SDL_UpdateWindowSurfaceRects(_window, _changed.data(), static_cast<int>(_changed.size()));
    }
  }
  bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) override {
    if (_software) return _frame.ReadPixels(rgba, w, h);
    if (!_renderer) return false;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    return SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) == 0;
  }
  void DropFrameSurface() { _frame.Reset(); }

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
    // Drawn on the processor, the frame's surface follows the window's size (remade on next use).
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) DropFrameSurface();
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
        _showWhole = true;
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
  bool _software = false;  // frames drawn on the processor into _frame, copied into the window's
  SoftwareFrame _frame;
  std::vector<SDL_Rect> _changed;        // of the window's surface, by the last present
  SDL_Surface* _shownSurface = nullptr;  // the window's surface the last present wrote into
  bool _showWhole = true;                // the next present sends the whole surface
  Uint64 _start = 0;
  bool _quit = false;
  bool _fullscreen = false;
  bool _offline = false;
  SdlAudioOutput _audio;
};

}  // namespace

std::unique_ptr<Platform> CreateDesktopPlatform(const PlatformOptions& options) {
  auto p = std::make_unique<DesktopPlatform>(options);
  // The half-built platform is destroyed here, releasing whatever did open; the caller must handle
  // null.
  if (!p->Ok()) return nullptr;
  return p;
}

}  // namespace engine
