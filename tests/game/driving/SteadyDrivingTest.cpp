// Steady driving on the course "Level" makes no heap allocation but for what is new: the engine's phases,
// the drawing, the user interface, routines and contacts keep what they need from frame to frame. Counted
// are the main thread's operator new calls inside the frames of steady driving (the car on the road for a
// second since a mini-game gave it back), after the car wash has been played. New things on the way (a
// picture or a contact seen for the first time) may still allocate in their frame; anything built anew
// every frame makes every frame allocate.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/core/Random.h"
#include "tests/game/driving/DrivingFixture.h"

// Under AddressSanitizer operator new is the sanitizer's; the count is kept only where it is the program's.
#if !defined(__SANITIZE_ADDRESS__)
#define DD_COUNTS_ALLOCATIONS 1
namespace {
thread_local int64_t t_allocations = 0;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t bytes) {
  ++t_allocations;
  if (void* p = std::malloc(bytes ? bytes : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace driving_test {
namespace {

class SteadyDrivingTest : public ShippedCourseTest {};

TEST_F(SteadyDrivingTest, SteadyDrivingAllocatesOnlyForWhatIsNew) {
#if !defined(DD_COUNTS_ALLOCATIONS)
  GTEST_SKIP() << "operator new belongs to the sanitizer in this build";
#else
  engine::Random::Seed(1);
  ASSERT_TRUE(LoadLevel());
  // The car wash, then the long road to the house.
  constexpr int FRAMES = 1000;
  constexpr int STEADY_AFTER = 60;
  bool washed = false;
  int since = 0, steady = 0, quiet = 0;
  int64_t mark = t_allocations, most = 0;
  GasDrive drive = DriveOnGas(FRAMES, [&](game::GameState now, game::GameState last) {
    const int64_t made = t_allocations - mark;
    washed = washed || (last == game::GameState::MINIGAME && now == game::GameState::CARDRIVE);
    since = now == last ? since + 1 : 0;
    if (washed && now == game::GameState::CARDRIVE && since >= STEADY_AFTER) {
      ++steady;
      quiet += made == 0;
      most = std::max(most, made);
    }
    mark = t_allocations;
  });
  EXPECT_EQ(drive.miniGames, 1);
  ASSERT_GE(steady, 300) << "the car drove on after the car wash";
  // Something built anew every frame makes every frame allocate; what is new on the way (pictures the
  // zooming camera draws at a new size, contacts) leaves well over a third of the frames without any.
  EXPECT_GE(quiet * 3, steady) << quiet << " of " << steady << " frames of steady driving allocated nothing; the most "
                               << "one frame made was " << most;
#endif
}

}  // namespace
}  // namespace driving_test
