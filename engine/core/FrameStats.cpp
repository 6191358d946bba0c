/*
 * Collects the timings of every frame and reports them as JSON: percentiles for each measure,
 * counts of frames over fixed limits, and the slowest frames in detail. Add stores each frame and
 * keeps a short list of the slowest, ordered from slowest down, as it goes. The percentiles and
 * counts are worked out from the full history only when WriteJson asks, so recording stays cheap
 * and reporting costs a sort per measure. Frame times are held in seconds and reported in
 * milliseconds.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Nearest-rank percentile of an ascending list, so the result is always a measured value, never an
// interpolated one. With 10 samples, p 0.5 gives rank 5 (index 4) and p 0.95 gives 9.5, rounded up
// to rank 10, the largest.
double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats::Summary FrameStats::Summarise(double (*measure)(const Frame&)) const {
  std::vector<double> ms;
  ms.reserve(_frames.size());
  for (const Frame& f : _frames) ms.push_back(measure(f) * 1000.0);
  std::sort(ms.begin(), ms.end());
  // back() below needs at least one sample; without frames the default summary is returned.
  if (ms.empty()) return {};
  return {Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 0.99), ms.back()};
}

void FrameStats::Add(const Frame& frame, const std::string& scene) {
  _frames.push_back(frame);
  const double total = frame.Total();
  // Once the list is full, a frame must beat its last entry to get in; on a tie the earlier frame
  // stays.
  if (_slowest.size() == SLOWEST_KEPT && total <= _slowest.back().frame.Total()) return;
  auto at = std::find_if(_slowest.begin(), _slowest.end(), [&](const Slow& s) { return total > s.frame.Total(); });
  // Inserting before the first smaller total keeps the descending order that the check on back()
  // relies on. The frame is already in _frames, so numbers start at 1.
  _slowest.insert(at, {static_cast<int64_t>(_frames.size()), scene, frame});
  if (_slowest.size() > SLOWEST_KEPT) _slowest.pop_back();
}

int FrameStats::FramesOver(double milliseconds, bool wall, bool outsideLoads) const {
  return static_cast<int>(std::count_if(_frames.begin(), _frames.end(), [&](const Frame& f) {
    // A frame exactly at the limit is not counted.
    return (wall ? f.wall : f.Total()) * 1000.0 > milliseconds && !(outsideLoads && f.load);
  }));
}

void FrameStats::WriteJson(std::ostream& out, uint64_t peakRssBytes, double cpuSeconds) const {
  struct Measure {
    const char* key;
    double (*get)(const Frame&);
  };
  // The captureless lambdas convert to the plain function pointers that Summarise takes.
  const Measure measures[] = {
      {"frame", [](const Frame& f) { return f.Total(); }},
      {"physics", [](const Frame& f) { return f.physics; }},
      {"behaviours", [](const Frame& f) { return f.behaviours; }},
      {"draw", [](const Frame& f) { return f.draw; }},
      {"present", [](const Frame& f) { return f.present; }},
      {"frameWall", [](const Frame& f) { return f.wall; }},
      {"processCpu", [](const Frame& f) { return f.process; }},
  };
  out << std::fixed << std::setprecision(3);
  out << "{\n  \"frames\": " << _frames.size() << ",\n";
  for (const Measure& m : measures) {
    Summary s = Summarise(m.get);
    // The trailing comma is valid because more fields always follow.
    out << "  \"" << m.key << "Ms\": {\"median\": " << s.median << ", \"p95\": " << s.p95 << ", \"p99\": " << s.p99
        << ", \"max\": " << s.max << "},\n";
  }
  // The limits in the key names are plain text and do not follow BUDGET_MS or HITCH_MS if those
  // change.
  out << "  \"framesOver16.7ms\": " << FramesOver(BUDGET_MS) << ",\n";
  out << "  \"framesOver16.7msOutsideLoads\": " << FramesOver(BUDGET_MS, false, true) << ",\n";
  out << "  \"framesOver33ms\": " << FramesOver(2 * BUDGET_MS) << ",\n";
  out << "  \"framesOver700ms\": " << FramesOver(HITCH_MS) << ",\n";
  out << "  \"wallFramesOver16.7ms\": " << FramesOver(BUDGET_MS, true) << ",\n";
  out << "  \"wallFramesOver700ms\": " << FramesOver(HITCH_MS, true) << ",\n";
  out << "  \"slowestFrames\": [";
  for (size_t i = 0; i < _slowest.size(); ++i) {
    const Slow& s = _slowest[i];
    const Frame& f = s.frame;
    // dump() adds the quotes around the scene name and escapes it.
    out << (i ? ",\n" : "\n") << "    {\"frame\": " << s.number << ", \"scene\": " << nlohmann::json(s.scene).dump()
        << ", \"ms\": " << f.Total() * 1e3 << ", \"physics\": " << f.physics * 1e3
        << ", \"behaviours\": " << f.behaviours * 1e3 << ", \"draw\": " << f.draw * 1e3
        << ", \"present\": " << f.present * 1e3 << ", \"other\": " << f.other * 1e3 << ", \"wall\": " << f.wall * 1e3
        << ", \"processCpu\": " << f.process * 1e3 << ", \"load\": " << (f.load ? "true" : "false") << "}";
  }
  out << (_slowest.empty() ? "],\n" : "\n  ],\n");
  out << "  \"processCpuSeconds\": " << cpuSeconds << ",\n";
  out << "  \"peakRssBytes\": " << peakRssBytes << "\n}\n";
}

bool FrameStats::WriteJsonFile(const std::string& path, uint64_t peakRssBytes, double cpuSeconds) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  WriteJson(out, peakRssBytes, cpuSeconds);
  // Flushing first lets a failed write of buffered data show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace engine
