/*
 * Follows the parental gate from the drawn question through typed digits and the timed verdict to
 * the report its caller receives. Tests mostly fix the sum with ShowGateAsking, press keys with
 * Type, then step frames and look at the answer label and the shared outcome record. Frame counts
 * stand for durations here, so they depend on the length of one runtime step. A test that shows
 * several gates closes each one and waits until the screen manager is idle, because the helpers
 * reach the gate through one static pointer.
 */
#include <cmath>
#include <regex>

#include "engine/render/Color32.h"
#include "tests/game/screens/ScreensFixture.h"

namespace screens_test {
namespace {

using game::ParentalGateScreen;

class ParentalGateTest : public ScreensTest {
 protected:
  // The reference belongs to the gate that is up now, so fetch it again after another gate is
  // shown.
  engine::Text& AnswerLabel() { return *Gate()->answerText; }
  std::string Question() { return Gate()->questionText->text; }
};

TEST_F(ParentalGateTest, AsksASumOfTwoNumbersFromZeroToEleven) {
  struct Case {
    int a, b;
    const char* question;
    const char* answer;
  };
  // The rows take both ends of the range and the step to two digits, as in 9 + 1 = 10.
  const Case cases[] = {
      {0, 0, "0 + 0 = ", "0"},  {11, 11, "11 + 11 = ", "22"}, {3, 4, "3 + 4 = ", "7"},
      {9, 1, "9 + 1 = ", "10"}, {0, 11, "0 + 11 = ", "11"},   {10, 0, "10 + 0 = ", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    ShowGateAsking(c.a, c.b);
    EXPECT_EQ(Question(), c.question);
    EXPECT_EQ(Gate()->Answer(), c.answer);
    EXPECT_EQ(AnswerLabel().text, "");
    EXPECT_TRUE(Gate()->IsActive());
    EXPECT_EQ(Current(), Gate());
    Gate()->OnClose();
    ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }));
  }
}

TEST_F(ParentalGateTest, EveryDrawnQuestionIsInRangeAndItsAnswerIsTheSum) {
  // The pattern refuses leading zeros but would let a term up to 99 through, so the limit of 11 is
  // checked separately below.
  const std::regex form(R"(^(0|[1-9][0-9]?) \+ (0|[1-9][0-9]?) = $)");
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    engine::Random::Seed(seed * 7919);
    ShowGate();
    std::smatch m;
    // The match results point into this string, so it has to be a named variable that outlives
    // them.
    std::string q = Question();
    ASSERT_TRUE(std::regex_match(q, m, form)) << q;
    int a = std::stoi(m[1]), b = std::stoi(m[2]);
    EXPECT_LE(a, 11);
    EXPECT_LE(b, 11);
    EXPECT_EQ(Gate()->Answer(), std::to_string(a + b));
    Gate()->OnClose();
    ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }));
  }
}

TEST_F(ParentalGateTest, TheCheckStartsOnceAsManyDigitsAsTheAnswerHasAreTyped) {
  struct Case {
    int a, b;
    const char* typed;  // the keys, one at a time
    int checkAfter;     // key count that starts the check
  };
  // A checkAfter of 0 never equals i + 1, so the last row says that one digit of the two-digit
  // answer 12 must not start a check.
  const Case cases[] = {{3, 4, "7", 1}, {0, 0, "0", 1}, {5, 7, "12", 2}, {11, 11, "22", 2}, {5, 7, "1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ShowGateAsking(c.a, c.b);
    std::string typed = c.typed;
    for (size_t i = 0; i < typed.size(); ++i) {
      Type(typed.substr(i, 1));
      EXPECT_EQ(AnswerLabel().text, typed.substr(0, i + 1));
      EXPECT_EQ(Gate()->IsChecking(), static_cast<int>(i + 1) == c.checkAfter) << "after key " << i + 1;
    }
    Gate()->OnClose();
    ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }));
  }
}

TEST_F(ParentalGateTest, TheRightAnswerTurnsGreenThenReportsSuccessAndTheGateGoes) {
  auto outcome = ShowGateAsking(5, 7);
  engine::Color before = AnswerLabel().color;
  Type("12");
  Frames(25);  // inside the half second before the verdict
  EXPECT_EQ(AnswerLabel().color, before);
  EXPECT_FALSE(Gate()->Answered());
  // With the 25 frames before, this makes 35 since the last key, so the verdict has to fall
  // between those two looks.
  Frames(10);
  EXPECT_EQ(AnswerLabel().color, (engine::Color{0, 1, 0, 1}));
  // Green is shown first and the report follows later, so the caller does not act before the
  // player has seen the verdict.
  EXPECT_FALSE(outcome->reported);
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 40));
  EXPECT_TRUE(outcome->success);
  // The gate gets one frame after its report to disappear.
  Frames(1);
  EXPECT_EQ(Gate(), nullptr);
  EXPECT_EQ(Current(), nullptr);  // a solved gate leaves without exiting
}

TEST_F(ParentalGateTest, AWrongAnswerFlashesRedShakesAndStartsAFreshAttempt) {
  auto outcome = ShowGateAsking(5, 7);
  engine::Color before = AnswerLabel().color;
  engine::RectTransform& rect = AnswerLabel().rectTransform();
  engine::Vec2 home = rect.anchoredPosition();
  Type("21");  // the right digits in the wrong order
  // Stops on the first red frame, which is k = 0 of the swing with the label still at home. An
  // extra step here would shift every position checked below.
  ASSERT_TRUE(FramesUntil([&] { return AnswerLabel().color == engine::Color{1, 0, 0, 1}; }, 40));
  // The label swings along x only, placed 26 times at 10 sin(t) for t = 0, 0.5, ... 12.5.
  for (int k = 0; k < 26; ++k) {
    SCOPED_TRACE(k);
    // For k = 3 the offset is 10 sin(1.5), about 9.97.
    EXPECT_NEAR(rect.anchoredPosition().x - home.x, 10.0f * std::sin(0.5f * k), 1e-3f);
    EXPECT_EQ(rect.anchoredPosition().y, home.y);
    EXPECT_EQ(AnswerLabel().color, (engine::Color{1, 0, 0, 1}));
    Frames(1);
  }
  // The step after k = 25 has ended the swing, and the label must be back exactly where it began,
  // or repeated wrong answers would make it drift.
  EXPECT_EQ(rect.anchoredPosition(), home);
  EXPECT_TRUE(Gate()->IsChecking());  // the half second after the shake
  ASSERT_TRUE(FramesUntil([] { return !Gate()->IsChecking(); }, 40));
  // The expected colour makes the same trip through Color32 as the restored one, since rounding
  // there could make it differ slightly from the colour read at the start.
  EXPECT_EQ(AnswerLabel().color, engine::Color32::FromColor(before).ToColor());
  EXPECT_EQ(AnswerLabel().text, "");
  EXPECT_EQ(Gate()->Typed(), "");
  EXPECT_FALSE(outcome->reported);
  EXPECT_EQ(Question(), "5 + 7 = ");  // the same question again

  Type("12");
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 120));
  EXPECT_TRUE(outcome->success);
}

TEST_F(ParentalGateTest, KeysDuringACheckAreDropped) {
  auto outcome = ShowGateAsking(3, 4);
  Type("7");
  Frames(10);  // waiting for the verdict
  Type("5");
  EXPECT_EQ(Gate()->Typed(), "7");
  EXPECT_EQ(AnswerLabel().text, "7");
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 60));
  EXPECT_TRUE(outcome->success);
  ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }));

  ShowGateAsking(3, 4);
  Type("8");
  ASSERT_TRUE(FramesUntil([&] { return AnswerLabel().color == engine::Color{1, 0, 0, 1}; }, 40));
  Type("7");  // during the shake
  EXPECT_EQ(Gate()->Typed(), "8");
  ASSERT_TRUE(FramesUntil([] { return !Gate()->IsChecking(); }, 120));
  // Empty rather than "7": a dropped key is not kept for the next attempt.
  EXPECT_EQ(Gate()->Typed(), "");
}

TEST_F(ParentalGateTest, KeysBeforeTheQuestionIsUpAreDropped) {
  // Starts the gate directly because ShowGate would wait until the question is up, and this test
  // needs the moment before that. The empty callback means nobody is told the outcome.
  Run(ParentalGateScreen::ShowScreen({}));
  ASSERT_TRUE(FramesUntil([] { return Gate() != nullptr; }));
  ASSERT_TRUE(Gate()->Answer().empty());
  Type("1");
  EXPECT_EQ(Gate()->Typed(), "");
  ASSERT_TRUE(FramesUntil([] { return !Gate()->Answer().empty(); }));
  EXPECT_EQ(Gate()->Typed(), "");
}

TEST_F(ParentalGateTest, ClosingOrTheBackKeyReportsFailure) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    auto outcome = ShowGateAsking(5, 7);
    // One digit of the answer 12 starts no check, so the failure reported below can only come from
    // closing.
    Type("1");
    if (backKey) {
      TapBackKey();
    } else {
      Gate()->OnClose();
    }
    // The gate is still present while it exits, which Type relies on, as it uses Gate() without a
    // null check.
    Type("2");  // too late: nothing is checked any more
    EXPECT_FALSE(Gate()->IsChecking());
    // The limit of 5 frames makes sure the report does not wait for the exit to finish.
    ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 5));
    EXPECT_FALSE(outcome->success);
    // Gone within the half second of its exit.
    ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }, 40));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(opened.empty());
  }
}

TEST_F(ParentalGateTest, AGateReplacedByAnotherScreenReportsFailure) {
  auto outcome = ShowGateAsking(1, 1);
  // No acceptance is stored in this test's fresh preferences, so the check brings up the consent
  // screen, which takes the gate's place.
  Run(game::PrivacyPolicyScreen::CheckStatus());
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }));
  EXPECT_FALSE(outcome->success);
  ASSERT_TRUE(FramesUntil([] { return dynamic_cast<game::PrivacyPolicyScreen*>(Current()) && Idle(); }));
}

}  // namespace
}  // namespace screens_test
