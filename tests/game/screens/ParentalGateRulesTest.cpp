// The gate's rules without frames: what random key presses get through, gate after gate.
#include <gtest/gtest.h>

#include <random>

#include "engine/core/Random.h"
#include "game/screens/ParentalGateRules.h"
#include "game/screens/ParentalGateScreen.h"

namespace screens_test {
namespace {

using game::ParentalGateRules;
using game::ParentalGateScreen;
using game::ParentalGateWait;

// One gate answered by random digit keys until its verdict; true when it let the presses through.
bool RandomPressesPass(ParentalGateRules& rules, std::mt19937_64& keys, int* attempts) {
  std::uniform_int_distribution<int> digit(0, 9);
  rules.NewQuestion();
  for (;;) {
    while (!rules.Type(std::to_string(digit(keys)))) {
    }
    ++*attempts;
    switch (rules.Judge()) {
      case ParentalGateRules::Verdict::Right: return true;
      case ParentalGateRules::Verdict::Failed: return false;
      default: break;
    }
  }
}

TEST(ParentalGateRulesTest, RandomKeyPressesGetThroughFewerThanOneGateInAHundred) {
  constexpr int GATES = 10000;
  engine::Random::Seed(20270104);
  std::mt19937_64 keys(7);

  // Gates one by one: each asks at most three two-digit sums, so random presses pass about
  // 1 - 0.99^3 of them.
  int passedAlone = 0, attempts = 0;
  for (int i = 0; i < GATES; ++i) {
    ParentalGateRules rules;
    passedAlone += RandomPressesPass(rules, keys, &attempts);
  }
  EXPECT_LE(attempts, GATES * ParentalGateRules::MAX_WRONG_ANSWERS);
  EXPECT_LT(passedAlone, GATES * 35 / 1000) << passedAlone << " of " << GATES;
  RecordProperty("passedAlone", passedAlone);

  // A child at one button, asking again as soon as a gate is gone: a failed gate holds the caller
  // off for the wait, and the clocks shown meanwhile let nothing through.
  ParentalGateWait::Clear();
  const float attemptSeconds = 2 * ParentalGateScreen::CHECK_DELAY +
                               (ParentalGateScreen::SHAKE_END / ParentalGateScreen::SHAKE_STEP + 1) / 60.0f;
  float now = 0;
  int passed = 0, clocks = 0;
  for (int i = 0; i < GATES; ++i) {
    if (ParentalGateWait::MustWait("thumbnail", now)) {
      ++clocks;
      now += ParentalGateScreen::CLOCK_SECONDS;
      continue;
    }
    ParentalGateRules rules;
    int tries = 0;
    bool pass = RandomPressesPass(rules, keys, &tries);
    now += tries * attemptSeconds;
    if (pass) {
      ++passed;
    } else {
      ParentalGateWait::Failed("thumbnail", now);
    }
  }
  EXPECT_LT(passed, GATES / 100) << passed << " of " << GATES << ", " << clocks << " clocks";
  RecordProperty("passedInARow", passed);
  std::printf("random presses: %d of %d single gates passed, %d of %d gates in a row (%d clocks)\n", passedAlone, GATES,
              passed, GATES, clocks);
}

TEST(ParentalGateRulesTest, TheWaitIsPerCallerAndEndsAfterThirtySeconds) {
  ParentalGateWait::Clear();
  ParentalGateWait::Failed("thumbnail", 100);
  struct Case {
    const char* caller;
    float now;
    bool waits;
  };
  const Case cases[] = {{"thumbnail", 100, true},
                        {"thumbnail", 129.9f, true},
                        {"links", 110, false},
                        {"thumbnail", 130, false},
                        {"thumbnail", 110, false}};  // forgotten once over
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caller) + " at " + std::to_string(c.now));
    EXPECT_EQ(ParentalGateWait::MustWait(c.caller, c.now), c.waits);
  }
  ParentalGateWait::Failed("thumbnail", 200);
  EXPECT_FALSE(ParentalGateWait::MustWait("thumbnail", 150));  // a clock set back since is no wait
  ParentalGateWait::Clear();
}

TEST(ParentalGateRulesTest, KeysBeyondTheAnswerAndVerdictsBeforeItChangeNothing) {
  engine::Random::Seed(3);
  ParentalGateRules rules;
  EXPECT_FALSE(rules.Type("1"));  // no sum asked yet
  EXPECT_EQ(rules.Typed(), "");
  rules.NewQuestion();
  EXPECT_EQ(rules.Judge(), ParentalGateRules::Verdict::Typing);
  EXPECT_FALSE(rules.Type(rules.Answer().substr(0, 1)));
  EXPECT_EQ(rules.Judge(), ParentalGateRules::Verdict::Typing);
  EXPECT_TRUE(rules.Type(rules.Answer().substr(1, 1)));
  EXPECT_FALSE(rules.Type("9"));
  EXPECT_EQ(rules.Typed(), rules.Answer());
  EXPECT_EQ(rules.Judge(), ParentalGateRules::Verdict::Right);
  EXPECT_EQ(rules.WrongAnswers(), 0);
}

}  // namespace
}  // namespace screens_test
