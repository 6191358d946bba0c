/*
 * Checks that an outside address is opened only after a parental gate has been solved for it. A
 * test asks for a link, runs frames until the gate shows a sum, then answers it, closes it or
 * presses back. The callback records how the request ended, and the opened list tells which
 * addresses went out.
 */
#include "game/screens/OutsideLink.h"
#include "tests/game/screens/ScreensFixture.h"

namespace screens_test {
namespace {

using game::OutsideLink;

class OutsideLinkTest : public ScreensTest {
 protected:
  static constexpr const char* URL = "https://www.example.com/more";
  struct Result {
    bool done = false;
    bool opened = false;
  };
  // The callback shares ownership of the result, so it can still write there frames after this
  // returns.
  std::shared_ptr<Result> Open(const std::string& url) {
    auto result = std::make_shared<Result>();
    std::function<void(bool)> done = [result](bool opened) {
      result->done = true;
      result->opened = opened;
    };
    Run(OutsideLink::OpenAsync(url, std::move(done)));
    return result;
  }
};

TEST_F(OutsideLinkTest, TheAddressOpensOnlyOnceTheGateIsSolved) {
  enum class Ending { Solved, WrongThenSolved, Closed, BackKey };
  for (Ending ending : {Ending::Solved, Ending::WrongThenSolved, Ending::Closed, Ending::BackKey}) {
    SCOPED_TRACE(static_cast<int>(ending));
    opened.clear();
    // The gate then asks 4 + 9, so 13 solves it and 14 is a wrong answer.
    engine::Random::Seed(SeedFor(4, 9));
    auto result = Open(URL);
    ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
    EXPECT_TRUE(OutsideLink::IsBusy());
    switch (ending) {
      case Ending::Solved: Type("13"); break;
      case Ending::WrongThenSolved:
        Type("14");
        ASSERT_TRUE(FramesUntil([] { return Gate()->IsChecking(); }));
        ASSERT_TRUE(FramesUntil([] { return !Gate()->IsChecking(); }));
        EXPECT_TRUE(opened.empty());  // a wrong answer opens nothing
        // Read only after the check has ended, because the wrong answer replaced the sum.
        Type(Gate()->Answer());       // the new sum
        break;
      case Ending::Closed: TapClose(); break;
      case Ending::BackKey: TapBackKey(); break;
    }
    ASSERT_TRUE(FramesUntil([&] { return result->done; }));
    bool solved = ending == Ending::Solved || ending == Ending::WrongThenSolved;
    EXPECT_EQ(result->opened, solved);
    EXPECT_EQ(opened, solved ? std::vector<std::string>{URL} : std::vector<std::string>{});
    EXPECT_FALSE(OutsideLink::IsBusy());
    // The old gate must be gone, or the next round could take it for its own.
    ASSERT_TRUE(FramesUntil([] { return !Gate() && Idle(); }));
  }
}

TEST_F(OutsideLinkTest, EveryLinkAsksItsOwnGate) {
  // A second link right after a solved one, and one opened later: neither rides on the first pass.
  for (int link = 0; link < 3; ++link) {
    SCOPED_TRACE(link);
    auto result = Open(URL);
    ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
    // The list is not cleared between rounds: the second link finds one address and leaves two.
    EXPECT_EQ(opened.size(), static_cast<size_t>(link));
    Type(Gate()->Answer());
    ASSERT_TRUE(FramesUntil([&] { return result->done; }));
    EXPECT_TRUE(result->opened);
    EXPECT_EQ(opened.size(), static_cast<size_t>(link + 1));
    if (link == 1) Frames(600);
  }
}

TEST_F(OutsideLinkTest, ALinkWhileAnotherWaitsForItsGateIsRefused) {
  auto first = Open(URL);
  ASSERT_TRUE(FramesUntil([] { return Gate() && Idle(); }));
  game::ParentalGateScreen* gate = Gate();
  auto second = Open("https://www.example.com/other");
  // Refusal is reported by the time Open returns, with no frames awaited.
  EXPECT_TRUE(second->done);
  EXPECT_FALSE(second->opened);
  Frames(10);
  // The same gate is still up and the first request still pending.
  EXPECT_EQ(Gate(), gate);
  EXPECT_FALSE(first->done);
}

TEST_F(OutsideLinkTest, RefusalsOfTheOpenerAndEmptyAddressesOpenNothing) {
  auto empty = Open("");
  EXPECT_TRUE(empty->done);
  EXPECT_FALSE(empty->opened);
  EXPECT_EQ(Gate(), nullptr);
  EXPECT_TRUE(log.Contains("OutsideLink: no address to open"));

  // Solving the gate is not enough: 0 + 11 is answered correctly, yet the opener's false becomes
  // the result.
  engine::UrlOpener::SetOpener([](const std::string&) { return false; });
  engine::Random::Seed(SeedFor(0, 11));
  auto refused = Open(URL);
  ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && Idle(); }));
  Type("11");
  ASSERT_TRUE(FramesUntil([&] { return refused->done; }));
  EXPECT_FALSE(refused->opened);
}

}  // namespace
}  // namespace screens_test
