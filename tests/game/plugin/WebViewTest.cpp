// The web view bridge with the real Java plugin: the kept plugin handles, redirect questions that
// arrive on the plugin's own threads, the in-game web panel and its close strip, and the plugin's
// root (one per run, the close notice handed to the frame loop).
#include <atomic>

#include "engine/core/MainThread.h"
#include "engine/java/JavaClass.h"
#include "engine/java/JavaVm.h"
#include "game/plugin/webview/WebViewUI.h"
#include "tests/game/plugin/PluginFixture.h"

namespace plugin_test {
namespace {

using game::VorliPlugin::NativePluginManager;
using game::VorliPlugin::WebViewUI;

// Adds just a listener type to the shared fixture. In each test that uses both, ServeSite comes
// before StartGame, so the pages exist by the time the game asks for them.
class WebViewTest : public PluginTest {
 public:
  // Records whether each webViewClosed event ran on the frame loop.
  struct Closes {
    // Both fields are atomic because a call from a thread other than the frame loop is the very
    // thing the test looks for, and plain fields would then be a data race.
    std::atomic<int> count{0};
    std::atomic<bool> offLoop{false};
    void Closed(bool) {
      ++count;
      // Sticky: one call outside the main thread marks the whole run, whatever thread later calls
      // come on.
      if (!engine::MainThread::IsMainThread()) offLoop = true;
    }
  };
};

TEST_F(WebViewTest, ThePluginGetsTheActivityOnceAndItsHandlesAreKept) {
  ASSERT_TRUE(engine::JavaVm::IsAvailable()) << engine::JavaVm::Error();
  engine::JavaClass player = engine::JavaClass::Find(NativePluginManager::PLAYER_CLASS);
  // Kept both as the object to compare with and as the value put back at the end.
  engine::JavaObject first = player.GetStatic<engine::JavaObject>("currentActivity");
  engine::JavaClass plugin = NativePluginManager::PluginClass();
  ASSERT_TRUE(plugin);
  EXPECT_TRUE(plugin.GetStatic<engine::JavaObject>("mainActivity").SameAs(first));

  // The platform moves to another activity: later calls reuse the kept handles and change nothing.
  ASSERT_TRUE(player.SetStatic("currentActivity", engine::JavaClass::Find("java.lang.Object").New()));
  engine::JavaObject instance = NativePluginManager::PluginInstance();
  ASSERT_TRUE(instance);
  EXPECT_TRUE(NativePluginManager::PluginInstance().SameAs(instance));
  // The result is dropped on purpose. Were this call to hand the activity over again, mainActivity
  // would now be the plain Object and the next check would fail.
  NativePluginManager::PluginClass();
  EXPECT_TRUE(plugin.GetStatic<engine::JavaObject>("mainActivity").SameAs(first));
  // currentActivity is a static of a Java class, so the swap would outlast this test in the
  // process's JVM.
  player.SetStatic("currentActivity", first);
}

TEST_F(WebViewTest, TheWebViewsJvmStartsOffTheFrameLoopBeforeItsFirstCall) {
  ServeSite();
  StartGame();
  // No frame runs from here on: a JVM that comes up meanwhile was started on a thread of its own.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Sleeping instead of stepping keeps the frame loop out of the start-up. The 20 s limit turns a
  // JVM that never settles into a failed check instead of a hang.
  while (!engine::JavaVm::IsSettled() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(engine::JavaVm::IsSettled());
  EXPECT_TRUE(engine::JavaVm::IsAvailable());
  ASSERT_TRUE(Placed());
}

TEST_F(WebViewTest, AStoreLinkOnThePageLeavesTheGameAndTheNextThumbnailIsPlaced) {
  ServeSite();
  StartGame();
  ASSERT_TRUE(Placed());
  Closes closes;
  PluginManager::Instance()->webViewClosed.Add(&closes, &Closes::Closed);
  int taps = 0;
  Thumb().moreAppsButtonClickedHandler.Add([&taps] { ++taps; });
  std::string first = Thumb().WebviewPageUrl();
  // The rotation may begin with either page, so the name is read from the address on show. With
  // the rocket page first, the test looks for "Get rocket" and expects store?id=rocket.
  std::string app = first == PageUrl("rocket") ? "rocket" : "boat";
  OpenPage();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(Panel().ShownLinks().size(), 2u);
  EXPECT_NE(Panel().webPanel->Find("Page/PageTitle"), nullptr);

  // The plugin asks about the link from a thread of its own, outside the frame loop.
  ASSERT_NE(Link("Get " + app), nullptr);
  Tap(*Link("Get " + app));
  // closes.count is written by the listener while frames run, so this wait also proves that the
  // tap on the link closed the page.
  ASSERT_TRUE(FramesUntil([&] { return closes.count > 0; }));
  EXPECT_TRUE(log.Contains("Redirecting to https://promo.play.example.com/store?id=" + app));
  EXPECT_TRUE(opened.empty());  // leaving the game asks the gate again
  SolveGate();
  ASSERT_TRUE(FramesUntil([&] { return !opened.empty(); }));
  // The logged redirect names promo.play.example.com, while the address opened is play.example.com
  // with the same id: the "promo." part is dropped on the way.
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.example.com/store?id=" + app});
  EXPECT_EQ(closes.count, 1);
  EXPECT_FALSE(closes.offLoop);
  EXPECT_EQ(engine::Preferences::GetInt("index", 0), 2);  // the tap and the link both move the rotation on
  ASSERT_TRUE(FramesUntil([] { return !Panel().webPanel->ActiveSelf(); }));
  ASSERT_TRUE(Placed());  // the next thumbnail of the rotation
  // The listener holds a pointer to closes, a local, so it is taken off before closes goes out of
  // scope.
  PluginManager::Instance()->webViewClosed.Remove(&closes, &Closes::Closed);
}

TEST_F(WebViewTest, APageIsShownOnlyInTimeAndInTheSceneThatAskedForIt) {
  enum class Fault { Late, SceneChanged };
  for (Fault fault : {Fault::Late, Fault::SceneChanged}) {
    SCOPED_TRACE(static_cast<int>(fault));
    // GoogleTest runs SetUp once per test, not per loop round, so each fault gets its fresh
    // fixture by hand.
    TearDown();
    SetUp();
    ServeSite();
    // With the page held back, 0.5 s is sure to run out. The 30 s of the other case keep the time
    // limit from dropping the page before the scene change does.
    MoreAppsThumb::pageWaitSeconds = fault == Fault::Late ? 0.5f : 30;
    // Both pages are held back until the test lets them go.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // Either page may come first, so both wait. The handlers run on the server's threads and each
    // holds its own share of the flag, which therefore outlives this round. The Stopping check
    // lets a held handler end when the server shuts down before the release.
    for (const char* app : {"rocket", "boat"})
      server.Route(std::string("/pages/") + app + ".html", [this, release, app](auto&, httplib::Response& r) {
        while (!*release && !server.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        r.set_content(Page(app), "text/html");
      });
    StartGame();
    ASSERT_TRUE(Placed());
    Tap(*Button());
    SolveGate();
    if (fault == Fault::Late) {
      ASSERT_TRUE(FramesUntil([&] { return log.Contains("the page did not come within 0.5 s of the gate"); }));
    } else {
      ASSERT_TRUE(engine::SceneManager::Get().LoadScene("CarSelectionScene"));
      ASSERT_TRUE(FramesUntil([&] { return log.Contains("the scene that asked for the page has gone"); }));
    }
    *release = true;
    bool everShown = false;
    // The condition never holds, so the wait runs to its limit of 300 and looks at the panel each
    // time. A page that showed briefly and vanished again would still be caught, which one check
    // at the end would miss.
    FramesUntil(
        [&] {
          everShown = everShown || Panel().webPanel->ActiveSelf();
          return false;
        },
        300);
    EXPECT_FALSE(everShown);
    EXPECT_TRUE(log.Contains("it is dropped"));
    if (fault == Fault::Late) {
      // The thumbnail is back, and its next tap shows the page that now comes at once.
      ASSERT_TRUE(Placed());
      OpenPage();
    }
  }
  // The limit is static and would otherwise carry over into later tests.
  MoreAppsThumb::pageWaitSeconds = 5;
}

TEST_F(WebViewTest, APageThatFailsIsLoggedWithItsCauseAndTheNextTapTriesAgain) {
  struct Case {
    const char* name;
    // Replaces the route at the path with a faulty one. The test is passed in because the cases
    // are captureless and need its server.
    std::function<void(WebViewTest&, const std::string& path)> breakPage;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"not found", [](WebViewTest& t, const std::string& path) { t.server.Serve(path, "gone", "text/html", 404); },
       "did not load: answered 404"},
      {"a body that trickles without end",
       [](WebViewTest& t, const std::string& path) {
         t.server.Route(path, [&t](auto&, httplib::Response& r) {
           // A piece arrives every 50 ms, so the connection never falls quiet and a limit on
           // silence alone would not end the load. The limit has to cover the whole load: at most
           // about 14 pieces fit into 700 ms.
           r.set_chunked_content_provider("text/html", [&t](size_t, httplib::DataSink& sink) {
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             // Returning false ends the response, either because the server is stopping or because
             // the write to the client failed.
             return !t.server.Stopping() && sink.write("<p>", 3);
           });
         });
       },
       "did not load: took longer than 700 ms"},
      {"a redirect to plain http",
       [](WebViewTest& t, const std::string& path) {
         // Nothing needs to listen at this address: the expected cause is the refusal of plain
         // http, not a failed connection.
         t.server.Route(path, [](auto&, httplib::Response& r) { r.set_redirect("http://127.0.0.1:1/page.html"); });
       },
       "did not load: redirect to http refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Only the trickling body waits out a short limit; the others answer at once, however busy the machine.
    engine::JavaClass plugin = NativePluginManager::PluginClass();
    ASSERT_TRUE(plugin);
    // Read from the cause's text, so the 700 set below and the "700 ms" in that case must change
    // together.
    bool trickles = std::string(c.cause).find("took longer") != std::string::npos;
    ASSERT_TRUE(plugin.SetStatic("timeoutMillis", int64_t{trickles ? 700 : 10000}));
    ServeSite();
    // Must follow ServeSite, whose good pages it replaces. Both are broken because either may be
    // first in the rotation.
    for (const char* app : {"rocket", "boat"}) c.breakPage(*this, std::string("/pages/") + app + ".html");
    // The wait below looks for a rise in this count, so a line with the same cause logged earlier
    // cannot satisfy it.
    size_t before = log.Count(c.cause);
    StartGame();
    ASSERT_TRUE(Placed());
    Tap(*Button());
    SolveGate();
    ASSERT_TRUE(FramesUntil([&] { return log.Count(c.cause) > before && !Thumb().IsPageShown(); }, 6000));
    EXPECT_FALSE(Panel().webPanel->ActiveSelf());
    // The thumbnail is back; with the page mended, its next tap shows it.
    ServeSite();
    ASSERT_TRUE(Placed());
    OpenPage();
  }
  // timeoutMillis is a static in the JVM and survives TearDown, so the long limit is put back for
  // later tests.
  NativePluginManager::PluginClass().SetStatic("timeoutMillis", int64_t{10000});
}

TEST_F(WebViewTest, TheWebPanelFollowsRedirectsFitsItsLinksClosesOnBackAndKeepsItsCloseOnTop) {
  ServeSite();
  // Each promotion page has moved (https to https) to one with six store links and a way back.
  for (const char* app : {"rocket", "boat"}) {
    std::string moved = server.Url(std::string("/pages/moved-") + app + ".html");
    // The target is captured by value because the handler runs long after this round's string is
    // gone.
    server.Route(std::string("/pages/") + app + ".html",
                 [moved](auto&, httplib::Response& r) { r.set_redirect(moved, 302); });
    std::string html = std::string("<html><head><title>") + app + "</title></head><body>";
    for (int i = 0; i < 6; ++i)
      html += "<a href=\"https://promo.play.example.com/store?id=" + std::string(app) + std::to_string(i) + "\">Get " +
              std::to_string(i) + "</a>";
    // The seventh link, after the six store links numbered 0 to 5; hence the count of 7 and the
    // names Link_0 to Link_6 below.
    html += "<a href=\"" + server.Url("/pages/back") + "\">Back</a></body></html>";
    server.Serve(std::string("/pages/moved-") + app + ".html", html, "text/html");
  }
  StartGame();
  ASSERT_TRUE(Placed());
  std::string app = Thumb().WebviewPageUrl() == PageUrl("rocket") ? "rocket" : "boat";
  Tap(*Button());
  SolveGate();
  ASSERT_TRUE(FramesUntil([] { return Panel().webPanel->ActiveSelf(); }));
  // The panel reports the address the redirect led to, not the one first asked for.
  EXPECT_EQ(Panel().ShownUrl(), server.Url("/pages/moved-" + app + ".html"));
  ASSERT_EQ(Panel().ShownLinks().size(), 7u);
  Frames(1);
  // Each link must have a place on the screen and lie strictly between its top and bottom edges,
  // so a page with more links than usual still leaves every one within reach.
  for (size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject* link = Panel().webPanel->Find("Page/Link_" + std::to_string(i));
    ASSERT_NE(link, nullptr);
    auto at = engine::ScreenLocation::Of(*link);
    ASSERT_TRUE(at) << "below the screen";
    EXPECT_GT(at->y, 0);
    EXPECT_LT(at->y, runtime->GetPlatform().ScreenSize().y);
  }

  // The device's back key closes the page, and the thumbnail comes back.
  engine::Input::Push({engine::InputEvent::Kind::KeyDown, engine::Key::Escape, {}, 0, 0, 0});
  // A step between press and release gives the key a frame in which it is down.
  runtime->Step();
  engine::Input::Push({engine::InputEvent::Kind::KeyUp, engine::Key::Escape, {}, 0, 0, 0});
  ASSERT_TRUE(FramesUntil([] { return !Panel().webPanel->ActiveSelf(); }));
  ASSERT_TRUE(Placed());
  EXPECT_TRUE(opened.empty());

  // With the scene's back button shown, a tap on the panel's close strip still reaches the strip.
  Tap(*Button());
  SolveGate();
  ASSERT_TRUE(FramesUntil([] { return Panel().webPanel->ActiveSelf(); }));
  game::GameManager::Instance()->backButton->SetActive(true);
  Tap(*Panel().closeButton);
  ASSERT_TRUE(FramesUntil([] { return !Panel().webPanel->ActiveSelf(); }));
  // Each of the two closes moves the rotation on by one: 0 to 1 with the back key, then 1 to 2
  // with the strip.
  EXPECT_EQ(engine::Preferences::GetInt("index", 0), 2);
}

TEST_F(WebViewTest, TheCloseStripLeavesThePageAsItsBackLinkDoes) {
  ServeSite();
  StartGame();
  ASSERT_TRUE(Placed());
  OpenPage();
  Tap(*Panel().closeButton);
  ASSERT_TRUE(FramesUntil([] { return !Panel().webPanel->ActiveSelf(); }));
  ASSERT_TRUE(Placed());
  EXPECT_TRUE(opened.empty());
  // A plain close counts one step, unlike leaving through a store link, where the index ends at 2.
  EXPECT_EQ(engine::Preferences::GetInt("index", 0), 1);
}

TEST_F(WebViewTest, AGateLeftUnsolvedOpensNoPage) {
  ServeSite();
  StartGame();
  ASSERT_TRUE(Placed());
  Tap(*Button());
  // Waits for a gate that already has its answer, so the second tap falls while it is truly open.
  ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty(); }));
  Tap(*Button());  // a second tap while the gate waits asks for no second gate
  Gate()->OnClose();
  ASSERT_TRUE(FramesUntil([] { return !Gate(); }));
  // Leaves time for a page wrongly opened by the closed gate to appear before the checks.
  Frames(30);
  EXPECT_FALSE(Panel().webPanel->ActiveSelf());
  EXPECT_TRUE(Thumb().moreAppButtonImage->IsEnabled());
  // An abandoned gate does not move the rotation, so the same promotion stays next, and the button
  // above is enabled for another try.
  EXPECT_EQ(engine::Preferences::GetInt("index", 0), 0);
}

TEST_F(WebViewTest, TwoCloseRequestsInOneFrameRaiseOneEvent) {
  StartGame();
  int closed = 0;
  // Adds the status as a number, so an event carrying false would count as 0 and fail the check
  // for 1.
  Panel().webViewClosed.Add([&closed](bool status) { closed += status; });
  Panel().OpenWebView();
  Panel().CloseWebView();
  Panel().CloseWebView();
  // No frame runs between the two requests above; this one delivers them together. The three
  // further frames below would reveal a second event that was merely delayed.
  Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(Panel().webPanel->ActiveSelf());
  Frames(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(WebViewTest, TheWebPanelIsBuiltOverTheWholeCanvasWithAStripAcrossItsTop) {
  StartGame();
  // Anchors are shares of the parent and offsets are distances from them: corners at (0,0) and
  // (1,1) with zero offsets fill the canvas at any size.
  auto& panel = *engine::RectTransform::Of(&Panel().webPanel->GetTransform());
  EXPECT_EQ(panel.anchorMin(), engine::Vec2(0, 0));
  EXPECT_EQ(panel.anchorMax(), engine::Vec2(1, 1));
  EXPECT_EQ(panel.offsetMin(), engine::Vec2(0, 0));
  EXPECT_EQ(panel.offsetMax(), engine::Vec2(0, 0));
  auto& strip = *engine::RectTransform::Of(&Panel().buttonStrip->GetTransform());
  EXPECT_EQ(strip.anchorMin(), engine::Vec2(0, 1));
  EXPECT_EQ(strip.anchorMax(), engine::Vec2(1, 1));
  // Both anchors sit at the top edge (y = 1), so the offsets alone give the height: 0 - (-50) = 50
  // units, hanging down from the top across the full width.
  EXPECT_EQ(strip.offsetMin(), engine::Vec2(0, -50));
  EXPECT_EQ(strip.offsetMax(), engine::Vec2(0, 0));
  EXPECT_EQ(Panel().closeButton->Parent(), Panel().buttonStrip.Get());
  EXPECT_FALSE(Panel().webPanel->ActiveSelf());
}

TEST_F(WebViewTest, ASecondPluginRootRemovesItselfInTheSameFrame) {
  StartGame();
  PluginManager* first = PluginManager::Instance();
  auto load = engine::AssetStore::Get().InstantiateAsync("PluginManager");
  ASSERT_TRUE(FramesUntil([&] { return load->IsDone(); }));
  Frames(1);
  EXPECT_EQ(PluginManager::Instance(), first);
  EXPECT_EQ(engine::Runtime::FindObjectsOfType<PluginManager>(true).size(), 1u);
  int panels = 0;
  // Counts panels by name among the loaded objects, since a second root could go and still leave
  // its own panel behind, giving 2.
  engine::Runtime::Get().VisitLoaded([&panels](engine::SceneObject& o) { panels += o.name == "WebPanel"; });
  EXPECT_EQ(panels, 1);
}

TEST_F(WebViewTest, ACloseWithNobodyListeningOnlyClearsTheFlag) {
  ServeSite();
  StartGame();
  ASSERT_TRUE(FramesUntil([] { return Thumb().readyToDisplay; }));
  // Nothing placed yet in this scene, so nothing listens.
  ASSERT_FALSE(PluginManager::Instance()->webViewClosed.HasListeners());
  // Sets the flag by hand in place of a real close, so that the next frame handles it without a
  // listener.
  Thumb().moreAppsClose = true;
  Frames(1);
  EXPECT_FALSE(Thumb().moreAppsClose);
}

TEST_F(WebViewTest, WithoutAFeedServerOrOfflineTheGamePlaysAsBefore) {
  enum class Setting { NoServer, Offline };
  for (Setting setting : {Setting::NoServer, Setting::Offline}) {
    SCOPED_TRACE(static_cast<int>(setting));
    TearDown();
    SetUp();
    ServeSite();
    if (setting == Setting::NoServer) {
      VorliPluginConfig::SetFeedServer("");
    } else {
      runtime->GetPlatform().SetOffline(true);
    }
    // Both baselines are taken after the setup and before the game starts, so only what the game
    // itself causes can raise them.
    size_t asked = server.Requests().size();
    size_t placings = log.Count("readyToDisplay = True");
    StartGame();
    // The 60 frames should pass in a scene that is up; counted from the start, they might be spent
    // on loading and prove nothing.
    ASSERT_TRUE(FramesUntil([] { return game::SceneBuilder::CurrentSceneDelegate() != nullptr; }));
    Frames(60);
    EXPECT_EQ(server.Requests().size(), asked);
    EXPECT_EQ(Button(), nullptr);
    if (setting == Setting::NoServer) {
      // Exactly one line over the whole wait: the notice is not repeated each frame.
      EXPECT_EQ(log.Count("More apps: no feed server is set, so no feed is requested"), 1u);
    } else {
      EXPECT_EQ(log.Count("readyToDisplay = True"), placings);  // offline, the thumbnail is not even asked for
    }
  }
}

TEST_F(WebViewTest, OnlyASecureFeedServerIsTaken) {
  VorliPluginConfig::SetFeedServer("http://127.0.0.1:1");
  EXPECT_EQ(VorliPluginConfig::FeedServer(), "");
  EXPECT_EQ(VorliPluginConfig::XML_URL(), "");
  EXPECT_TRUE(log.Contains("only https addresses are used"));
  VorliPluginConfig::SetFeedServer("https://feeds.example.com/");
  // The server was given with a trailing slash, yet the joined address has a single one before
  // xmlForThumbs. The three addresses share this base and differ in folder and file.
  EXPECT_EQ(VorliPluginConfig::XML_URL(), "https://feeds.example.com/xmlForThumbs/NuboCarGames_Android.xml");
  EXPECT_EQ(VorliPluginConfig::VERSION_URL(), "https://feeds.example.com/versionInfo/NuboCarGames_Android.txt");
  EXPECT_EQ(VorliPluginConfig::VIDEO_XML_URL(),
            "https://feeds.example.com/VideoMoreapps/xmlForVideos/NuboCarGamesVideo_Android.xml");
}

}  // namespace
}  // namespace plugin_test
