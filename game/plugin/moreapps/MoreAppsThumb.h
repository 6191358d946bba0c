// The more-apps thumbnail: fetches the maker's feed (kept on the device until its version text
// changes), shows one promoted app at a time as a square button in a corner, chosen by a weighted
// rotation that carries on across runs, and opens the app's page in the web view once a grown-up has
// passed the parental gate. The same feed fills the bottom strip of app icons.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/net/XmlDocument.h"
#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "game/plugin/moreapps/XmlContent.h"
#include "game/plugin/moreapps/XmlContentBottom.h"

namespace game::VorliPlugin {

class MoreAppsThumb : public std::enable_shared_from_this<MoreAppsThumb> {
 public:
  static inline const std::string MORE_APPS_FOLDER = "/MoreApps";
  static inline const std::string XML_FOLDER = "/XmlForThumbs";
  static inline const std::string XML_FILE = "moreApps.xml";
  static inline const std::string THUMBS_FOLDER = "/Thumbs";
  static inline const std::string VERSION_KEY = "version";
  static inline const std::string INDEX_KEY = "index";
  static inline const std::string DEFAULT_VERSION = "0.0";
  static inline const std::string BUTTON_NAME = "MoreApps";
  static inline const std::string STRIP_NAME = "Background";
  static inline const std::string STRIP_ICON_PREFIX = "MoreAppsBottom_";
  static inline const std::string STRIP_SPRITE = "plugin/art/panel_moreApps.png";
  static constexpr int STRIP_SCENE_INDEX = 1;
  // Bounds of the feed's numbers: a weight past MAX_PRIORITY is taken as it (each entry fills at most
  // that many slots of the rotation), a thumbnail's side stays between these fractions of the
  // screen's height.
  static constexpr int32_t MAX_PRIORITY = 100;
  static constexpr float MIN_SCALE = 0.05f;
  static constexpr float MAX_SCALE = 0.5f;
  // The strip shows three; a feed's list beyond this is not read.
  static constexpr size_t MAX_ICONS = 100;
  // How long after the gate the page may take to come before it is dropped.
  static inline float pageWaitSeconds = 5;

  // The construction: makes the cache folder and starts the start-up download on the plugin's root.
  static std::shared_ptr<MoreAppsThumb> Create();

  void DisplayMoreAppsThumb(engine::Canvas* tempCanvas, int sceneBuildIndex);
  // The thumbnail's tap: the parental gate first, then OpenWebView.
  void OnThumbnailTapped();
  void OpenWebView();
  // The web view's decision for an address it is about to load; any thread. Only the page itself is
  // loaded; any other address closes the web view, and one that leaves the game is opened outside
  // only from a page on the screen, and only through the parental gate.
  std::optional<std::string> RedirectURL(const std::string& url);
  // The address a page's link opens outside: url without any occurrence of the feed host's prefix.
  static std::string OutsideAddress(const std::string& url, const std::string& hostPrefix);
  void CloseWebView();
  // Whether the page that has come may go on the screen (the web panel asks): only while the scene
  // that asked for it is current and, until it first shows, within pageWaitSeconds of the gate.
  bool MayShowPage();
  // The web view could not load its page (the web panel reports it): the thumbnail comes back and
  // its next tap tries again.
  void PageFailed(const std::string& url, const std::string& cause);
  // Once a frame (PluginManager): a page asked for is dropped when it has not come in time or its
  // scene has gone.
  void WatchPage();
  bool IsPageShown() const { return _pageShown; }
  void WebViewClosed(bool status);
  const XmlContent* GetXmlContent();
  // The thumbnail entries of a feed, their numbers bounded (each clamp logged), and the sum of their
  // priorities; none when an entry is unusable.
  static int32_t ReadEntries(const engine::XmlDocument& doc, std::vector<XmlContent>& entries);
  // The rotation table: each entry's priority in as many slots as it says, shuffled.
  static std::vector<int32_t> RotationOf(const std::vector<XmlContent>& entries);
  static bool IsFilePresent(const std::string& fileToSearch, const std::string& directory);

  void DisplayMoreAppsThumbBottom(engine::Canvas* tempCanvas);
  // A strip icon's tap: the parental gate, then the store link.
  void MoreAppsBottomClicked(const std::string& url);
  std::array<int, 3> GetIconArray() const;

  std::string WebviewPageUrl() const;

  std::string localMoreAppsPath;
  engine::XmlDocument xmlDoc;
  std::vector<XmlContent> xmlContents;
  std::vector<XmlContentBottom> xmlContentBottoms;
  int32_t totalDisplay = 0;
  std::vector<int32_t> priorities;
  bool versionIncreased = false;
  bool xmlReady = false;
  bool readyToDisplay = false;
  int32_t buildIndex = 0;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::SceneObject> moreAppButton;
  engine::Ref<engine::Button> moreAppButtonComp;
  engine::Ref<engine::UIImage> moreAppButtonImage;
  std::shared_ptr<engine::Sprite> buttonThumbSprite;
  std::string targetUrl;
  // Set from any thread when the web view has closed; PluginManager clears it on the frame loop.
  std::atomic<bool> moreAppsClose{false};
  engine::Event<> moreAppsButtonClickedHandler;

 private:
  MoreAppsThumb() = default;
  engine::Routine StartUp(std::shared_ptr<MoreAppsThumb> self);
  engine::Routine CheckVersion(std::shared_ptr<MoreAppsThumb> self);
  engine::Routine DownloadXml(std::shared_ptr<MoreAppsThumb> self);
  void ParseXml();
  void BuildRotation();
  engine::Routine PlaceThumb(std::shared_ptr<MoreAppsThumb> self);
  engine::Routine DownloadThumb(std::shared_ptr<MoreAppsThumb> self, std::string url);
  void LayoutThumb();
  engine::Canvas* ChooseCanvas(engine::Canvas* tempCanvas);
  engine::Routine PlaceStrip(std::shared_ptr<MoreAppsThumb> self);
  engine::Routine DownloadIcons(std::shared_ptr<MoreAppsThumb> self);
  std::string ThumbsFolder() const { return localMoreAppsPath + THUMBS_FOLDER; }
  // Whether requests may be sent: a feed server is set and the network is reachable.
  static bool MaySend();

  mutable std::mutex _pageMutex;  // webviewPageUrl is read by the web view's own threads
  std::string webviewPageUrl;
  bool _gateOpen = false;
  // The page asked for on the screen (from the gate until the web view closes), when, in which scene,
  // and whether it has come.
  bool _pageShown = false;
  bool _pageOnScreen = false;
  std::chrono::steady_clock::time_point _shownAt;
  int _shownScene = -1;
};

}  // namespace game::VorliPlugin
