// Opening addresses outside the app: which addresses leave, and that refusals are logged.
#include "engine/net/UrlOpener.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class UrlOpenerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Replaces the real opener with one that records, so no test starts a browser. The lambda
    // holds this, so it must not stay installed after the fixture is gone.
    UrlOpener::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // Drops the lambda while opened still exists.
    UrlOpener::SetOpener({});
    EngineTest::TearDown();
  }
  std::vector<std::string> opened;
};

TEST_F(UrlOpenerTest, OnlyWebAndStoreAddressesAreOpened) {
  struct Case {
    std::string url;
    bool allowed;
  };
  // The scheme is matched without regard to case, and it needs "//" and a host after it. A user
  // name before the host, blanks, line breaks and the last address, 3020 characters long, are
  // refused.
  std::vector<Case> cases = {
      {"https://play.google.com/store/apps/details?id=com.example.cars&referrer=utm_source%3Dx", true},
      {"http://example.com/", true},
      {"HTTPS://EXAMPLE.COM/Page", true},
      {"market://details?id=com.example.cars&referrer=utm_source%3Dvideo_moreapps%26utm_medium%3Dx", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:someone@example.com", false},
      {"tel:123", false},
      {"content://media/external", false},
      {"ftp://example.com/x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://user@evil.example/", false},
      {"http:example.com", false},
      {"example.com", false},
      {"", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com/", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (auto& c : cases) {
    // Cut to 80 characters so that the longest address does not flood the output.
    SCOPED_TRACE(c.url.substr(0, 80));
    // Both records start empty for each address, so one case cannot pass on what another left
    // behind.
    opened.clear();
    log.Clear();
    EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed);
    EXPECT_EQ(UrlOpener::Open(c.url), c.allowed);
    // An allowed address reaches the opener once and unchanged, with its capitals kept. A refused
    // one never gets there.
    EXPECT_EQ(opened, c.allowed ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    EXPECT_EQ(log.Contains("Refused to open"), !c.allowed);
  }
}

TEST_F(UrlOpenerTest, AFailingOpenerIsReported) {
  // The address is allowed, so the failure comes from the opener, and it is logged with other
  // words than a refusal.
  UrlOpener::SetOpener([](const std::string&) { return false; });
  EXPECT_FALSE(UrlOpener::Open("https://example.com/"));
  EXPECT_TRUE(log.Contains("Could not open https://example.com/ outside the app"));
}

TEST_F(UrlOpenerTest, RefusalLogLinesCannotBeForged) {
  // The escape ends before the y, which is no hex digit, so the text holds one control character,
  // and the log shows it as a question mark.
  UrlOpener::Open("javascript:x\x01y");
  EXPECT_TRUE(log.Contains("Refused to open javascript:x?y outside the app"));
}

}  // namespace
