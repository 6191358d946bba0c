// Plays a video file or web address into a render texture. Preparing opens and starts decoding the
// video off the main thread; the player is prepared once its first frame is ready. While playing, the
// frames reach the target texture on the main thread at the video's own rate (following the engine's
// unscaled clock). Failures to open or decode are reported through errorReceived, never thrown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class RenderTexture;
class VideoDecoder;

class VideoPlayer : public Component {
  DD_TYPE(VideoPlayer)

 public:
  VideoPlayer();
  ~VideoPlayer() override;

  // Designer-set.
  std::string url;  // a file path, "file://" address, or http/https address
  bool isLooping = false;
  bool playOnAwake = false;
  std::shared_ptr<RenderTexture> targetTexture;
  float openTimeoutSeconds = 10;  // for each connect and read of a web source
  // The whole video, fetched beforehand (a download of the caller's own, with its checks); when set
  // it is played instead of url, which then only names it in messages.
  std::shared_ptr<const std::string> data;

  // Starts opening the video; prepareCompleted or errorReceived follows in a later frame.
  void Prepare();
  bool IsPrepared() const { return _prepared; }
  // Plays from where it stands (preparing first when needed).
  void Play();
  void Pause();
  // Ends playback and lets the video go; the next Play starts from the beginning.
  void Stop();
  bool IsPlaying() const { return _playing; }

  // The frame last shown: its number in the clip (-1 before the first) and its time in seconds.
  int64_t Frame() const { return _frame; }
  double Time() const { return _time; }
  // Known once prepared.
  double FrameRate() const { return _frameRate; }
  double Length() const { return _length; }
  int Width() const { return _width; }
  int Height() const { return _height; }
  // Frames written to the target since the last Play from the beginning.
  int64_t FramesShown() const { return _framesShown; }

  Event<VideoPlayer&> prepareCompleted;
  Event<VideoPlayer&, const std::string&> errorReceived;
  // The end of the clip was shown (every loop when looping).
  Event<VideoPlayer&> loopPointReached;

  // Called by the video system once a frame.
  void Advance(float unscaledDelta);

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void Release();
  void Fail(const std::string& error);
  std::unique_ptr<VideoDecoder> _decoder;
  std::string _pendingError;  // reported in the next frame, as decoder failures are
  bool _prepared = false;
  bool _playing = false;
  bool _playWhenPrepared = false;
  bool _startedThisFrame = false;
  double _clock = 0;
  int64_t _frame = -1;
  double _time = 0;
  double _shownPlayTime = 0;
  int _loop = 0;
  double _frameRate = 0;
  double _length = 0;
  int _width = 0;
  int _height = 0;
  int64_t _framesShown = 0;
};

}  // namespace engine
