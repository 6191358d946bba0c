// Decodes a video on a worker thread into RGBA frames, bottom row first, a few frames ahead of the
// player that shows them (private to the video module; FFmpeg stays behind this header).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

class VideoDecoder {
 public:
  struct Info {
    int width = 0;
    int height = 0;
    double frameRate = 0;  // frames per second
    double length = 0;     // seconds, 0 when unknown
  };
  struct Frame {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;  // bottom row first
    double time = 0;              // presentation time in the clip, seconds
    double playTime = 0;          // presentation time since the start, counting every earlier loop
    int64_t index = 0;            // frame number in the clip
    int loop = 0;                 // how many times the clip has wrapped before this frame
  };
  struct Settings {
    bool looping = false;
    float openTimeoutSeconds = 10;  // connecting and reading: a silent server cannot hang the player
    size_t queueFrames = 4;
    // The whole video, already fetched; when set it is decoded from memory and source only names it.
    std::shared_ptr<const std::string> data;
  };

  VideoDecoder(std::string source, Settings settings);
  // Stops the worker without waiting for it: one stuck in a read the time limit cannot reach (a pipe
  // that never opens) is left to end on its own, with its state kept until then.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Once known (the first frame is decoded), the video's size and rate.
  std::optional<Info> GetInfo() const;
  // Frames are decoded at this size from now on (0 keeps the video's own).
  void SetOutputSize(int width, int height);
  void SetLooping(bool looping);

  // The last decoded frame due at playTime (earlier ones are dropped); none when none is due yet.
  std::optional<Frame> TakeDue(double playTime);
  // Whether a frame is waiting.
  bool HasFrame() const;
  // The whole clip has been decoded and every frame taken (never while looping).
  bool Finished() const;
  // Why the video cannot be played; empty while it can.
  std::string Error() const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};

}  // namespace engine
