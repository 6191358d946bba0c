// The browser build decodes no video: every clip fails to open with the reason below, which the player
// reports as its error, so the game goes on without the video as it does with a broken one.
#include "engine/video/VideoDecoder.h"

#include "engine/core/Log.h"

namespace engine {

struct VideoDecoder::State {
  std::string error;
};

VideoDecoder::VideoDecoder(std::string source, Settings /*settings*/) : _state(std::make_unique<State>()) {
  _state->error = "Videos are not played in the browser build";
  Log::Write("Video left out in the browser: ", source);
}

VideoDecoder::~VideoDecoder() = default;

std::optional<VideoDecoder::Info> VideoDecoder::GetInfo() const { return std::nullopt; }
void VideoDecoder::SetOutputSize(int /*width*/, int /*height*/) {}
void VideoDecoder::SetLooping(bool /*looping*/) {}
std::optional<VideoDecoder::Frame> VideoDecoder::TakeDue(double /*playTime*/) { return std::nullopt; }
bool VideoDecoder::HasFrame() const { return false; }
bool VideoDecoder::Finished() const { return false; }
std::string VideoDecoder::Error() const { return _state->error; }

}  // namespace engine
