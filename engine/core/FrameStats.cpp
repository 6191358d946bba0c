/*
 * Turns the recorded frames into figures and writes them as one JSON object. Summarise sorts one
 * measure in milliseconds and reads percentiles off it, FramesOver counts frames beyond a limit,
 * and WriteJson calls both over the same frames. WriteJsonFile adds only the opening of the file
 * and the check that the writing succeeded.
 */
#include "engine/core/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>

namespace engine {
namespace {

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  // Ranks count from 1: for 10 samples, p 0.5 gives rank 5, index 4, and p 0.95 gives ceil(9.5) =
  // 10, index 9. The clamp on the next line lifts the rank 0 of p 0 to 1.
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameStats::Summary FrameStats::Summarise(double (*measure)(const Frame&)) const {
  std::vector<double> ms;
  ms.reserve(_frames.size());
  for (const Frame& f : _frames) ms.push_back(measure(f) * 1000.0);
  std::sort(ms.begin(), ms.end());
  // Without frames there is no last element to read, so all four figures stay 0.
  if (ms.empty()) return {};
  return {Percentile(ms, 0.5), Percentile(ms, 0.95), Percentile(ms, 0.99), ms.back()};
}

int FrameStats::FramesOver(double milliseconds, bool wall) const {
  return static_cast<int>(std::count_if(_frames.begin(), _frames.end(), [&](const Frame& f) {
    // A frame of exactly the limit is not counted.
    return (wall ? f.wall : f.Total()) * 1000.0 > milliseconds;
  }));
}

void FrameStats::WriteJson(std::ostream& out, uint64_t peakRssBytes, double cpuSeconds) const {
  struct Measure {
    const char* key;
    double (*get)(const Frame&);
  };
  const Measure measures[] = {
      {"frame", [](const Frame& f) { return f.Total(); }},
      {"physics", [](const Frame& f) { return f.physics; }},
      {"behaviours", [](const Frame& f) { return f.behaviours; }},
      {"draw", [](const Frame& f) { return f.draw; }},
      {"present", [](const Frame& f) { return f.present; }},
      {"frameWall", [](const Frame& f) { return f.wall; }},
  };
  out << std::fixed << std::setprecision(3);
  out << "{\n  \"frames\": " << _frames.size() << ",\n";
  for (const Measure& m : measures) {
    Summary s = Summarise(m.get);
    // Every measure can end in a comma because the counts follow.
    out << "  \"" << m.key << "Ms\": {\"median\": " << s.median << ", \"p95\": " << s.p95 << ", \"p99\": " << s.p99
        << ", \"max\": " << s.max << "},\n";
  }
  out << "  \"framesOver16.7ms\": " << FramesOver(BUDGET_MS) << ",\n";
  out << "  \"framesOver700ms\": " << FramesOver(HITCH_MS) << ",\n";
  out << "  \"wallFramesOver16.7ms\": " << FramesOver(BUDGET_MS, true) << ",\n";
  out << "  \"wallFramesOver700ms\": " << FramesOver(HITCH_MS, true) << ",\n";
  out << "  \"processCpuSeconds\": " << cpuSeconds << ",\n";
  out << "  \"peakRssBytes\": " << peakRssBytes << "\n}\n";
}

bool FrameStats::WriteJsonFile(const std::string& path, uint64_t peakRssBytes, double cpuSeconds) const {
  std::ofstream out(path, std::ios::trunc);
  if (!out) return false;
  WriteJson(out, peakRssBytes, cpuSeconds);
  // Flushing brings out a failed write, such as a full disk, before the result is returned.
  return static_cast<bool>(out.flush());
}

}  // namespace engine
