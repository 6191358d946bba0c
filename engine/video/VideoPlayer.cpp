/*
 * Plays a video into a texture by moving a clock forward and asking a VideoDecoder for the frame
 * due at that time. Prepare starts the decoder, and Advance does the rest: it reports errors,
 * notices when the first frame is ready, starts a postponed Play, copies pictures and raises the
 * events. Listeners may stop the player from inside an event, so the decoder is checked again
 * after events that are followed by more work.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoSystem.h"

namespace engine {
namespace {

// Nearest-pixel copy for a frame decoded before the target changed size.
void CopyScaled(const VideoDecoder::Frame& f, std::span<Color32> dst, int tw, int th) {
  if (f.width == tw && f.height == th) {
    std::memcpy(dst.data(), f.pixels.data(), f.pixels.size() * sizeof(Color32));
    return;
  }
  for (int y = 0; y < th; ++y) {
    // Integer division picks the source row: going from 100 rows to 50, target row 10 reads row
    // 20.
    const Color32* row = f.pixels.data() + static_cast<size_t>(y * f.height / th) * f.width;
    for (int x = 0; x < tw; ++x) dst[static_cast<size_t>(y) * tw + x] = row[x * f.width / tw];
  }
}

}  // namespace

DD_REGISTER_COMPONENT(VideoPlayer)
void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& t) {
  t.Field("url", &VideoPlayer::url)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("targetTexture", &VideoPlayer::targetTexture)
      .Field("openTimeoutSeconds", &VideoPlayer::openTimeoutSeconds);
}

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::OnEnabled() {
  Runtime::Get().System<VideoSystem>().Add(this);
  if (playOnAwake) Play();
}

void VideoPlayer::OnDisabled() {
  Stop();
  if (auto* system = Runtime::Get().FindSystem<VideoSystem>()) system->Remove(this);
}

void VideoPlayer::Prepare() {
  if (_decoder || !_pendingError.empty()) return;  // already on its way
  if (url.empty() && !data) {
    // Kept for the next Advance, so errorReceived is raised there and not inside the caller's
    // Prepare or Play.
    _pendingError = "No video source set";
    return;
  }
  VideoDecoder::Settings s;
  s.looping = isLooping;
  s.openTimeoutSeconds = openTimeoutSeconds;
  s.data = data;
  _decoder = std::make_unique<VideoDecoder>(url, s);
  if (targetTexture) _decoder->SetOutputSize(targetTexture->Width(), targetTexture->Height());
}

// Before the video is ready this only records the wish; Advance calls Play again once preparation
// completes.
void VideoPlayer::Play() {
  if (!_prepared) {
    _playWhenPrepared = true;
    Prepare();
    return;
  }
  _playing = true;
  _startedThisFrame = true;
}

// Also cancels a Play still waiting for preparation. The decoder and clock are kept, so Play
// resumes from the same place.
void VideoPlayer::Pause() {
  _playing = false;
  _playWhenPrepared = false;
}

void VideoPlayer::Stop() {
  Release();
  _pendingError.clear();
  _playWhenPrepared = false;
}

// Leaves the pending error and the postponed Play to its callers. The target texture is not
// touched and keeps its last picture.
void VideoPlayer::Release() {
  _decoder.reset();  // stops the decoder's thread without waiting for it
  _prepared = false;
  _playing = false;
  _clock = 0;
  _frame = -1;
  _time = 0;
  _shownPlayTime = 0;
  _loop = 0;
  _framesShown = 0;
}

void VideoPlayer::Fail(const std::string& error) {
  Log::Write("VideoPlayer ", Owner().name, ": ", error);
  // All state is reset before listeners run, so one that calls Play from the event starts afresh
  // and is not undone here.
  Release();
  _playWhenPrepared = false;
  errorReceived.Invoke(*this, error);
}

void VideoPlayer::Advance(float unscaledDelta) {
  if (!_pendingError.empty()) {
    std::string error = std::move(_pendingError);
    // Must be empty before Fail, because Prepare does nothing while an error is pending.
    _pendingError.clear();
    Fail(error);
    return;
  }
  if (!_decoder) return;
  if (std::string error = _decoder->Error(); !error.empty()) {
    Fail(error);
    return;
  }
  if (!_prepared) {
    auto info = _decoder->GetInfo();
    if (!info) return;
    _prepared = true;
    _frameRate = info->frameRate;
    _length = info->length;
    _width = info->width;
    _height = info->height;
    prepareCompleted.Invoke(*this);
    if (!_decoder || !_prepared) return;  // a listener stopped it
    if (_playWhenPrepared) {
      _playWhenPrepared = false;
      Play();
    }
  }
  if (!_playing) return;

  // Passed on at each step so that changes during playback take effect; frames already queued keep
  // their old size, which CopyScaled evens out.
  _decoder->SetLooping(isLooping);
  if (targetTexture) _decoder->SetOutputSize(targetTexture->Width(), targetTexture->Height());
  double frameTime = 1.0 / _frameRate;
  if (_startedThisFrame) {
    _startedThisFrame = false;  // the frame that starts playback shows the first picture
  } else {
    // At 25 frames per second with 1.00 s shown, the clock at 1.02 and a step of 0.1, an empty
    // queue limits the clock to 1.04 instead of 1.12. The inner max keeps it from moving back.
    double next = _clock + unscaledDelta;
    // The clock does not run ahead of the decoder: a slow source holds the picture instead of skipping.
    if (!_decoder->HasFrame() && !_decoder->Finished())
      next = std::min(next, std::max(_clock, _shownPlayTime + frameTime));
    _clock = next;
  }
  if (auto f = _decoder->TakeDue(_clock)) {
    if (targetTexture) CopyScaled(*f, targetTexture->MutablePixels(), targetTexture->Width(), targetTexture->Height());
    _frame = f->index;
    _time = f->time;
    _shownPlayTime = f->playTime;
    ++_framesShown;
    // Raised when a picture of the new round is shown, not when the decoder wraps.
    if (f->loop > _loop) {
      _loop = f->loop;
      loopPointReached.Invoke(*this);
    }
  }
  // The last picture gets its full duration: shown at 3.96 s at 25 frames per second, it ends at
  // 4.00.
  if (_decoder && _decoder->Finished() && _clock + 1e-6 >= _shownPlayTime + frameTime) {
    _playing = false;  // the last picture stays in the target
    loopPointReached.Invoke(*this);
  }
}

}  // namespace engine
