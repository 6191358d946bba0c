// The parental gate on the game's own template, answered by taps on its digit keys.
#include <cmath>
#include <regex>
#include <set>

#include "engine/core/Time.h"
#include "engine/render/Color32.h"
#include "tests/game/screens/ScreensFixture.h"

namespace screens_test {
namespace {

using game::ParentalGateRules;
using game::ParentalGateScreen;

class ParentalGateTest : public ScreensTest {
 protected:
  engine::Text& AnswerLabel() { return *Gate()->answerText; }
  std::string Question() { return Gate()->questionText->text; }
  bool Gone() { return !Gate() && Idle(); }
};

TEST_F(ParentalGateTest, AsksASumOfTwoNumbersUpToElevenWithATwoDigitAnswer) {
  struct Case {
    int a, b;
    const char* question;
    const char* answer;
  };
  const Case cases[] = {
      {0, 10, "0 + 10 = ", "10"}, {11, 11, "11 + 11 = ", "22"}, {9, 1, "9 + 1 = ", "10"},
      {0, 11, "0 + 11 = ", "11"}, {10, 0, "10 + 0 = ", "10"},   {6, 7, "6 + 7 = ", "13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    ShowGateAsking(c.a, c.b);
    EXPECT_EQ(Question(), c.question);
    EXPECT_EQ(Gate()->Answer(), c.answer);
    EXPECT_EQ(AnswerLabel().text, "");
    EXPECT_TRUE(Gate()->IsActive());
    EXPECT_FALSE(Gate()->IsWaiting());
    EXPECT_EQ(Current(), Gate());
    TapClose();
    ASSERT_TRUE(FramesUntil([this] { return Gone(); }));
  }
}

TEST_F(ParentalGateTest, EveryDrawnSumHasTermsUpToElevenAndTwoDigits) {
  // The draw itself, many times over; the screen shows what it drew.
  const std::regex form(R"(^(0|[1-9][0-9]?) \+ (0|[1-9][0-9]?) = $)");
  std::set<std::string> seen;
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    engine::Random::Seed(seed * 7919);
    ParentalGateRules rules;
    rules.NewQuestion();
    std::smatch m;
    std::string q = rules.Question();
    ASSERT_TRUE(std::regex_match(q, m, form)) << q;
    int a = std::stoi(m[1]), b = std::stoi(m[2]);
    ASSERT_LE(a, ParentalGateRules::MAX_TERM) << q;
    ASSERT_LE(b, ParentalGateRules::MAX_TERM) << q;
    ASSERT_GE(a + b, ParentalGateRules::MIN_SUM) << q;
    ASSERT_EQ(rules.Answer(), std::to_string(a + b));
    seen.insert(rules.Answer());
  }
  EXPECT_EQ(seen.size(), 13u);  // every sum from 10 to 22 comes up
  engine::Random::Seed(99);
  ShowGate();
  EXPECT_TRUE(std::regex_match(Question(), form));
  EXPECT_EQ(Gate()->Answer().size(), 2u);
}

TEST_F(ParentalGateTest, TheCheckStartsAtTheSecondKey) {
  ShowGateAsking(5, 7);
  Type("1");
  EXPECT_EQ(AnswerLabel().text, "1");
  EXPECT_FALSE(Gate()->IsChecking());
  Type("2");
  EXPECT_EQ(AnswerLabel().text, "12");
  EXPECT_TRUE(Gate()->IsChecking());
}

TEST_F(ParentalGateTest, TheRightAnswerTurnsGreenThenReportsSuccessOnceAndTheGateGoes) {
  auto outcome = ShowGateAsking(5, 7);
  engine::Color before = AnswerLabel().color;
  Type("12");
  Frames(25);  // inside the half second before the verdict
  EXPECT_EQ(AnswerLabel().color, before);
  EXPECT_FALSE(Gate()->Answered());
  Frames(10);
  EXPECT_EQ(AnswerLabel().color, (engine::Color{0, 1, 0, 1}));
  EXPECT_FALSE(outcome->reported);
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 40));
  EXPECT_TRUE(outcome->success);
  Frames(1);
  EXPECT_EQ(Gate(), nullptr);
  EXPECT_EQ(Current(), nullptr);  // a solved gate leaves without exiting

  // Nothing of the pass is kept: the next gate asks again, and closing it is a failure.
  outcome->reported = false;
  auto next = ShowGateAsking(3, 9);
  EXPECT_EQ(Question(), "3 + 9 = ");
  TapClose();
  ASSERT_TRUE(FramesUntil([&] { return next->reported; }, 5));
  EXPECT_FALSE(next->success);
  EXPECT_FALSE(outcome->reported);  // the first caller heard once
}

TEST_F(ParentalGateTest, AWrongAnswerFlashesRedShakesAndAsksANewSum) {
  auto outcome = ShowGateAsking(5, 7);
  engine::Color before = AnswerLabel().color;
  engine::RectTransform& rect = AnswerLabel().rectTransform();
  engine::Vec2 home = rect.anchoredPosition();
  Type("21");  // the right digits in the wrong order
  ASSERT_TRUE(FramesUntil([&] { return AnswerLabel().color == engine::Color{1, 0, 0, 1}; }, 40));
  // The label swings along x only, placed 26 times at 10 sin(t) for t = 0, 0.5, ... 12.5.
  for (int k = 0; k < 26; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(rect.anchoredPosition().x - home.x, 10.0f * std::sin(0.5f * k), 1e-3f);
    EXPECT_EQ(rect.anchoredPosition().y, home.y);
    EXPECT_EQ(AnswerLabel().color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(Question(), "5 + 7 = ");  // the old sum stays up while it shakes
    Frames(1);
  }
  EXPECT_EQ(rect.anchoredPosition(), home);
  ASSERT_TRUE(FramesUntil([] { return !Gate()->IsChecking(); }, 40));
  EXPECT_EQ(AnswerLabel().color, engine::Color32::FromColor(before).ToColor());
  EXPECT_EQ(AnswerLabel().text, "");
  EXPECT_EQ(Gate()->Typed(), "");
  EXPECT_FALSE(outcome->reported);
  EXPECT_EQ(Gate()->WrongAnswers(), 1);
  // A new sum, shown as the gate now expects it; the old answer no longer counts.
  std::string newAnswer = Gate()->Answer();
  EXPECT_NE(Question(), "5 + 7 = ");
  std::smatch m;
  std::string q = Question();
  ASSERT_TRUE(std::regex_match(q, m, std::regex(R"(^(\d+) \+ (\d+) = $)"))) << q;
  EXPECT_EQ(newAnswer, std::to_string(std::stoi(m[1]) + std::stoi(m[2])));
  if (newAnswer != "12") {
    Type("12");
    ASSERT_TRUE(FramesUntil([] { return !Gate()->IsChecking(); }, 120));
    EXPECT_FALSE(outcome->reported);
    EXPECT_EQ(Gate()->WrongAnswers(), 2);
    newAnswer = Gate()->Answer();
  }
  Type(newAnswer);
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 120));
  EXPECT_TRUE(outcome->success);
}

TEST_F(ParentalGateTest, TheThirdWrongAnswerClosesTheGateAndItsCallerWaits) {
  auto outcome = ShowGateAsking(5, 7, "shop");
  for (int wrong = 1; wrong <= 2; ++wrong) {
    AnswerWrong();
    EXPECT_EQ(Gate()->WrongAnswers(), wrong);
    EXPECT_FALSE(outcome->reported);
  }
  Type(Gate()->Answer() == "10" ? "11" : "10");
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 200));
  EXPECT_FALSE(outcome->success);
  EXPECT_TRUE(log.Contains("Parental gate: 3 wrong answers, closed"));
  ASSERT_TRUE(FramesUntil([this] { return Gone(); }, 60));
  EXPECT_TRUE(opened.empty());

  // The same caller now gets the clock: no sum, no keys, and it goes by itself.
  auto waited = ShowGate("shop");
  ASSERT_TRUE(Gate()->IsWaiting());
  EXPECT_TRUE(Gate()->waitingClock->ActiveSelf());
  for (const auto& part : Gate()->questionParts) EXPECT_FALSE(part->ActiveSelf());
  EXPECT_EQ(Gate()->titleText->text, Gate()->waitingTitle);
  Type("12");
  EXPECT_EQ(Gate()->Typed(), "");
  engine::Vec3 handBefore = Gate()->clockHand->localEulerAngles();
  Frames(10);
  EXPECT_NE(Gate()->clockHand->localEulerAngles(), handBefore);  // the hand turns
  EXPECT_FALSE(waited->reported);
  ASSERT_TRUE(
      FramesUntil([&] { return waited->reported; }, static_cast<int>(ParentalGateScreen::CLOCK_SECONDS * 60) + 10));
  EXPECT_FALSE(waited->success);
  ASSERT_TRUE(FramesUntil([this] { return Gone(); }, 60));

  // Another caller is asked a sum meanwhile.
  auto other = ShowGate("links");
  EXPECT_FALSE(Gate()->IsWaiting());
  EXPECT_EQ(Gate()->Answer().size(), 2u);
  TapClose();
  ASSERT_TRUE(FramesUntil([this] { return Gone(); }));

  // Once the wait is over the first caller is asked again.
  Frames(static_cast<int>(game::ParentalGateWait::WAIT_SECONDS * 60));
  auto again = ShowGateAsking(4, 9, "shop");
  EXPECT_FALSE(Gate()->IsWaiting());
  Type("13");
  ASSERT_TRUE(FramesUntil([&] { return again->reported; }, 120));
  EXPECT_TRUE(again->success);
}

TEST_F(ParentalGateTest, TheWaitingClockGoesAtOnceWithTheCloseButtonOrTheBackKey) {
  game::ParentalGateWait::Failed("shop", engine::Time::unscaledTime());
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    auto outcome = ShowGate("shop");
    ASSERT_TRUE(Gate()->IsWaiting());
    if (backKey) {
      TapBackKey();
    } else {
      TapClose();
    }
    ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 5));
    EXPECT_FALSE(outcome->success);
    ASSERT_TRUE(FramesUntil([this] { return Gone(); }, 40));
  }
}

TEST_F(ParentalGateTest, KeysDuringACheckAreDropped) {
  auto outcome = ShowGateAsking(5, 7);
  Type("12");
  Frames(10);  // waiting for the verdict
  Type("5");
  EXPECT_EQ(Gate()->Typed(), "12");
  EXPECT_EQ(AnswerLabel().text, "12");
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 60));
  EXPECT_TRUE(outcome->success);
  ASSERT_TRUE(FramesUntil([this] { return Gone(); }));

  ShowGateAsking(5, 7);
  Type("13");
  ASSERT_TRUE(FramesUntil([&] { return AnswerLabel().color == engine::Color{1, 0, 0, 1}; }, 40));
  Type("7");  // during the shake
  EXPECT_EQ(AnswerLabel().text, "13");
  EXPECT_EQ(Gate()->Typed(), "");  // the new sum waits for fresh keys
  ASSERT_TRUE(FramesUntil([] { return !Gate()->IsChecking(); }, 120));
  EXPECT_EQ(Gate()->Typed(), "");
}

TEST_F(ParentalGateTest, KeysBeforeTheQuestionIsUpAreDropped) {
  Run(ParentalGateScreen::ShowScreen({}));
  ASSERT_TRUE(FramesUntil([] { return Gate() != nullptr; }));
  ASSERT_TRUE(Gate()->Answer().empty());
  Gate()->ButtonPressed("1");  // the key's own hook: the pointer may not reach a key still fading in
  EXPECT_EQ(Gate()->Typed(), "");
  ASSERT_TRUE(FramesUntil([] { return !Gate()->Answer().empty(); }));
  EXPECT_EQ(Gate()->Typed(), "");
}

TEST_F(ParentalGateTest, ClosingOrTheBackKeyReportsFailure) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    auto outcome = ShowGateAsking(5, 7);
    Type("1");
    if (backKey) {
      TapBackKey();
    } else {
      TapClose();
    }
    Type("2");  // too late: nothing is checked any more
    if (Gate()) {
      EXPECT_FALSE(Gate()->IsChecking());
    }
    ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }, 5));
    EXPECT_FALSE(outcome->success);
    // Gone within the half second of its exit.
    ASSERT_TRUE(FramesUntil([this] { return Gone(); }, 40));
    EXPECT_EQ(Current(), nullptr);
    EXPECT_TRUE(opened.empty());
  }
  // Giving up is no failure: the caller is asked a sum again at once.
  ShowGate();
  EXPECT_FALSE(Gate()->IsWaiting());
}

TEST_F(ParentalGateTest, AGateReplacedByAnotherScreenReportsFailure) {
  auto outcome = ShowGateAsking(1, 11);
  Run(game::PrivacyPolicyScreen::CheckStatus());
  ASSERT_TRUE(FramesUntil([&] { return outcome->reported; }));
  EXPECT_FALSE(outcome->success);
  ASSERT_TRUE(FramesUntil([] { return dynamic_cast<game::PrivacyPolicyScreen*>(Current()) && Idle(); }));
}

}  // namespace
}  // namespace screens_test
