// The heap figure follows what the program holds: a large block counts while it is held and stops
// counting when it is freed (in the plain build and under the address sanitizer alike).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/platform/ProcessInfo.h"

namespace {

TEST(ProcessInfoTest, HeapInUseCountsABlockWhileItIsHeld) {
  constexpr uint64_t SIZE = 64u << 20;
  uint64_t before = engine::ProcessInfo::HeapInUseBytes();
  auto block = std::make_unique<char[]>(SIZE);
  std::memset(block.get(), 1, SIZE);
  uint64_t held = engine::ProcessInfo::HeapInUseBytes();
  EXPECT_GE(held, before + SIZE);
  block.reset();
  uint64_t after = engine::ProcessInfo::HeapInUseBytes();
  EXPECT_LE(after, held - SIZE);
}

}  // namespace
