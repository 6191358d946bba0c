// The more-apps thumbnail against an https feed server: the weighted rotation across placements, the
// feed cache and its version text, the placement by "Align", the web view's redirect decisions, and
// what each failing answer leaves behind.
#include <iostream>

#include "engine/net/WebRequest.h"
#include "engine/storage/ImageCodec.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/plugin/PluginFixture.h"

namespace plugin_test {
namespace {

using namespace std::chrono_literals;

std::string Cache(const std::string& root, const std::string& path) { return root + "/MoreApps" + path; }

class ThumbnailTest : public PluginTest {
 public:
  tools::FeedServer plain{tools::FeedServer::Scheme::Http};

 protected:
  int Index() { return engine::Preferences::GetInt("index", 0); }
  // The preferences file on disk: what the next start would read.
  static nlohmann::json Saved() {
    return nlohmann::json::parse(ReadFile(engine::Preferences::FilePath()), nullptr, false);
  }
};

TEST_F(ThumbnailTest, PrioritiesThreeAndOneShareFourPlacementsAndTheFifthStartsAgain) {
  ServeSite();
  StartGame();
  std::vector<std::string> shown;
  for (int placement = 0; placement < 5; ++placement) {
    SCOPED_TRACE(placement);
    ASSERT_TRUE(Placed());
    shown.push_back(Thumb().WebviewPageUrl());
    if (placement == 4) break;
    OpenPage();
    EXPECT_FALSE(Thumb().moreAppButtonImage->IsEnabled());  // hidden while its page is shown
    EXPECT_EQ(Index(), placement + 1);
    ASSERT_NE(Link("Back"), nullptr);
    Tap(*Link("Back"));  // the page's way back into the game
    ASSERT_TRUE(FramesUntil([&] { return !Panel().webPanel->ActiveSelf(); }));
  }
  std::vector<std::string> firstFour(shown.begin(), shown.begin() + 4);
  EXPECT_EQ(std::count(firstFour.begin(), firstFour.end(), PageUrl("rocket")), 3);
  EXPECT_EQ(std::count(firstFour.begin(), firstFour.end(), PageUrl("boat")), 1);
  EXPECT_EQ(shown[4], shown[0]);
  EXPECT_EQ(Index(), 0);        // the fifth placement found 4 past the table's end and started again
  EXPECT_TRUE(opened.empty());  // a way back opens nothing outside the game
  EXPECT_EQ(log.Count("Redirecting to " + server.Url("/pages/back")), 4u);
}

TEST_F(ThumbnailTest, TheVersionTextDecidesBetweenTheCachedFeedAndANewOne) {
  struct Case {
    const char* name;
    std::string stored;
    std::string served;
    bool downloads;
  };
  const std::vector<Case> cases = {
      {"equal", "1.0", "1.0", false},
      {"changed", "0.9", "1.0", true},
      {"a trailing newline is a change", "1.0", "1.0\n", true},
      {"a higher number is not read as one", "2.0", "1.0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // On the device: the boat alone in the cached feed, and one cached strip icon.
    std::string cachedFeed = "<LOAD>" + Img(1, "0.25", "topleft", "boat") + "</LOAD>";
    engine::PersistentData::CreateDirectory(Cache(root, "/XmlForThumbs"));
    engine::PersistentData::CreateDirectory(Cache(root, "/Thumbs"));
    engine::PersistentData::WriteAllText(Cache(root, "/XmlForThumbs/moreApps.xml"), cachedFeed);
    engine::PersistentData::WriteAllText(Cache(root, "/Thumbs/icon_old.png"), "old");
    engine::Preferences::SetString("version", c.stored);
    // On the server: the rocket alone.
    ServeSite(c.served);
    std::string served = "<LOAD>\r\n" + Img(1, "0.25", "topleft", "rocket") + "\r\n</LOAD>";
    server.Serve(XML_PATH, served, "application/xml");
    int asked = server.RequestCount(XML_PATH);  // the server and the log live through every case
    size_t mismatches = log.Count("version not matched - download xml");
    StartGame();
    ASSERT_TRUE(FramesUntil([] { return Thumb().readyToDisplay; }));

    // A control byte of the text is logged as its escape.
    EXPECT_TRUE(log.Contains("versionInfo = " + engine::Log::Outside(c.served) + " currentVersion = " + c.stored));
    EXPECT_EQ(log.Count("version not matched - download xml") - mismatches, c.downloads ? 1u : 0u);
    EXPECT_EQ(server.RequestCount(XML_PATH) - asked, c.downloads ? 1 : 0);
    EXPECT_EQ(engine::PersistentData::FileExists(Cache(root, "/Thumbs/icon_old.png")), !c.downloads);
    EXPECT_EQ(ReadFile(Cache(root, "/XmlForThumbs/moreApps.xml")), c.downloads ? served : cachedFeed);  // byte for byte
    ASSERT_EQ(Thumb().xmlContents.size(), 1u);
    EXPECT_EQ(Thumb().xmlContents[0].buttonClickLink, PageUrl(c.downloads ? "rocket" : "boat"));
    // The new version is saved at once, before anything else is written.
    if (c.downloads) {
      EXPECT_EQ(Saved().value("version", ""), c.served);
    }
  }
}

TEST_F(ThumbnailTest, AStoredIndexPastTheTableIsResetAndSaved) {
  engine::Preferences::SetInt("index", 9);  // the feed had more entries on an earlier run
  ServeSite();
  StartGame();
  ASSERT_TRUE(Placed());
  EXPECT_EQ(Index(), 0);
  EXPECT_EQ(Saved().value("index", -1), 0);
}

TEST_F(ThumbnailTest, TheFeedsNumbersAreBoundedAndWhatWasClampedIsLogged) {
  struct Case {
    const char* name;
    std::string images;
    int storedIndex;
    size_t slots;  // length of the rotation table
    float side;    // of the thumbnail, in pixels of the 360-pixel-high screen
    const char* logged;
  };
  auto img = [this](const std::string& priority, const std::string& scale, const std::string& app) {
    std::string entry = Img(1, scale, "topleft", app);
    entry.replace(entry.find("priority=\"1\""), 12, "priority=\"" + priority + "\"");
    return entry;
  };
  const std::vector<Case> cases = {
      {"a huge priority", img("100000000", "0.25", "rocket"), 0, 100, 0.25f * 360,
       "thumbnail entry 1 has priority 100000000, taken as 100"},
      {"two priorities at the type's edge", img("2147483647", "0.25", "rocket") + img("2147483647", "0.25", "boat"), 0,
       200, 0.25f * 360, "thumbnail entry 2 has priority 2147483647, taken as 100"},
      {"a negative priority", img("-5", "0.25", "rocket") + img("1", "0.25", "boat"), 0, 1, 0.25f * 360,
       "thumbnail entry 1 has priority -5, taken as 0"},
      {"a scale past the screen", img("1", "1000", "rocket"), 0, 1, 0.5f * 360,
       "thumbnail entry 1 has scale 1000, taken as 0.5"},
      {"a negative scale", img("1", "-2", "rocket"), 0, 1, 0.05f * 360,
       "thumbnail entry 1 has scale -2, taken as 0.05"},
      {"a stored index below 0", img("1", "0.25", "rocket"), -1, 1, 0.25f * 360,
       "the stored \"index\" -1 is below 0, the rotation starts again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ServeSite();
    server.Serve(XML_PATH, Feed(c.images), "application/xml");
    engine::Preferences::SetInt("index", c.storedIndex);
    StartGame();
    ASSERT_TRUE(Placed());
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(Thumb().priorities.size(), c.slots);
    auto& rect = *engine::RectTransform::Of(&Button()->GetTransform());
    EXPECT_FLOAT_EQ(rect.sizeDelta().x, c.side);
    EXPECT_GE(Index(), 0);
    EXPECT_LT(slowestFrame, FRAME_BOUND);
  }
}

TEST_F(ThumbnailTest, ControlCharactersFromTheFeedCannotForgeLogLines) {
  ServeSite();
  std::string img = Img(1, "0.25", "topleft", "rocket");
  std::string page = PageUrl("rocket");
  img.replace(img.find(page), page.size(), page + "&#10;forged line&#27;[31m");
  server.Serve(XML_PATH, Feed(img), "application/xml");
  StartGame();
  ASSERT_TRUE(Placed());
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("Redirecting to " + page + "\\nforged line\\x1b[31m"); }));
  ASSERT_TRUE(FramesUntil([&] { return log.Contains("forged line\\x1b[31m did not load"); }));
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  }
}

TEST_F(ThumbnailTest, AlignPicksTheCornerAndScaleTheSide) {
  struct Case {
    const char* align;
    engine::Vec2 point;
  };
  // The button is made with the rectangle's own anchors; an unknown corner name leaves them so.
  engine::Vec2 unchanged = engine::RectTransform().anchorMin();
  const std::vector<Case> cases = {{"topleft", {0, 1}},     {"topright", {1, 1}},   {"bottomleft", {0, 0}},
                                   {"bottomright", {1, 0}}, {"TopLeft", unchanged}, {"centre", unchanged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    TearDown();
    SetUp();
    ServeSite();
    server.Serve(XML_PATH, "<LOAD>" + Img(1, "0.3", c.align, "rocket") + "</LOAD>", "application/xml");
    StartGame();
    ASSERT_TRUE(Placed());
    auto& rect = *engine::RectTransform::Of(&Button()->GetTransform());
    EXPECT_EQ(rect.anchorMin(), c.point);
    EXPECT_EQ(rect.anchorMax(), c.point);
    if (c.point != unchanged) {
      EXPECT_EQ(rect.pivot(), c.point);
    }
    EXPECT_EQ(rect.anchoredPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(rect.sizeDelta().x, 0.3f * 360);  // a fraction of the screen's height
    EXPECT_FLOAT_EQ(rect.sizeDelta().y, 0.3f * 360);
  }
}

TEST_F(ThumbnailTest, RedirectsKeepThePageGoBackOrLeaveTheGameOnlyThroughTheGate) {
  ServeSite();
  StartGame();
  ASSERT_TRUE(Placed());
  std::string page = Thumb().WebviewPageUrl();
  const std::string store = "https://promo.play.example.com/store?id=promo.rocket";

  // The web view asks about its own promotion page: it may load it.
  EXPECT_EQ(Thumb().RedirectURL(page), page);
  EXPECT_FALSE(Thumb().moreAppsClose);

  // The page loading out of sight asks to go elsewhere: nothing opens, nothing asks a grown-up.
  EXPECT_EQ(Thumb().RedirectURL(store), std::nullopt);
  Frames(5);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Gate(), nullptr);
  EXPECT_EQ(Index(), 0);
  EXPECT_FALSE(Thumb().moreAppsClose);
  EXPECT_TRUE(log.Contains("the page loading out of sight asked for " + store + ", which is not opened"));

  // On the screen, an address with "back" in it closes the web view and opens nothing.
  OpenPage();
  EXPECT_EQ(Thumb().RedirectURL(server.Url("/pages/back")), std::nullopt);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(Index(), 1);
  EXPECT_TRUE(Thumb().moreAppsClose);
  Frames(1);
  EXPECT_FALSE(Thumb().moreAppsClose);  // handed over as one event on the frame loop

  // Any other address closes the page, asks the gate again, and leaves the game without the feed
  // host's prefix once the gate is solved; the rotation moves on at once.
  ASSERT_TRUE(Placed());
  OpenPage();
  EXPECT_EQ(Thumb().RedirectURL(store), std::nullopt);
  EXPECT_TRUE(Thumb().moreAppsClose);
  EXPECT_EQ(Index(), 3);
  EXPECT_EQ(Thumb().targetUrl, "https://play.example.com/store?id=rocket");
  Frames(5);
  EXPECT_TRUE(opened.empty());
  SolveGate();
  ASSERT_TRUE(FramesUntil([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.example.com/store?id=rocket"});

  // A gate given up opens nothing.
  ASSERT_TRUE(Placed());
  OpenPage();
  Thumb().RedirectURL(store);
  ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty(); }));
  Gate()->OnClose();
  ASSERT_TRUE(FramesUntil([] { return !Gate(); }));
  Frames(10);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(ThumbnailTest, FailingAnswersLeaveTheGameAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ThumbnailTest&)> arrange;
    bool placed;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"version text unavailable, feed cached",
       [](ThumbnailTest& t) {
         engine::PersistentData::CreateDirectory(Cache(t.root, "/XmlForThumbs"));
         engine::PersistentData::WriteAllText(Cache(t.root, "/XmlForThumbs/moreApps.xml"), t.Feed());
         t.server.Serve(VERSION_PATH, "gone", "text/plain", 404);
       },
       true, "Error"},
      {"feed missing and not cached", [](ThumbnailTest& t) { t.server.Serve(XML_PATH, "gone", "text/plain", 404); },
       false, "Error"},
      {"an entry without Align",
       [](ThumbnailTest& t) {
         std::string broken = "<Img priority=\"1\" scale=\"0.2\" Imagelink=\"" +
                              t.server.Url("/pictures/thumb_boat.png") + "\" ImageClicklink=\"" + t.PageUrl("boat") +
                              "\"/>";
         t.server.Serve(XML_PATH, t.Feed(t.Img(3, "0.25", "topleft", "rocket") + broken), "application/xml");
       },
       false, "thumbnail entry 2 of the feed is not usable"},
      {"a priority that is not a number",
       [](ThumbnailTest& t) {
         std::string img = t.Img(3, "0.25", "topleft", "rocket");
         img.replace(img.find("\"3\""), 3, "\"three\"");
         t.server.Serve(XML_PATH, t.Feed(img), "application/xml");
       },
       false, "thumbnail entry 1 of the feed is not usable"},
      {"a cached feed that does not parse",
       [](ThumbnailTest& t) {
         engine::PersistentData::CreateDirectory(Cache(t.root, "/XmlForThumbs"));
         engine::PersistentData::WriteAllText(Cache(t.root, "/XmlForThumbs/moreApps.xml"), "<LOAD><Img priority=");
         engine::Preferences::SetString("version", "1.0");
       },
       true, "the cached feed cannot be read"},
      {"a feed redirected to plain http",
       [](ThumbnailTest& t) {
         t.plain.Serve(XML_PATH, t.Feed(), "application/xml");
         std::string target = t.plain.Url(XML_PATH);
         t.server.Route(XML_PATH, [target](auto&, httplib::Response& r) { r.set_redirect(target); });
       },
       false, "Redirect refused"},
      {"a picture that does not decode",
       [](ThumbnailTest& t) {
         t.server.Serve("/pictures/thumb_rocket.png", "<html>not a picture</html>", "image/png");
         t.server.Serve(XML_PATH, t.Feed(t.Img(1, "0.25", "topleft", "rocket")), "application/xml");
       },
       false, "error = Cannot decode image"},
      // Answers beyond a sane size are refused with their cause, and none costs a long frame.
      {"a version text of 7 MB",
       [](ThumbnailTest& t) { t.server.Serve(VERSION_PATH, std::string(7 * 1024 * 1024, '9')); }, true,
       "Error: the version text did not come: Body larger than 256 bytes"},
      {"a feed of a megabyte",
       [](ThumbnailTest& t) {
         std::string many;
         while (many.size() < 1024 * 1024) many += t.Img(1, "0.25", "topleft", "rocket");
         t.server.Serve(XML_PATH, t.Feed(many), "application/xml");
       },
       false, "Error: the feed did not come: Body larger than 524288 bytes"},
      {"a cached feed of a megabyte",
       [](ThumbnailTest& t) {
         engine::PersistentData::CreateDirectory(Cache(t.root, "/XmlForThumbs"));
         engine::PersistentData::WriteAllText(Cache(t.root, "/XmlForThumbs/moreApps.xml"),
                                              t.Feed() + std::string(1024 * 1024, ' '));
         engine::Preferences::SetString("version", "1.0");
       },
       true, "the cached feed cannot be read"},
      {"a picture 4096 pixels square",
       [](ThumbnailTest& t) {
         engine::Image big;
         big.width = big.height = 4096;
         big.rgba.assign(size_t{4096} * 4096 * 4, 200);
         auto png = engine::ImageCodec::EncodePng(big);
         t.server.Serve("/pictures/thumb_rocket.png", std::string(png->begin(), png->end()), "image/png");
         t.server.Serve(XML_PATH, t.Feed(t.Img(1, "0.25", "topleft", "rocket")), "application/xml");
       },
       false, "error = Picture of 4096x4096 is larger than 1024 on a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ServeSite();
    c.arrange(*this);
    size_t before = log.Count(c.logged);  // the log runs on through every case
    StartGame();
    ASSERT_TRUE(FramesUntil([] { return Thumb().readyToDisplay; }));
    ASSERT_TRUE(FramesUntil([&] { return log.Count(c.logged) > before; })) << c.logged;
    if (c.placed) {
      ASSERT_TRUE(Placed());
    } else {
      FramesUntil([] { return false; }, 30);  // time for anything that must not follow
    }
    bool visible = Button() && Thumb().moreAppButtonImage->IsEnabled();
    EXPECT_EQ(visible, c.placed);
    if (Button() && !visible) {
      // Made, but without a picture: invisible and inert.
      EXPECT_EQ(Thumb().moreAppButtonComp->onClick.ListenerCount(), 0u);
    }
    if (std::string(c.name) == "a cached feed that does not parse") {
      // Dropped and fetched again, though the version text is the same.
      EXPECT_EQ(ReadFile(Cache(root, "/XmlForThumbs/moreApps.xml")), Feed());
      EXPECT_TRUE(log.Contains("it is dropped and fetched again"));
    }
    if (std::string(c.name) == "a feed redirected to plain http") {
      EXPECT_FALSE(engine::PersistentData::FileExists(Cache(root, "/XmlForThumbs/moreApps.xml")));
    }
    EXPECT_TRUE(game::SceneBuilder::CurrentSceneDelegate());  // the home scene plays on
    EXPECT_LT(engine::Preferences::GetString("version", "").size(), 300u);  // a version text is never kept whole
    EXPECT_LT(slowestFrame, FRAME_BOUND);
  }
}

TEST_F(ThumbnailTest, AStalledOrEndlessServerNeverHoldsAFrame) {
  enum class Fault { StalledVersion, EndlessFeed };
  for (Fault fault : {Fault::StalledVersion, Fault::EndlessFeed}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TearDown();
    SetUp();
    auto& settings = runtime->System<engine::WebRequestSystem>().settings;
    settings.totalTimeoutSeconds = 0.5f;
    settings.maxBodyBytes = 256 * 1024;
    ServeSite();
    if (fault == Fault::StalledVersion) {
      server.Route(VERSION_PATH, [this](auto&, httplib::Response& r) {
        server.Stall(5s);
        r.set_content("1.0", "text/plain");
      });
    } else {
      server.Route(XML_PATH, [this](auto&, httplib::Response& r) {
        r.set_chunked_content_provider("application/xml", [this](size_t, httplib::DataSink& sink) {
          std::string chunk = "<LOAD>" + std::string(16 * 1024, ' ');
          std::this_thread::sleep_for(1ms);
          return !server.Stopping() && sink.write(chunk.data(), chunk.size());
        });
      });
    }
    size_t errors = log.Count("Error");
    StartGame();
    auto slowest = std::chrono::steady_clock::duration::zero();
    auto started = std::chrono::steady_clock::now();
    while (!Thumb().readyToDisplay && std::chrono::steady_clock::now() - started < 10s) {
      auto t0 = std::chrono::steady_clock::now();
      runtime->Step();
      slowest = std::max(slowest, std::chrono::steady_clock::now() - t0);
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(Thumb().readyToDisplay) << "the start-up download never ended";
    EXPECT_GT(log.Count("Error"), errors);
    // A frame that waited on the server would last the whole half-second time-out. The game's own
    // bound is 33 ms (a quiet machine measures a few); this one leaves room for a busy machine.
    EXPECT_LT(slowest, 250ms);
    std::cout << "slowest frame while the server misbehaved: "
              << std::chrono::duration_cast<std::chrono::microseconds>(slowest).count() << " us\n";
  }
}

}  // namespace
}  // namespace plugin_test
