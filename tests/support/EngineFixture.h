// A headless engine for one test: fresh runtime, virtual clock, captured log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlatformOptions o;
    o.width = 640;
    o.height = 360;
    runtime = std::make_unique<engine::Runtime>(engine::CreateHeadlessPlatform(o));
  }
  void TearDown() override { runtime.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Step();
  }
  std::unique_ptr<engine::Runtime> runtime;
  engine::LogCapture log;
};

}  // namespace testing_support
