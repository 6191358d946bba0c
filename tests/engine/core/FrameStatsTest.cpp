// The frame-time report: nearest-rank percentiles, the budget and hitch counts, and the JSON it writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FrameStats.h"

namespace {

using engine::FrameStats;

// 100 frames of 1..100 ms of drawing, so every percentile lands on a known frame.
FrameStats Ramp() {
  FrameStats stats;
  for (int i = 1; i <= 100; ++i) stats.Add({0, 0, i / 1000.0, 0, 0});
  return stats;
}

TEST(FrameStatsTest, PercentilesTakeTheNearestRank) {
  FrameStats::Summary s = Ramp().Summarise([](const FrameStats::Frame& f) { return f.Total(); });
  EXPECT_DOUBLE_EQ(s.median, 50);
  EXPECT_DOUBLE_EQ(s.p95, 95);
  EXPECT_DOUBLE_EQ(s.p99, 99);
  EXPECT_DOUBLE_EQ(s.max, 100);

  FrameStats one;
  one.Add({0.002, 0, 0, 0, 0});
  FrameStats::Summary single = one.Summarise([](const FrameStats::Frame& f) { return f.physics; });
  EXPECT_DOUBLE_EQ(single.median, 2);
  EXPECT_DOUBLE_EQ(single.p99, 2);

  FrameStats::Summary none = FrameStats().Summarise([](const FrameStats::Frame& f) { return f.Total(); });
  EXPECT_EQ(none.max, 0);
}

TEST(FrameStatsTest, CountsFramesOverTheBudgetByTheirWholeTime) {
  FrameStats stats;
  // Phases that stay under the budget one by one but not together still make a slow frame.
  stats.Add({0.006, 0.006, 0.006, 0, 0, 0.018});
  stats.Add({0, 0, 0.0167, 0, 0, 0.0167});  // exactly on the budget: not over it
  stats.Add({0, 0, 0.5, 0.3, 0, 0.8});
  // Little processor time, but long by the clock (the thread was kept waiting).
  stats.Add({0, 0, 0.001, 0, 0, 0.9});
  EXPECT_EQ(stats.FramesOver(FrameStats::BUDGET_MS), 2);
  EXPECT_EQ(stats.FramesOver(FrameStats::HITCH_MS), 1);
  EXPECT_EQ(stats.FramesOver(FrameStats::BUDGET_MS, true), 3);
  EXPECT_EQ(stats.FramesOver(FrameStats::HITCH_MS, true), 2);
}

TEST(FrameStatsTest, WritesEveryMeasureAsJson) {
  FrameStats stats = Ramp();
  std::ostringstream out;
  stats.WriteJson(out, 123456, 1.5);
  nlohmann::json j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["frames"], 100);
  for (const char* key : {"frameMs", "physicsMs", "behavioursMs", "drawMs", "presentMs", "frameWallMs", "processCpuMs"})
    for (const char* field : {"median", "p95", "p99", "max"}) EXPECT_TRUE(j[key].contains(field)) << key << field;
  EXPECT_DOUBLE_EQ(j["frameMs"]["p95"].get<double>(), 95);
  EXPECT_DOUBLE_EQ(j["drawMs"]["max"].get<double>(), 100);
  EXPECT_EQ(j["framesOver16.7ms"], 84);
  EXPECT_EQ(j["framesOver700ms"], 0);
  EXPECT_EQ(j["wallFramesOver16.7ms"], 0);  // the ramp's frames took no wall-clock time
  EXPECT_EQ(j["peakRssBytes"], 123456);
  EXPECT_DOUBLE_EQ(j["processCpuSeconds"].get<double>(), 1.5);
}

TEST(FrameStatsTest, KeepsTheTenSlowestFramesWithTheirSceneAndPhases) {
  FrameStats stats;
  // 30 frames; every third one slow, slower the later it comes, the rest of them fast.
  for (int i = 1; i <= 30; ++i) {
    const bool slow = i % 3 == 0;
    const double draw = slow ? 0.010 + i / 1000.0 : 0.001;
    stats.Add({0.001, 0.002, draw, 0.0005, 0.0001, draw + 0.01, draw * 3, i == 30}, slow ? "Level" : "HomeScene");
  }
  const auto& slowest = stats.Slowest();
  ASSERT_EQ(slowest.size(), FrameStats::SLOWEST_KEPT);
  for (size_t k = 0; k < slowest.size(); ++k) {
    EXPECT_EQ(slowest[k].number, 30 - 3 * static_cast<int64_t>(k)) << "slowest first, numbered from 1";
    EXPECT_EQ(slowest[k].scene, "Level");
  }
  std::ostringstream out;
  stats.WriteJson(out, 0, 0);
  nlohmann::json j = nlohmann::json::parse(out.str());
  ASSERT_EQ(j["slowestFrames"].size(), FrameStats::SLOWEST_KEPT);
  const auto& first = j["slowestFrames"][0];
  EXPECT_EQ(first["frame"], 30);
  EXPECT_EQ(first["scene"], "Level");
  EXPECT_NEAR(first["draw"].get<double>(), 40, 1e-3);
  EXPECT_NEAR(first["ms"].get<double>(), 1 + 2 + 40 + 0.5 + 0.1, 1e-3);
  EXPECT_NEAR(first["processCpu"].get<double>(), 120, 1e-3);
  EXPECT_EQ(first["load"], true);
  EXPECT_EQ(j["slowestFrames"][1]["load"], false);
  // The slow frames over the budget, one of them a scene load's.
  EXPECT_EQ(j["framesOver16.7ms"], 9);
  EXPECT_EQ(j["framesOver16.7msOutsideLoads"], 8);
  EXPECT_EQ(j["framesOver33ms"], 4);
  EXPECT_NEAR(j["processCpuMs"]["max"].get<double>(), 120, 1e-3);
}

TEST(FrameStatsTest, AShortRunListsEveryFrameAsItsSlowest) {
  FrameStats stats;
  stats.Add({0, 0, 0.002, 0, 0}, "A");
  stats.Add({0, 0, 0.003, 0, 0}, "B");
  ASSERT_EQ(stats.Slowest().size(), 2u);
  EXPECT_EQ(stats.Slowest()[0].scene, "B");
  std::ostringstream out;
  FrameStats().WriteJson(out, 0, 0);
  EXPECT_TRUE(nlohmann::json::parse(out.str())["slowestFrames"].empty());
}

}  // namespace
