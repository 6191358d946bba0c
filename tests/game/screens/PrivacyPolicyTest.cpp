/*
 * Runs the consent check on the showcase scene and follows the consent screen through an answer,
 * the back key and its two links. One stored preference steers it all: while the key is absent the
 * check shows the screen, and with a value there it ends at once. A link replaces the consent with
 * the parental gate, and when the gate ends the key decides whether the consent returns. The tests
 * call the screen's methods directly and step frames until the screen manager is idle before they
 * look at the result.
 */
#include <fstream>
#include <sstream>

#include "tests/game/screens/ScreensFixture.h"

namespace screens_test {
namespace {

using game::PrivacyPolicyScreen;

class PrivacyPolicyTest : public ScreensTest {
 protected:
  // Null both when no screen is up and when another one, such as the gate, is current.
  static PrivacyPolicyScreen* Consent() { return dynamic_cast<PrivacyPolicyScreen*>(Current()); }
  // Runs a consent check to its end; false when it did not end in time.
  bool CheckStatus(bool* endedAtOnce = nullptr) {
    engine::RoutineHandle check = Run(PrivacyPolicyScreen::CheckStatus());
    // Read before any frame is stepped, so true means that the routine finished within its own
    // start.
    if (endedAtOnce) *endedAtOnce = !check.IsRunning();
    return FramesUntil([&] { return !check.IsRunning(); });
  }
  // Needs a store without the consent key; with one the check shows nothing and the second
  // assertion fails.
  void ShowConsent() {
    ASSERT_TRUE(CheckStatus());
    ASSERT_NE(Consent(), nullptr);
  }
};

TEST_F(PrivacyPolicyTest, TheScreenShowsOnlyWhileNoAcceptanceIsRecorded) {
  struct Case {
    const char* name;
    bool stored;
    int value;
    bool shown;
  };
  // The presence of the key decides and not its value: a stored 0 keeps the screen away just as 1
  // does.
  const Case cases[] = {
      {"absent", false, 0, true},
      {"accepted", true, 1, false},
      {"zero from another tool", true, 0, false},
      {"any other value", true, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Preferences::DeleteKey(PrivacyPolicyScreen::POLICY_STATUS);
    if (c.stored) engine::Preferences::SetInt(PrivacyPolicyScreen::POLICY_STATUS, c.value);
    bool endedAtOnce = false;
    ASSERT_TRUE(CheckStatus(&endedAtOnce));
    EXPECT_EQ(endedAtOnce, !c.shown);
    EXPECT_EQ(Consent() != nullptr, c.shown);
    if (c.shown) {
      // The check ends once the screen has entered, without waiting for an answer.
      EXPECT_TRUE(Consent()->IsActive());
      EXPECT_TRUE(Idle());
      // Takes the unanswered screen down, so the next case starts with none.
      game::ScreenManager::SetScreen(nullptr);
      ASSERT_TRUE(FramesUntil([] { return !Current() && Idle(); }));
    }
  }
}

TEST_F(PrivacyPolicyTest, TheBackKeyLeavesTheScreenUp) {
  ShowConsent();
  PrivacyPolicyScreen* consent = Consent();
  TapBackKey();
  Frames(30);
  EXPECT_EQ(Consent(), consent);
  EXPECT_TRUE(consent->IsActive());
  EXPECT_TRUE(game::SceneBuilder::sceneStack().empty());
}

TEST_F(PrivacyPolicyTest, AcceptingRecordsOneAndClosesForGood) {
  ShowConsent();
  // The Ref turns null when the screen is destroyed, which the wait below tests; a plain pointer
  // would be left dangling.
  engine::Ref<PrivacyPolicyScreen> consent = Consent();
  consent->Play();
  // The default of -1 tells a missing key from a stored number.
  EXPECT_EQ(engine::Preferences::GetInt(PrivacyPolicyScreen::POLICY_STATUS, -1), 1);
  ASSERT_TRUE(FramesUntil([&] { return !consent && Idle(); }));
  EXPECT_EQ(Current(), nullptr);
  // Saved at once, so a run that is killed afterwards does not ask again.
  std::ifstream file(engine::Preferences::FilePath());
  std::stringstream saved;
  saved << file.rdbuf();
  // Looks for the quoted key followed by a 1 in the file's own text, without going through the
  // store that wrote it.
  EXPECT_NE(saved.str().find(std::string("\"") + PrivacyPolicyScreen::POLICY_STATUS + "\": 1"), std::string::npos)
      << saved.str();

  bool endedAtOnce = false;
  ASSERT_TRUE(CheckStatus(&endedAtOnce));
  EXPECT_TRUE(endedAtOnce);
  EXPECT_EQ(Current(), nullptr);
}

TEST_F(PrivacyPolicyTest, ALinkPassesTheGateInsteadOfTheConsentWhichComesBackAfterwards) {
  struct Case {
    const char* name;
    bool terms;  // which link button
    bool solve;
  };
  const Case cases[] = {{"privacy policy, solved", false, true},
                        {"terms of service, solved", true, true},
                        {"privacy policy, closed", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opened.clear();
    ShowConsent();
    engine::Ref<PrivacyPolicyScreen> consent = Consent();
    std::string url = c.terms ? consent->termsOfServiceURL : consent->privacyPolicyURL;
    ASSERT_FALSE(url.empty());
    // Makes the gate ask 2 + 9, so the "11" typed below is right. It has to come just before the
    // link, as any random draw in between could change the question.
    engine::Random::Seed(SeedFor(2, 9));
    if (c.terms) {
      consent->OpenTermsOfService();
    } else {
      consent->OpenPrivacyPolicy();
    }
    // In the terms case this asks for the other page, so a tap that was not ignored could show up
    // as a wrong address in opened.
    consent->OpenPrivacyPolicy();  // a second tap while the gate comes is ignored
    ASSERT_TRUE(FramesUntil([] { return Gate() && Current() == Gate() && Idle(); }));
    EXPECT_FALSE(consent);  // one overlay screen at a time: the consent made way
    EXPECT_TRUE(opened.empty());
    if (c.solve) {
      Type("11");
    } else {
      Gate()->OnClose();
    }
    // This is a new screen object, since the Ref to the first one is already null.
    ASSERT_TRUE(FramesUntil([] { return Consent() && Idle(); }));
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_TRUE(Consent()->IsActive());
    EXPECT_EQ(opened, c.solve ? std::vector<std::string>{url} : std::vector<std::string>{});
    // Passing the gate opens a page but does not count as accepting.
    EXPECT_FALSE(engine::Preferences::HasKey(PrivacyPolicyScreen::POLICY_STATUS));
    game::ScreenManager::SetScreen(nullptr);
    ASSERT_TRUE(FramesUntil([] { return !Current() && Idle(); }));
  }
}

TEST_F(PrivacyPolicyTest, TheConsentStaysAwayWhenAcceptedWhileTheGateWasUp) {
  ShowConsent();
  Consent()->OpenPrivacyPolicy();
  ASSERT_TRUE(FramesUntil([] { return Gate() && Current() == Gate() && Idle(); }));
  // Written straight into the store, since the consent screen with its button is not up at this
  // point.
  engine::Preferences::SetInt(PrivacyPolicyScreen::POLICY_STATUS, 1);
  Gate()->OnClose();
  // Long enough for a consent that wrongly returned to appear.
  Frames(60);
  EXPECT_EQ(Current(), nullptr);
  EXPECT_EQ(Gate(), nullptr);
}

}  // namespace
}  // namespace screens_test
