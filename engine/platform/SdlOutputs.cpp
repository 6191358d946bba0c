/*
 * Draws frames in memory with SDL's software renderer, and plays sound through an SDL audio
 * device. The surface and its renderer are made on demand and kept until Reset. Once Open
 * succeeds, the device asks for samples through the stored callback until Close.
 */
#include "engine/platform/SdlOutputs.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

SDL_Renderer* SoftwareFrame::Renderer(int width, int height) {
  // An existing renderer is returned whatever size is asked for; a new size needs Reset first.
  if (_renderer) return _renderer;
  // A surface in the textures' byte order (SDL's ABGR8888), so the raster copies pictures as they are.
  if (!_surface) _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!_surface) {
    Log::Write("The frame's surface could not be made: ", SDL_GetError());
    return nullptr;
  }
  _renderer = SDL_CreateSoftwareRenderer(_surface);
  if (!_renderer) Log::Write("The software renderer could not start: ", SDL_GetError());
  return _renderer;
}

bool SoftwareFrame::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) const {
  if (!_surface) return false;
  w = _surface->w;
  h = _surface->h;
  rgba.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(_surface);
  // Copied row by row, since the surface's pitch may be more than w * 4 bytes while the output has
  // no padding.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgba.data() + static_cast<size_t>(y) * w * 4,
                static_cast<uint8_t*>(_surface->pixels) + static_cast<size_t>(y) * _surface->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(_surface);
  return true;
}

void SoftwareFrame::Reset() {
  // The renderer draws into the surface, so it goes first.
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  _renderer = nullptr;
  _surface = nullptr;
}

bool SdlAudioOutput::Open(int rate, Platform::AudioCallback callback) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write("Audio could not start: ", SDL_GetError());
    return false;
  }
  _callback = std::move(callback);
  SDL_AudioSpec want{}, have{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = [](void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // len counts bytes and a stereo frame takes 8, so 8192 bytes ask for 1024 frames.
    out->_callback(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
  };
  want.userdata = this;
  // Allowing no changes makes SDL convert for the device, so the callback still fills stereo
  // floats at the given rate. The device opens paused.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!_device) {
    Log::Write("Audio device could not open: ", SDL_GetError());
    return false;
  }
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void SdlAudioOutput::Close() {
  if (_device) SDL_CloseAudioDevice(_device);
  _device = 0;
}

}  // namespace engine
