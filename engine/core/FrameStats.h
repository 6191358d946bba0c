// Frame-time figures of a run: every frame's processor time and its phases, summarised as median,
// p95, p99 and maximum, with the count of frames over the 60 fps budget and of hitches a player
// notices, and the same by the wall clock; the processor time of the whole process per frame (every
// thread, so work handed to other threads shows); and the slowest frames one by one, with their number,
// scene and phases; written as JSON at the end of a run (doodle-drive --stats).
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
    double process = 0;  // the whole process, every thread
    bool load = false;   // a scene load was under way (its stages run at the end of frames)
    double Total() const { return physics + behaviours + draw + present + other; }
  };
  // One of the slowest frames: its number in the run (from 1) and the scene active when it ended.
  struct Slow {
    int64_t number = 0;
    std::string scene;
    Frame frame;
  };
  static constexpr size_t SLOWEST_KEPT = 10;
  struct Summary {
    double median = 0, p95 = 0, p99 = 0, max = 0;  // milliseconds
  };
  static constexpr double BUDGET_MS = 16.7;
  static constexpr double HITCH_MS = 700;

  void Add(const Frame& frame, const std::string& scene = {});
  size_t Frames() const { return _frames.size(); }
  // The heap the record itself holds (every frame is kept, for exact percentiles).
  size_t HeapBytes() const { return _frames.capacity() * sizeof(Frame); }
  // Nearest-rank percentiles (p in 0..1) of one measure over every frame, in milliseconds.
  Summary Summarise(double (*measure)(const Frame&)) const;
  // Frames whose processor time (or wall-clock time) is over the limit; outsideLoads leaves out the
  // frames of scene loads.
  int FramesOver(double milliseconds, bool wall = false, bool outsideLoads = false) const;
  // The slowest frames by processor time, slowest first (at most SLOWEST_KEPT).
  const std::vector<Slow>& Slowest() const { return _slowest; }

  // peakRssBytes and cpuSeconds (the process's, all threads) come from the platform.
  void WriteJson(std::ostream& out, uint64_t peakRssBytes, double cpuSeconds) const;
  bool WriteJsonFile(const std::string& path, uint64_t peakRssBytes, double cpuSeconds) const;

 private:
  std::vector<Frame> _frames;
  std::vector<Slow> _slowest;
};

}  // namespace engine
