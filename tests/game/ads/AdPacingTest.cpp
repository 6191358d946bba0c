// The interstitial facade: nothing is shown, callbacks are never called, delayed actions run once.
#include "engine/core/Behaviour.h"
#include "game/ads/AdManager.h"
#include "tests/support/EngineFixture.h"

using namespace game;

TEST(AdManagerTest, ShowingAnAdForgetsThePendingCallbackAndNeverCallsTheGivenOne) {
  AdManager ads;
  bool pendingCalled = false, givenCalled = false;
  ads.interstitialAdCallback = [&] { pendingCalled = true; };
  EXPECT_EQ(ads.ShowInterstitialAd([&] { givenCalled = true; }), nullptr);
  EXPECT_FALSE(ads.interstitialAdCallback);
  EXPECT_FALSE(pendingCalled);
  EXPECT_FALSE(givenCalled);
}

using DelayTest = testing_support::EngineTest;

TEST_F(DelayTest, DelayCoroutineCallsOnceAfterTheDelayAndNeverForNegativeTimes) {
  struct Host : engine::Behaviour {};
  auto& host = engine::SceneObject::Create("Host").AddComponent<Host>();
  struct Case {
    float time;
    int framesToRun;
    int expectedCalls;
  };
  const Case cases[] = {{0.0f, 2, 1}, {-1.0f, 10, 0}, {0.5f, 20, 0}, {0.5f, 40, 1}};
  for (const auto& c : cases) {
    int calls = 0;
    host.StartRoutine(AdManager::DelayCoroutine(c.time, [&calls] { ++calls; }));
    Frames(c.framesToRun);
    EXPECT_EQ(calls, c.expectedCalls) << "time " << c.time << " frames " << c.framesToRun;
    Frames(60);  // let any routine of this case finish before its counter goes out of scope
  }
  int calls = 0;
  host.StartRoutine(AdManager::DelayCoroutine(0.1f, nullptr));
  Frames(10);
  EXPECT_EQ(calls, 0);
}
