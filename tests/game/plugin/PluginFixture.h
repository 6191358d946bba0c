// A headless run of the home scene with the cross-promotion plugin pointed at an https feed server of
// the test's own on 127.0.0.1: a fresh data folder and preferences store, the consent already given,
// short request time-outs and an address opener that only records.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ScreenLocation.h"
#include "game/core/GameManager.h"
#include "game/core/SceneBuilder.h"
#include "game/plugin/PluginManager.h"
#include "game/plugin/VorliPluginConfig.h"
#include "game/plugin/webview/NativePluginManager.h"
#include "game/plugin/webview/WebViewUI.h"
#include "game/screens/ParentalGateScreen.h"
#include "game/screens/PrivacyPolicyScreen.h"
#include "tests/support/EngineFixture.h"
#include "tools/feedserver/FeedServer.h"

namespace plugin_test {

// The PEM file of the tests' https servers (PluginTestSetup.cpp).
const std::string& CertificateFile();

using game::VorliPlugin::MoreAppsThumb;
using game::VorliPlugin::PluginManager;
using game::VorliPlugin::VorliPluginConfig;

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PluginTest : public testing_support::EngineTest {
 public:
  static constexpr const char* VERSION_PATH = "/versionInfo/NuboCarGames_Android.txt";
  static constexpr const char* XML_PATH = "/xmlForThumbs/NuboCarGames_Android.xml";
  static constexpr const char* VIDEO_PATH = "/VideoMoreapps/xmlForVideos/NuboCarGamesVideo_Android.xml";

  void SetUp() override {
    EngineTest::SetUp();
    slowestFrame = {};
    std::string pattern = (std::filesystem::temp_directory_path() / "dd-plugin-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    engine::PersistentData::SetPath(root);
    engine::Preferences::Open(root);
    engine::ContentRoot::SetPath(DD_SOURCE_DIR "/content");
    ResetStatics();
    VorliPluginConfig::SetFeedServer(server.Url(""));
    VorliPluginConfig::SetHostPrefix("promo.");
    auto& settings = runtime->System<engine::WebRequestSystem>().settings;
    settings.trustedCertificateFile = CertificateFile();
    settings.connectTimeoutSeconds = 2;
    settings.totalTimeoutSeconds = 2;
    engine::UrlOpener::SetOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    engine::AssetStore::Get();
  }
  void TearDown() override {
    engine::UrlOpener::SetOpener({});
    EngineTest::TearDown();
    ResetStatics();
    engine::PersistentData::SetPath("");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  static void ResetStatics() {
    engine::Input::Reset();
    game::SceneBuilder::ResetForNewRun();
    game::ParentalGateScreen::ResetForNewRun();
    game::PrivacyPolicyScreen::ResetForNewRun();
    VorliPluginConfig::ResetForNewRun();
    game::VorliPlugin::NativePluginManager::ResetForNewRun();
  }

  // The site a feed server of the maker holds: a version, a feed with entries of priorities 3 and 1
  // and four strip icons, the pictures and promotion pages. Tests change single answers afterwards.
  void ServeSite(const std::string& version = "1.0") {
    server.Serve(VERSION_PATH, version);
    server.Serve(XML_PATH, Feed(), "application/xml");
    for (const char* name : {"thumb_rocket", "thumb_boat"})
      server.Serve(std::string("/pictures/") + name + ".png", Site("pictures/" + std::string(name) + ".png"),
                   "image/png");
    for (const char* name : {"icon_rocket", "icon_boat", "icon_train", "icon_plane"})
      server.Serve(std::string("/icons/") + name + ".png", Site("icons/" + std::string(name) + ".png"), "image/png");
    for (const char* name : {"rocket", "boat"})
      server.Serve(std::string("/pages/") + name + ".html", Page(name), "text/html");
  }
  std::string Feed(const std::string& images = "") const {
    std::string img = images.empty() ? Img(3, "0.25", "topleft", "rocket") + Img(1, "0.25", "topleft", "boat") : images;
    std::string icons;
    for (const char* name : {"rocket", "boat", "train", "plane"})
      icons += "<Bottom Imagelink=\"" + server.Url("/icons/icon_" + std::string(name) + ".png") +
               "\" ImageClicklink=\"https://promo.play.example.com/store?id=" + name + "\"/>";
    return "<LOAD>" + img + "<Icon>" + icons + "</Icon></LOAD>";
  }
  std::string Img(int priority, const std::string& scale, const std::string& align, const std::string& app) const {
    return "<Img priority=\"" + std::to_string(priority) + "\" scale=\"" + scale + "\" Align=\"" + align +
           "\" Imagelink=\"" + server.Url("/pictures/thumb_" + app + ".png") + "\" ImageClicklink=\"" + PageUrl(app) +
           "\"/>";
  }
  std::string PageUrl(const std::string& app) const { return server.Url("/pages/" + app + ".html"); }
  std::string Page(const std::string& app) const {
    return "<html><head><title>" + app + "</title></head><body><img src=\"../pictures/thumb_" + app +
           ".png\"><a href=\"https://promo.play.example.com/store?id=" + app + "\">Get " + app + "</a><a href=\"" +
           server.Url("/pages/back") + "\">Back</a></body></html>";
  }
  static std::string Site(const std::string& file) { return ReadFile(DD_SOURCE_DIR "/tools/feedserver/site/" + file); }

  // The home scene as a grown-up has seen it before: the consent was given on an earlier run.
  void StartGame(const std::string& scene = "HomeScene") {
    engine::Preferences::SetInt(game::PrivacyPolicyScreen::POLICY_STATUS, 1);
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene(scene));
    ASSERT_TRUE(FramesUntil([] { return PluginManager::Instance() && game::GameManager::Instance(); }));
    slowestFrame = {};  // the frames that loaded the scene do not count
  }
  static MoreAppsThumb& Thumb() { return *PluginManager::Instance()->MoreAppsThumb; }
  static engine::SceneObject* Button() { return Thumb().moreAppButton.Get(); }

  // Steps frames until done holds, giving the request worker and the JVM real time between frames;
  // slowestFrame keeps the longest of them.
  bool FramesUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      auto start = std::chrono::steady_clock::now();
      runtime->Step();
      slowestFrame = std::max(slowestFrame, std::chrono::steady_clock::now() - start);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Placed() {
    return FramesUntil([] { return Button() && Thumb().moreAppButtonImage->IsEnabled(); });
  }

  // A tap of the primary pointer at an object's place on the screen, through the platform's input.
  void Tap(const engine::SceneObject& object) {
    auto at = engine::ScreenLocation::Of(object);
    ASSERT_TRUE(at) << object.name << " is not on the screen";
    engine::Input::Push({engine::InputEvent::Kind::MouseDown, engine::Key::Unknown, *at, 0, 0, 1.0f});
    runtime->Step();
    engine::Input::Push({engine::InputEvent::Kind::MouseUp, engine::Key::Unknown, *at, 0, 0, 1.0f});
    runtime->Step();
  }
  // Waits for the parental gate and types its answer.
  void SolveGate() {
    ASSERT_TRUE(FramesUntil([] { return Gate() && !Gate()->Answer().empty() && !Gate()->IsChecking(); }));
    for (char c : Gate()->Answer()) Gate()->ButtonPressed(std::string(1, c));
    ASSERT_TRUE(FramesUntil([] { return !Gate(); }));
  }
  static game::ParentalGateScreen* Gate() { return game::ParentalGateScreen::Current(); }

  // The in-game web panel on the plugin's root, where the Java plugin shows its pages.
  static game::VorliPlugin::WebViewUI& Panel() {
    return *PluginManager::Instance()->GetComponent<game::VorliPlugin::WebViewUI>();
  }
  // The grown-up's way in: a tap on the thumbnail, the gate, and the page shown in the web panel.
  void OpenPage() {
    Tap(*Button());
    SolveGate();
    std::string page = Thumb().WebviewPageUrl();
    ASSERT_TRUE(FramesUntil([&] { return Panel().ShownUrl() == page && Panel().webPanel->ActiveSelf(); }));
  }
  // The web panel's button for the page's link with that text.
  static engine::SceneObject* Link(const std::string& text) {
    const auto& links = Panel().ShownLinks();
    for (size_t i = 0; i < links.size(); ++i)
      if (links[i].text == text) return Panel().webPanel->Find("Page/Link_" + std::to_string(i));
    return nullptr;
  }

  // A frame that built a table of a hundred million slots lasted seconds; the game's own bound is 33 ms,
  // this one leaves room for a busy machine, where the preferences' flush to disk alone can take
  // hundreds of milliseconds.
  static constexpr std::chrono::milliseconds FRAME_BOUND{1000};
  std::chrono::steady_clock::duration slowestFrame{};
  tools::FeedServer server{tools::FeedServer::Scheme::Https};
  std::vector<std::string> opened;
  std::string root;
};

}  // namespace plugin_test
