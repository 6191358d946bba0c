#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Tests read log lines through captures; keep the terminal for failures.
  if (!getenv("DD_TEST_LOG")) engine::Log::SetStderr(false);
  return RUN_ALL_TESTS();
}
