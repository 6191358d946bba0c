// The more-apps video panel: blank until a video from the feed is prepared, then the app's name and
// its video; a tap (after the gate) opens the app's store link with the panel's referral text.
#include <sys/stat.h>

#include <filesystem>

#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/plugin/moreapps/MoreAppsVideo.h"
#include "tests/engine/video/ClipWriter.h"
#include "tests/game/plugin/PluginFixture.h"

namespace plugin_test {
namespace {

using game::VorliPlugin::MoreAppsVideo;

// Begins with an ampersand because it is appended as it stands to an app link that already has a
// query, such as "...store?id=rocket". The escapes %3D and %26 inside it keep the utm list
// together as the single value of "referrer"; with a plain "&" each part would become a parameter
// of its own.
constexpr const char* REFERRAL =
    "&referrer=utm_source%3Dvideo_moreapps%26utm_medium%3Dnubocargames_videomoreapps%26utm_campaign%3Dvideo_"
    "moreapps%26anid%3Dadmob";

class VideoPanelTest : public PluginTest {
 public:
  // The clip is encoded into the test's root, read into memory and served from there, then its
  // file is deleted, so a video that plays can only have come from the server. The table tests
  // call this again for each case, after TearDown().
  void SetUp() override {
    PluginTest::SetUp();
    std::string clip = root + "/clip.mp4";
    std::string error;
    ASSERT_TRUE(testing_support::WriteClip(clip, {}, &error)) << error;
    _clip = ReadFile(clip);
    server.Serve("/videos/promo.mp4", _clip, "video/mp4");
    std::filesystem::remove(clip);
  }
  // The clip every server of the test serves.
  const std::string& Served() const { return _clip; }
  // The values go into the attributes unescaped, so a link holding "&" or a quote would break the
  // feed's XML.
  static std::string Link(const std::string& name, const std::string& video, const std::string& app) {
    return "<Link AppName=\"" + name + "\" VideoLink=\"" + video + "\" AppLink=\"" + app + "\"/>";
  }
  void ServeVideos(const std::string& links) {
    server.Serve(VIDEO_PATH, "<LOAD>" + links + "</LOAD>", "application/xml");
  }
  // The panel as a template would make it: a label, and a raw image with the player, under it.
  MoreAppsVideo& MakePanel() {
    // The canvas comes from the running plugin manager, so StartGame() has to come first. The
    // tests look the two children up by the names given here, and MoreAppsVideo is added last so
    // that both are in place when it wakes.
    engine::Canvas& canvas = *PluginManager::Instance()->GetMoreAppsCanvas();
    engine::SceneObject& panel = engine::SceneObject::Create("VideoPanel", &canvas.Owner());
    auto& rect = engine::RectTransform::Ensure(panel);
    rect.SetSizeDelta({320, 220});
    engine::SceneObject& name = engine::SceneObject::Create("AppName", &panel);
    engine::RectTransform::Ensure(name);
    name.AddComponent<engine::Text>();
    engine::SceneObject& screen = engine::SceneObject::Create("Screen", &panel);
    engine::RectTransform::Ensure(screen).SetSizeDelta({320, 180});
    screen.AddComponent<engine::RawImage>();
    screen.AddComponent<engine::VideoPlayer>();
    screen.SetActive(false);  // the panel's own wake shows its player again
    auto& video = panel.AddComponent<MoreAppsVideo>();
    _panel = &video;
    return video;
  }
  // Valid only after MakePanel(), and only until the next TearDown(). Inside this class the name
  // means the video panel, hiding any Panel() from outside it.
  MoreAppsVideo& Panel() { return *_panel; }
  // Runs frames until the panel shows its video, and gives false if the wait runs out first.
  bool Playing() {
    return FramesUntil([this] { return Panel().IsShowing(); });
  }

  // Members of the fixture object, so both servers outlast the TearDown() and SetUp() calls inside
  // a test's loop.
  tools::FeedServer untrusted{tools::FeedServer::Scheme::HttpsUntrusted};
  tools::FeedServer plain{tools::FeedServer::Scheme::Http};

 private:
  engine::Ref<MoreAppsVideo> _panel;
  std::string _clip;
};

TEST_F(VideoPanelTest, TheOneEntryIsAlwaysChosenAndItsLinkCarriesTheReferral) {
  ServeVideos(Link("Rocket Ride", server.Url("/videos/promo.mp4"), "https://promo.play.example.com/store?id=rocket"));
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    ServeVideos(Link("Rocket Ride", server.Url("/videos/promo.mp4"), "https://promo.play.example.com/store?id=rocket"));
    // Seeded after SetUp() and before the game starts, so the seed is in place before the panel
    // makes its choice. With one entry the index must be 0 for each seed.
    engine::Random::Seed(seed);
    StartGame();
    MoreAppsVideo& panel = MakePanel();
    EXPECT_FALSE(panel.Owner().Find("AppName")->ActiveSelf());  // blank while preparing
    ASSERT_TRUE(Playing());
    EXPECT_EQ(panel.CurrentPlaying(), 0);
    EXPECT_TRUE(panel.Owner().Find("AppName")->ActiveSelf());
    EXPECT_EQ(panel.Owner().Find("AppName")->GetComponent<engine::Text>()->text, "Rocket Ride");
    auto* image = panel.Owner().Find("Screen")->GetComponent<engine::RawImage>();
    EXPECT_EQ(image->texture, panel.vidTexture);
    EXPECT_FLOAT_EQ(image->color.a, 1);
  }
  // No TearDown() follows the last pass of the loop, so this taps the panel still playing from
  // seed 3.
  Tap(*Panel().Owner().Find("Screen"));
  SolveGate();
  ASSERT_TRUE(FramesUntil([this] { return !opened.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{std::string("https://promo.play.example.com/store?id=rocket") + REFERRAL});
}

// Which entry is tried first is left open, so zero, one or two broken links may fail before the
// good one plays. The checks hold for each order: if only "Gone" was tried first, one error is
// logged and 3 - 1 = 2 entries remain. The current index is looked up in the shortened list, so it
// must still point at the good link after a removal.
TEST_F(VideoPanelTest, ABrokenVideoLinkIsDroppedAndAnotherTried) {
  std::string good = server.Url("/videos/promo.mp4");
  ServeVideos(Link("Gone", server.Url("/videos/gone.mp4"), "a") + Link("Rocket Ride", good, "b") +
              Link("Lost", server.Url("/videos/lost.mp4"), "c"));
  StartGame();
  MoreAppsVideo& panel = MakePanel();
  ASSERT_TRUE(Playing());
  ASSERT_GE(panel.CurrentPlaying(), 0);
  EXPECT_EQ(panel.Entries()[panel.CurrentPlaying()].VideoLink, good);
  size_t dropped = log.Count("VideoLink error");
  EXPECT_EQ(panel.Entries().size(), 3 - dropped);
}

TEST_F(VideoPanelTest, WithoutAPlayableEntryThePanelStaysBlankAndATapOpensNothing) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument and runs after SetUp(), so what it serves is in place
    // before the game starts.
    std::function<void(VideoPanelTest&)> arrange;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"feed missing", [](VideoPanelTest& t) { t.server.Serve(VIDEO_PATH, "gone", "text/plain", 404); },
       "HTTP error 404"},
      {"feed without entries", [](VideoPanelTest& t) { t.ServeVideos(""); }, "Ganda XML"},
      {"every video broken",
       [](VideoPanelTest& t) {
         // The only entry fails and is dropped, which leaves the list empty and ends in the same
         // message as a feed without entries.
         t.ServeVideos(Link("Gone", t.server.Url("/videos/gone.mp4"), "https://promo.play.example.com/x"));
       },
       "Ganda XML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.arrange(*this);
    size_t before = log.Count(c.logged);  // the log runs on through every case
    StartGame();
    MoreAppsVideo& panel = MakePanel();
    ASSERT_TRUE(FramesUntil([&] { return log.Count(c.logged) > before; }));
    // Ten more frames give a late change the chance to show before the panel is checked for being
    // blank.
    Frames(10);
    EXPECT_FALSE(panel.Owner().Find("AppName")->ActiveSelf());
    EXPECT_FLOAT_EQ(panel.Owner().Find("Screen")->GetComponent<engine::RawImage>()->color.a, 0);
    Tap(*panel.Owner().Find("Screen"));
    Frames(10);
    // The tap must stop before the gate, not merely fail to open a link behind it.
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_TRUE(opened.empty());
  }
}

TEST_F(VideoPanelTest, OnlyAVideoOverCheckedHttpsIsPlayed) {
  struct Case {
    const char* name;
    // Called after SetUp(), so a clip or pipe it makes lies in the root of the current case.
    std::function<std::string(VideoPanelTest&)> videoLink;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"a server whose certificate is not trusted",
       [](VideoPanelTest& t) { return t.untrusted.Url("/videos/promo.mp4"); }, "VideoLink error: SSL"},
      {"plain http", [](VideoPanelTest& t) { return t.plain.Url("/videos/promo.mp4"); },
       "VideoLink error: only https videos are played"},
      {"an https address redirected to plain http",
       [](VideoPanelTest& t) { return t.server.Url("/videos/to-http.mp4"); }, "VideoLink error: Redirect refused"},
      {"a file on the device",
       [](VideoPanelTest& t) {
         // A playable clip under a bare path, so the refusal comes from the kind of address and
         // not from the content.
         std::string clip = t.root + "/clip.mp4";
         std::string error;
         testing_support::WriteClip(clip, {}, &error);
         return clip;
       },
       "VideoLink error: only https videos are played"},
      {"a pipe on the device",
       [](VideoPanelTest& t) {
         // Opening a pipe for reading normally blocks until a writer appears, and none does here.
         // A panel that opened it on the frame loop would hang, so the address has to be refused
         // unopened.
         std::string fifo = t.root + "/video.fifo";
         mkfifo(fifo.c_str(), 0600);
         return "file://" + fifo;
       },
       "VideoLink error: only https videos are played"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Both servers really hold the clip, so a refusal cannot be mistaken for a missing file.
    untrusted.Serve("/videos/promo.mp4", Served(), "video/mp4");
    plain.Serve("/videos/promo.mp4", Served(), "video/mp4");
    std::string target = plain.Url("/videos/promo.mp4");
    // The target is captured by value because the handler stays with the server after this pass of
    // the loop has ended.
    server.Route("/videos/to-http.mp4", [target](auto&, httplib::Response& r) { r.set_redirect(target); });
    ServeVideos(Link("Rocket Ride", c.videoLink(*this), "https://promo.play.example.com/store?id=rocket"));
    size_t causes = log.Count(c.cause);
    size_t ends = log.Count("Ganda XML");
    StartGame();
    MoreAppsVideo& panel = MakePanel();
    // Waits for the message that no entry is left, which follows the refusal, so the count of
    // causes is settled by then. Exactly one more means the single entry was refused once and not
    // tried again.
    ASSERT_TRUE(FramesUntil([&] { return log.Count("Ganda XML") > ends; }));
    EXPECT_EQ(log.Count(c.cause), causes + 1);
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_FALSE(panel.Owner().Find("AppName")->ActiveSelf());
    EXPECT_LT(slowestFrame, FRAME_BOUND);
  }
}

}  // namespace
}  // namespace plugin_test
