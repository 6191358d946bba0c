// The more-apps bottom strip: three icons from the feed in the car selection scene, their pictures
// cached once, their store links with the strip's referral texts, and nothing shown elsewhere.
#include <atomic>
#include <set>
#include <tuple>

#include "engine/render/Texture2D.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "tests/game/plugin/PluginFixture.h"

namespace plugin_test {
namespace {

constexpr const char* REFERRAL = "&referrer=utm_source%3D%26utm_medium%3Dicon_style";

class BottomStripTest : public PluginTest {
 public:
  std::string Thumbs() const { return root + "/MoreApps/Thumbs"; }
  static engine::SceneObject* Strip() {
    engine::SceneObject* found = nullptr;
    engine::Runtime::Get().VisitLoaded([&found](engine::SceneObject& o) {
      if (!found && o.name == MoreAppsThumb::STRIP_NAME && o.Parent() && o.Parent()->name == "MoreAppsStrip")
        found = &o;
    });
    return found;
  }
  void GoToCarSelection() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("CarSelectionScene"));
    ASSERT_TRUE(FramesUntil([] { return Strip() && Strip()->ActiveSelf(); }));
  }
};

TEST_F(BottomStripTest, CarSelectionShowsThreeDifferentIconsWithTheirPictures) {
  ServeSite();
  StartGame();
  GoToCarSelection();
  engine::SceneObject& strip = *Strip();
  ASSERT_EQ(strip.ChildCount(), 3);
  std::set<std::tuple<int, int, int>> pictures;  // each icon's colour at the edge of its picture
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& icon = strip.GetChild(i);
    EXPECT_EQ(icon.name, "MoreAppsBottom_" + std::to_string(i));
    ASSERT_NE(icon.GetComponent<engine::Button>(), nullptr);
    auto* image = icon.GetComponent<engine::UIImage>();
    ASSERT_TRUE(image && image->sprite);
    engine::Color32 edge = image->sprite->GetTexture()->GetPixel32(20, 64);
    pictures.insert({edge.r, edge.g, edge.b});
    EXPECT_EQ(image->sprite->NormalizedPivot(), engine::Vec2(0, 0));
  }
  EXPECT_EQ(pictures.size(), 3u);  // three distinct entries

  // Sized from the screen's width (640 pixels), margins cut to whole pixels.
  auto& rect = *engine::RectTransform::Of(&strip.GetTransform());
  EXPECT_EQ(rect.anchorMin(), engine::Vec2(0.5f, 0));
  EXPECT_EQ(rect.pivot(), engine::Vec2(0.5f, 0));
  EXPECT_EQ(rect.anchoredPosition(), engine::Vec2(0, 10));
  EXPECT_FLOAT_EQ(rect.sizeDelta().x, 0.35f * 640);
  EXPECT_FLOAT_EQ(rect.sizeDelta().y, 0.25f * 640 / 3);
  auto& layout = *strip.GetComponent<engine::HorizontalLayoutGroup>();
  EXPECT_EQ(layout.padding.left, 60);  // 0.3 × 640 / 3.2
  EXPECT_EQ(layout.padding.right, 4);  // 0.3 × 640 / 40 = 4.8
  EXPECT_EQ(layout.padding.top, 4);
  EXPECT_EQ(layout.padding.bottom, 4);
  EXPECT_FLOAT_EQ(layout.spacing, 4);
  auto* background = strip.GetComponent<engine::UIImage>();
  ASSERT_TRUE(background && background->sprite);
  EXPECT_FLOAT_EQ(background->color.a, 0.5f);
}

TEST_F(BottomStripTest, AnIconOpensItsStoreLinkWithTheReferralTextsBackToBack) {
  ServeSite();
  StartGame();
  GoToCarSelection();
  for (const auto& entry : Thumb().xmlContentBottoms) {
    std::string app = entry.buttonDownloadLink.substr(entry.buttonDownloadLink.rfind("icon_") + 5);
    app = app.substr(0, app.find(".png"));
    EXPECT_EQ(entry.buttonClickLink, "https://promo.play.example.com/store?id=" + app + REFERRAL);
  }
  // The icon holds its own entry's link: the tap passes the gate and opens exactly that.
  engine::SceneObject& icon = Strip()->GetChild(1);
  Tap(icon);
  SolveGate();
  ASSERT_TRUE(FramesUntil([this] { return !opened.empty(); }));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].ends_with(REFERRAL));
  std::string app = opened[0].substr(opened[0].find("id=") + 3);
  app = app.substr(0, app.find('&'));
  // The picture shown is the one cached for that app.
  auto cached = engine::PersistentData::ReadAllBytes(Thumbs() + "/icon_" + app + ".png");
  ASSERT_TRUE(cached);
  EXPECT_EQ(std::string(cached->begin(), cached->end()), Site("icons/icon_" + app + ".png"));
}

TEST_F(BottomStripTest, ACachedIconIsNotFetchedAgain) {
  engine::Preferences::SetString("version", "1.0");  // the cache is current
  engine::PersistentData::CreateDirectory(Thumbs());
  std::string older = Site("icons/icon_plane.png");  // the server has changed its rocket since
  engine::PersistentData::WriteAllText(Thumbs() + "/icon_rocket.png", older);
  ServeSite("1.0");
  StartGame();
  GoToCarSelection();
  EXPECT_EQ(server.RequestCount("/icons/icon_rocket.png"), 0);
  for (const char* name : {"/icons/icon_boat.png", "/icons/icon_train.png", "/icons/icon_plane.png"})
    EXPECT_EQ(server.RequestCount(name), 1) << name;
  EXPECT_EQ(ReadFile(Thumbs() + "/icon_rocket.png"), older);
}

TEST_F(BottomStripTest, OutsideCarSelectionNothingIsShownButTheIconsStillArrive) {
  ServeSite();
  StartGame();
  Thumb().DisplayMoreAppsThumbBottom(PluginManager::Instance()->GetMoreAppsCanvas());
  ASSERT_TRUE(FramesUntil([this] { return engine::PersistentData::ListFiles(Thumbs()).size() == 4; }));
  Frames(10);
  int strips = 0;
  engine::Runtime::Get().VisitLoaded(
      [&strips](engine::SceneObject& o) { strips += o.name == MoreAppsThumb::STRIP_NAME; });
  EXPECT_EQ(strips, 0);
}

// Car selection asks for the strip on every visit. A visit whose scene went before the feed came must
// not keep waiting for the rest of the run (offline the feed never comes); the last visit gets its strip.
TEST_F(BottomStripTest, AStripWaitingForTheFeedEndsWithItsSceneAndTheLastVisitGetsItsStrip) {
  ServeSite();
  runtime->System<engine::WebRequestSystem>().settings.totalTimeoutSeconds = 30;
  std::atomic<bool> answer{false};
  std::string feed = Feed();
  server.Route(XML_PATH, [this, &answer, feed](auto&, auto& r) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!answer && !server.Stopping() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    r.set_content(feed, "application/xml");
  });
  StartGame();
  // Every visit of car selection is the same scene at the same point: it runs as many routines.
  std::vector<size_t> running;
  for (const char* scene : {"CarSelectionScene", "HomeScene", "CarSelectionScene", "HomeScene", "CarSelectionScene"}) {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene(scene));
    ASSERT_TRUE(FramesUntil([scene] { return engine::Runtime::Get().ActiveScene().Name() == scene; }));
    Frames(3);
    ASSERT_FALSE(Thumb().xmlReady) << "the feed came too early for this test";
    if (std::string(scene) == "CarSelectionScene") running.push_back(runtime->Routines().RunningCount());
  }
  // One strip waiting however often the scene came back: the earlier waits ended with their scenes. The
  // first visit is left out, as the game's own start-up (its version check) may still be running then.
  ASSERT_EQ(running.size(), 3u);
  EXPECT_EQ(running[1], running[2]);
  answer = true;
  ASSERT_TRUE(FramesUntil([] { return Strip() && Strip()->ActiveSelf(); }));
  Frames(30);
  EXPECT_EQ(Strip()->Parent()->ChildCount(), 1) << "strips stacked on the canvas";
}

TEST_F(BottomStripTest, AFailedIconDownloadEndsThePass) {
  ServeSite();
  server.Serve("/icons/icon_boat.png", "gone", "text/plain", 404);
  StartGame();
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("CarSelectionScene"));
  ASSERT_TRUE(FramesUntil([this] { return log.Contains("error = HTTP error 404"); }));
  Frames(10);
  // The rocket before it stays cached; the entries after it are not read this time.
  EXPECT_TRUE(engine::PersistentData::FileExists(Thumbs() + "/icon_rocket.png"));
  EXPECT_EQ(Thumb().xmlContentBottoms.size(), 2u);
  EXPECT_EQ(server.RequestCount("/icons/icon_train.png"), 0);
  EXPECT_EQ(Strip(), nullptr);  // fewer than three icons: no strip
}

TEST_F(BottomStripTest, ThreePicksAreAlwaysDistinctAndEachIconTakesEachPlace) {
  ServeSite();
  server.Serve(XML_PATH, Feed(Img(1, "0.25", "topleft", "rocket")), "application/xml");
  StartGame();
  ASSERT_TRUE(FramesUntil([] { return Thumb().xmlReady; }));
  Thumb().xmlContentBottoms.resize(3);
  std::set<std::array<int, 3>> orders;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random::Seed(seed);
    auto picks = Thumb().GetIconArray();
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 3u);
    orders.insert(picks);
  }
  EXPECT_EQ(orders.size(), 6u);  // every order of the three turns up
}

TEST_F(BottomStripTest, AFeedOfThousandsOfIconsIsReadOnlyAsFarAsItsBound) {
  ServeSite();
  // 1,500 icons, all already in the cache: the pass reads the first hundred and lists the cache once.
  std::string icons;
  std::string picture = Site("icons/icon_boat.png");
  engine::PersistentData::CreateDirectory(Thumbs());
  for (int i = 0; i < 1500; ++i) {
    std::string name = "icon_" + std::to_string(i) + ".png";
    std::ofstream(Thumbs() + "/" + name, std::ios::binary) << picture;
    icons += "<Bottom Imagelink=\"" + server.Url("/icons/" + name) +
             "\" ImageClicklink=\"https://promo.play.example.com/store?id=" + std::to_string(i) + "\"/>";
  }
  engine::Preferences::SetString("version", "1.0");
  engine::PersistentData::CreateDirectory(root + "/MoreApps/XmlForThumbs");
  engine::PersistentData::WriteAllText(
      root + "/MoreApps/XmlForThumbs/moreApps.xml",
      "<LOAD>" + Img(1, "0.25", "topleft", "rocket") + "<Icon>" + icons + "</Icon></LOAD>");
  StartGame();
  GoToCarSelection();
  EXPECT_EQ(Thumb().xmlContentBottoms.size(), MoreAppsThumb::MAX_ICONS);
  EXPECT_TRUE(log.Contains("the feed has 1500 strip icons, the first 100 are used"));
  for (const std::string& path : server.Requests()) EXPECT_EQ(path.find("/icons/"), std::string::npos) << path;
  EXPECT_LT(slowestFrame, FRAME_BOUND);
}

}  // namespace
}  // namespace plugin_test
