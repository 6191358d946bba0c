// Frame-time figures of a run: every frame's processor time and its phases, summarised as median,
// p95, p99 and maximum, with the count of frames over the 60 fps budget and of hitches a player
// notices, and the same by the wall clock; written as JSON at the end of a run (doodle-drive --stats).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
 public:
  // Seconds of one frame: processor time, the frame being the sum of its phases, and wall-clock time.
  struct Frame {
    double physics = 0;
    double behaviours = 0;
    double draw = 0;     // drawing, without presentation
    double present = 0;  // handing the finished frame to the screen
    double other = 0;    // end-of-frame work, destruction
    double wall = 0;
    double Total() const { return physics + behaviours + draw + present + other; }
  };
  struct Summary {
    double median = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };
  static constexpr double BUDGET_MS = 16.7;
  static constexpr double HITCH_MS = 700;

  void Add(const Frame& frame) { _frames.push_back(frame); }
  size_t Frames() const { return _frames.size(); }
  // The heap the record itself holds (every frame is kept, for exact percentiles).
  size_t HeapBytes() const { return _frames.capacity() * sizeof(Frame); }
  // Nearest-rank percentiles (p in 0..1) of one measure over every frame, in milliseconds.
  Summary Summarise(double (*measure)(const Frame&)) const;
  // Frames whose processor time (or wall-clock time) is over the limit.
  int FramesOver(double milliseconds, bool wall = false) const;

  // peakRssBytes and cpuSeconds (the process's, all threads) come from the platform.
  void WriteJson(std::ostream& out, uint64_t peakRssBytes, double cpuSeconds) const;
  bool WriteJsonFile(const std::string& path, uint64_t peakRssBytes, double cpuSeconds) const;

 private:
  std::vector<Frame> _frames;
};

}  // namespace engine
