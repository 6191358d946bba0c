/*
 * Loads a feed of promoted apps, shows one as a tappable picture and three as a strip, and steers
 * the web view behind the picture. Create starts a routine that checks the version text, empties
 * the cache on a change and loads the feed; the placing routines wait on the flags it sets. A tap
 * passes the gate to OpenWebView, after which MayShowPage, WatchPage and RedirectURL decide how
 * long the page lives and CloseWebView ends it. The stored index picks a slot of the shuffled
 * table and moves on in OpenWebView. Routines hold the object by shared pointer, so it outlives
 * their waits.
 */
#include "game/plugin/moreapps/MoreAppsThumb.h"

#include <algorithm>
#include <chrono>
#include <unordered_set>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/java/JavaVm.h"
#include "engine/net/Network.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/plugin/PluginDownload.h"
#include "game/plugin/PluginManager.h"
#include "game/plugin/VorliPluginConfig.h"
#include "game/plugin/webview/NativePluginManager.h"
#include "game/plugin/webview/WebViewCallback.h"
#include "game/screens/OutsideLink.h"
#include "game/screens/ParentalGateScreen.h"

namespace game::VorliPlugin {
namespace {

using engine::Log;
using engine::PersistentData;
using engine::Preferences;
using engine::Vec2;

std::string TrueFalse(bool value) { return value ? "True" : "False"; }

// The page comes over the network, so its wait is measured on the wall clock, not in frames.
float SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

int ActiveSceneIndex() { return engine::SceneManager::Get().ActiveScene().BuildIndex(); }

engine::Vec2 ScreenSize() { return engine::Runtime::Get().GetPlatform().ScreenSize(); }

// A sprite over the whole picture, its pivot at the lower-left corner.
std::shared_ptr<engine::Sprite> WholeSprite(const std::shared_ptr<engine::Texture2D>& texture) {
  // No texture gives no sprite, which DownloadThumb takes as a reason to keep what it had.
  if (!texture) return nullptr;
  engine::Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
  return engine::Sprite::Create(texture, whole, {0, 0});
}

// A cache file name taken from an address must stay a plain name inside the cache folder.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('\\') == std::string::npos;
}

// The cached feed, read only up to the size a feed may have.
engine::XmlDocument LoadFeed(const std::string& file) {
  PersistentData::ReadFailure why = PersistentData::ReadFailure::None;
  auto bytes = PersistentData::ReadAllBytes(file, PluginDownload::MAX_FEED_BYTES, &why);
  // A failed read is turned into a parse of no text, so callers have one thing to test, the
  // document itself, and no separate file error to handle.
  if (!bytes) return engine::XmlDocument::Parse(std::string());
  return engine::XmlDocument::Parse(std::string(bytes->begin(), bytes->end()));
}

// With anchors and pivot on one point, that point of the rectangle sits on the same point of its
// parent. For {1, 0} and an anchored position of zero the lower-right corners meet, whatever the
// size.
void SetAnchorsAndPivot(engine::RectTransform& rect, Vec2 point) {
  rect.SetAnchorMin(point);
  rect.SetAnchorMax(point);
  rect.SetPivot(point);
}

}  // namespace

std::shared_ptr<MoreAppsThumb> MoreAppsThumb::Create() {
  // The constructor is private, which std::make_shared cannot reach, hence the plain new. The
  // object must be owned by a shared_ptr from the start, because later calls use shared_from_this
  // and weak_from_this.
  std::shared_ptr<MoreAppsThumb> thumb(new MoreAppsThumb());
  thumb->localMoreAppsPath = PersistentData::Path() + MORE_APPS_FOLDER;
  if (!PersistentData::DirectoryExists(thumb->localMoreAppsPath))
    PersistentData::CreateDirectory(thumb->localMoreAppsPath);
  // The routine gets its own shared pointer. Without a PluginManager no start-up runs, and
  // readyToDisplay stays false.
  if (PluginManager* plugin = PluginManager::Instance()) plugin->StartRoutine(thumb->StartUp(thumb));
  return thumb;
}

bool MoreAppsThumb::MaySend() { return !VorliPluginConfig::FeedServer().empty() && engine::Network::IsReachable(); }

// ---- start-up: version check, cache purge, feed -------------------------------------------------

engine::Routine MoreAppsThumb::StartUp(std::shared_ptr<MoreAppsThumb> self) {
  if (VorliPluginConfig::FeedServer().empty()) {
    Log::Line("More apps: no feed server is set, so no feed is requested");
    // Set although there is no feed, so that waiting PlaceThumb routines wake, find no entry and
    // end instead of polling for good.
    readyToDisplay = true;
    co_return;
  }
  // The web view's JVM starts meanwhile, off the frame loop; the thumbnail waits for it.
  engine::JavaVm::StartInBackground({NativePluginManager::PLAYER_CLASS, WebViewCallback::INTERFACE_NAME},
                                    [] { NativePluginManager::PluginInstance().Call("prepare"); });
  co_await CheckVersion(self);
  // The folders under the cache root hold both the feed and the strip icons, so a new version text
  // makes DownloadXml and DownloadIcons fetch everything afresh.
  if (versionIncreased) {
    for (const std::string& folder : PersistentData::ListDirectories(localMoreAppsPath))
      PersistentData::DeleteDirectory(folder);
  }
  co_await DownloadXml(self);
  // Reached whether or not the feed came. It says that start-up is over, while xmlReady says that
  // a feed was obtained.
  readyToDisplay = true;
}

// Leaves versionIncreased false on any failure, so an unreachable network or a failed request
// keeps the cached feed in use.
engine::Routine MoreAppsThumb::CheckVersion([[maybe_unused]] std::shared_ptr<MoreAppsThumb> self) {
  if (!MaySend()) {
    Log::Line("Error: the version text is not asked for, the network is unreachable");
    co_return;
  }
  auto request = PluginDownload::Get(VorliPluginConfig::VERSION_URL(), engine::WebRequest::Kind::Data,
                                     PluginDownload::MAX_VERSION_BYTES);
  co_await request;
  if (!request->Succeeded()) {
    Log::Write("Error: the version text did not come: ", Log::Outside(request->Error()));
    co_return;
  }
  const std::string& text = request->Text();
  std::string current = Preferences::GetString(VERSION_KEY, DEFAULT_VERSION);
  Log::Write("versionInfo = ", Log::Outside(text), " currentVersion = ", Log::Outside(current));
  // The texts are compared for equality, not by order: with "1.2" stored, a received "1.1" empties
  // the cache just as "1.3" does. On a first run the stored side is DEFAULT_VERSION.
  if (text == current) co_return;
  Log::Line("version not matched - download xml");
  Preferences::SetString(VERSION_KEY, text);
  Preferences::Save();
  versionIncreased = true;
}

// Prefers the cached copy and asks the network only when that copy is missing or unreadable. Both
// early returns leave xmlReady false, so PlaceStrip goes on waiting for as long as its canvas
// lives.
engine::Routine MoreAppsThumb::DownloadXml([[maybe_unused]] std::shared_ptr<MoreAppsThumb> self) {
  std::string folder = localMoreAppsPath + XML_FOLDER;
  std::string file = folder + "/" + XML_FILE;
  // This call also creates the folder when it is absent, as after a purge, so the later write has
  // a place to go.
  if (IsFilePresent(XML_FILE, folder)) {
    xmlDoc = LoadFeed(file);
    if (!xmlDoc) {
      // A copy spoilt on the device would otherwise stand until the version text changes.
      Log::Write("More apps: the cached feed cannot be read (", Log::Outside(xmlDoc.Error()),
                 "); it is dropped and fetched again");
      PersistentData::DeleteFile(file);
    }
  }
  if (!xmlDoc) {
    if (!MaySend()) {
      Log::Line("Error: the feed is not asked for, the network is unreachable");
      co_return;
    }
    auto request = PluginDownload::Get(VorliPluginConfig::XML_URL(), engine::WebRequest::Kind::Data,
                                       PluginDownload::MAX_FEED_BYTES);
    co_await request;
    if (!request->Succeeded()) {
      Log::Write("Error: the feed did not come: ", Log::Outside(request->Error()));
      co_return;
    }
    PersistentData::WriteAllBytes(file, request->Bytes());
    // The new feed is read back from the file rather than from the request, so a first run and a
    // cached run take the same path through LoadFeed and its size limit.
    if (IsFilePresent(XML_FILE, folder)) xmlDoc = LoadFeed(file);
  }
  // Set even if the text does not parse: the strip's wait then ends, DownloadIcons selects no
  // nodes and no strip is made.
  xmlReady = true;
  ParseXml();
}

void MoreAppsThumb::ParseXml() {
  if (!xmlDoc)
    Log::Write("More apps: the feed cannot be read (", Log::Outside(xmlDoc.Error()), "), no thumbnail this run");
  // An unreadable document selects no entries, so the total becomes 0 and the table empty, and
  // GetXmlContent returns null.
  totalDisplay = ReadEntries(xmlDoc, xmlContents);
  BuildRotation();
}

// Replaces the contents of entries and returns the sum of their bounded priorities. That sum must
// match the length of the table RotationOf builds, since GetXmlContent wraps the index by the one
// and reads the other.
int32_t MoreAppsThumb::ReadEntries(const engine::XmlDocument& doc, std::vector<XmlContent>& entries) {
  entries.clear();
  int32_t total = 0;
  int n = 0;
  for (const pugi::xpath_node& node : doc.Select("LOAD/Img")) {
    ++n;
    std::string error;
    auto entry = XmlContent::FromNode(node.node(), &error);
    if (!entry) {
      // One unreadable entry spoils the rotation: nothing is shown rather than a wrong weighting.
      Log::Write("More apps: thumbnail entry ", n, " of the feed is not usable, ", error, "; no thumbnail this run");
      entries.clear();
      return 0;
    }
    // A priority of 250 becomes 100, and one of -4 becomes 0, which gives the entry no slot at
    // all. The lower bound matters because RotationOf converts the number to size_t, where a
    // negative one would ask for an enormous table.
    int32_t priority = std::clamp(entry->priority, 0, MAX_PRIORITY);
    if (priority != entry->priority)
      Log::Write("More apps: thumbnail entry ", n, " has priority ", entry->priority, ", taken as ", priority);
    float scale = std::clamp(entry->scale, MIN_SCALE, MAX_SCALE);
    if (scale != entry->scale)
      Log::Write("More apps: thumbnail entry ", n, " has scale ", entry->scale, ", taken as ", scale);
    // The bounded values go back into the entry, so the table and the layout work with the same
    // numbers that were summed here.
    entry->priority = priority;
    entry->scale = scale;
    total = engine::Mathf::SaturatingAdd(total, priority);
    entries.push_back(std::move(*entry));
  }
  return total;
}

// Priorities 3 and 1 give the table 3, 3, 3, 1 before the shuffle, so over one pass of four page
// openings the first entry is due three times and the second once.
std::vector<int32_t> MoreAppsThumb::RotationOf(const std::vector<XmlContent>& entries) {
  std::vector<int32_t> table;
  for (const XmlContent& entry : entries)
    table.insert(table.end(), static_cast<size_t>(entry.priority), entry.priority);
  int last = static_cast<int>(table.size());
  // A forward shuffle: slot j swaps with a slot from j to the end, itself included, so slots
  // already settled are not touched again. The table is reshuffled on each run, while the index
  // into it is kept.
  for (int j = 0; j < last; ++j) std::swap(table[j], table[engine::Random::Range(j, last)]);
  return table;
}

void MoreAppsThumb::BuildRotation() { priorities = RotationOf(xmlContents); }

// Finds the entry whose turn it is and does not advance the turn, so PlaceThumb and LayoutThumb
// can both call it and get the same one. The pointer leads into xmlContents and must not be kept
// past a change to that list.
const XmlContent* MoreAppsThumb::GetXmlContent() {
  int index = Preferences::GetInt(INDEX_KEY, 0);
  if (index < 0)
    Log::Write("More apps: the stored \"", INDEX_KEY, "\" ", index, " is below 0, the rotation starts again");
  // With a total of 4 the usable indexes are 0 to 3; a stored 4 is written back as 0. This is also
  // where an index left over from a longer feed is brought into range.
  if (index >= totalDisplay || index < 0) {
    Preferences::SetInt(INDEX_KEY, 0);
    Preferences::Save();
    index = 0;
  }
  // Still needed after the reset: with no entries the index is 0 and the table has no slot 0.
  if (index < 0 || index >= static_cast<int>(priorities.size())) return nullptr;
  for (const XmlContent& entry : xmlContents)
    if (entry.priority == priorities[index]) return &entry;
  return nullptr;
}

// Compares the last path component exactly. A missing directory is created and reported as not
// holding the file, a side effect that DownloadXml relies on before it writes.
bool MoreAppsThumb::IsFilePresent(const std::string& fileToSearch, const std::string& directory) {
  if (!PersistentData::DirectoryExists(directory)) {
    PersistentData::CreateDirectory(directory);
    return false;
  }
  for (const std::string& path : PersistentData::ListFiles(directory)) {
    size_t slash = path.rfind('/');
    if ((slash == std::string::npos ? path : path.substr(slash + 1)) == fileToSearch) return true;
  }
  return false;
}

// ---- the thumbnail --------------------------------------------------------------------------------

engine::Canvas* MoreAppsThumb::ChooseCanvas(engine::Canvas* tempCanvas) {
  if (tempCanvas) {
    canvas = tempCanvas;
  } else if (!canvas) {
    if (PluginManager* plugin = PluginManager::Instance()) canvas = plugin->GetMoreAppsCanvas();
  }
  engine::Canvas* chosen = canvas.Get();
  if (chosen) chosen->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
  return chosen;
}

void MoreAppsThumb::DisplayMoreAppsThumb(engine::Canvas* tempCanvas, int sceneBuildIndex) {
  ChooseCanvas(tempCanvas);
  // Remembered so that PlaceThumb can tell, after its waits, whether the player is still in the
  // scene that asked, and so that WebViewClosed can ask again for the same scene.
  buildIndex = sceneBuildIndex;
  if (PluginManager* plugin = PluginManager::Instance()) plugin->StartRoutine(PlaceThumb(shared_from_this()));
}

// Waits for start-up, then for the picture, then for the JVM, and only afterwards looks at the
// canvas and scene, since either may have changed in the meantime.
engine::Routine MoreAppsThumb::PlaceThumb(std::shared_ptr<MoreAppsThumb> self) {
  auto ready = [self] {
    Log::Write("readyToDisplay = ", TrueFalse(self->readyToDisplay));
    return self->readyToDisplay;
  };
  co_await engine::Until(ready);
  const XmlContent* entry = GetXmlContent();
  if (!entry) co_return;  // no usable feed: nothing to place
  co_await DownloadThumb(self, entry->buttonDownloadLink);
  co_await engine::Until([] { return engine::JavaVm::IsSettled(); });
  engine::Canvas* target = canvas.Get();
  if (!target || ActiveSceneIndex() != buildIndex) co_return;
  // The button is made once and reused while it exists. When it has gone with its scene the
  // reference is empty, and a new one is built under the current canvas.
  if (!moreAppButton) {
    engine::SceneObject& button = engine::SceneObject::Create(BUTTON_NAME, &target->Owner());
    engine::RectTransform::Ensure(button);
    moreAppButtonImage = &button.AddComponent<engine::UIImage>();
    moreAppButtonComp = &button.AddComponent<engine::Button>();
    moreAppButton = &button;
    if (PluginManager* plugin = PluginManager::Instance())
      plugin->webViewClosed.Add(this, &MoreAppsThumb::WebViewClosed);
  }
  LayoutThumb();
}

// The address is taken by value, so the routine owns its copy while it waits and does not lean on
// the feed entry it came from.
engine::Routine MoreAppsThumb::DownloadThumb([[maybe_unused]] std::shared_ptr<MoreAppsThumb> self, std::string url) {
  auto request = PluginDownload::Get(url, engine::WebRequest::Kind::Image, PluginDownload::MAX_PICTURE_BYTES);
  co_await request;
  if (!request->Succeeded()) {
    Log::Write("error = ", Log::Outside(request->Error()));
    co_return;
  }
  if (auto sprite = WholeSprite(request->Texture())) buttonThumbSprite = sprite;
}

// Runs on every placement, for a new button and a reused one alike, so it sets everything anew. It
// looks the entry up itself instead of taking PlaceThumb's pointer across the waits.
void MoreAppsThumb::LayoutThumb() {
  const XmlContent* entry = GetXmlContent();
  engine::Button* button = moreAppButtonComp.Get();
  engine::UIImage* image = moreAppButtonImage.Get();
  if (!entry || !button || !image) return;
  {
    // The address must be stored before the load starts: RedirectURL compares against it, and with
    // the old value it would refuse the very page being loaded. The lock covers only the store and
    // is released before the web view is called.
    std::lock_guard lock(_pageMutex);
    webviewPageUrl = entry->buttonClickLink;
  }
  if (PluginManager* plugin = PluginManager::Instance(); plugin && plugin->WebView) {
    // The web view may hold this callback for a long time, so it gets a weak pointer; once the
    // object has gone, the answer is no address.
    std::weak_ptr<MoreAppsThumb> weak = weak_from_this();
    plugin->WebView->loadWebView(
        entry->buttonClickLink,
        [weak](const std::string& url) -> std::optional<std::string> {
          auto self = weak.lock();
          return self ? self->RedirectURL(url) : std::nullopt;
        },
        [](const std::string& link) { Log::Write("link = ", Log::Outside(link)); });
  }
  // Without this a reused button would gather one more listener with every placement, and a single
  // tap would call OnThumbnailTapped several times.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(this, &MoreAppsThumb::OnThumbnailTapped);
  image->SetEnabled(true);
  if (buttonThumbSprite) {
    image->sprite = buttonThumbSprite;
  } else {
    // With no picture the button is neither visible nor tappable.
    image->SetEnabled(false);
    button->onClick.RemoveAllListeners();
  }
  // An align value other than these four leaves the anchors and pivot as they were.
  engine::RectTransform& rect = *engine::RectTransform::Of(&moreAppButton->GetTransform());
  if (entry->align == "bottomright") {
    SetAnchorsAndPivot(rect, {1, 0});
  } else if (entry->align == "topright") {
    SetAnchorsAndPivot(rect, {1, 1});
  } else if (entry->align == "bottomleft") {
    SetAnchorsAndPivot(rect, {0, 0});
  } else if (entry->align == "topleft") {
    SetAnchorsAndPivot(rect, {0, 1});
  }
  rect.SetAnchoredPosition({0, 0});
  // The side follows the screen's height only, so the button stays square: scale 0.2 on a height
  // of 1080 gives 216 by 216.
  float side = entry->scale * ScreenSize().y;
  rect.SetSizeDelta({side, side});
}

void MoreAppsThumb::OnThumbnailTapped() {
  PluginManager* plugin = PluginManager::Instance();
  // One gate at a time: further taps are ignored until the gate has answered.
  if (!plugin || _gateOpen) return;
  _gateOpen = true;
  std::weak_ptr<MoreAppsThumb> weak = weak_from_this();
  std::function<void(bool)> solved = [weak](bool success) {
    auto self = weak.lock();
    if (!self) return;
    // Cleared for a wrong answer too, otherwise the thumbnail could not be tapped again after a
    // failed gate.
    self->_gateOpen = false;
    if (success) self->OpenWebView();
  };
  plugin->StartRoutine(ParentalGateScreen::ShowScreen(std::move(solved)));
}

// Called when the gate is passed and again by RedirectURL for a link that leaves the page. Hiding
// the picture and moving the rotation on happen both times, the request to show the page only when
// none is shown.
void MoreAppsThumb::OpenWebView() {
  if (moreAppsButtonClickedHandler.HasListeners()) moreAppsButtonClickedHandler.Invoke();
  if (engine::UIImage* image = moreAppButtonImage.Get()) image->SetEnabled(false);
  // A page already on the screen (a link followed from it) is not asked for again.
  if (!_pageShown) {
    // The flags, time and scene are recorded before the web view is asked, because MayShowPage
    // judges the arriving page by them.
    _pageShown = true;
    _pageOnScreen = false;
    _shownAt = std::chrono::steady_clock::now();
    _shownScene = ActiveSceneIndex();
    if (PluginManager* plugin = PluginManager::Instance(); plugin && plugin->WebView) plugin->WebView->displayWebView();
  }
  // The index is stored at once, so the next placement, in this run or the next, shows the
  // following slot. Going past the end is allowed here, as GetXmlContent wraps it; the saturating
  // sum keeps it from turning negative.
  Preferences::SetInt(INDEX_KEY, engine::Mathf::SaturatingAdd(Preferences::GetInt(INDEX_KEY, 0), 1));
  Preferences::Save();
}

std::string MoreAppsThumb::WebviewPageUrl() const {
  std::lock_guard lock(_pageMutex);
  return webviewPageUrl;
}

std::optional<std::string> MoreAppsThumb::RedirectURL(const std::string& url) {
  {
    std::lock_guard lock(_pageMutex);
    // The page's own address is answered directly on the calling thread, which is why the
    // comparison needs the mutex.
    if (url == webviewPageUrl) return url;
  }
  // An address containing "back" only closes the web view; any other one is also opened outside.
  bool leaves = url.find("back") == std::string::npos;
  // The web view may ask from its own thread; the game's side of the answer runs on the frame loop.
  std::weak_ptr<MoreAppsThumb> weak = weak_from_this();
  // The address is captured by value because the posted call may run after the caller's string has
  // gone.
  auto act = [weak, leaves, url] {
    auto self = weak.lock();
    if (!self) return;
    if (!self->_pageShown) {
      // A page loading in the background, which nobody has seen, asked to go somewhere else.
      Log::Write("More apps: the page loading out of sight asked for ", Log::Outside(url), ", which is not opened");
      return;
    }
    if (leaves) {
      std::string target = OutsideAddress(url, VorliPluginConfig::HostPrefix());
      self->targetUrl = target;
      // The page is already shown here, so this does not ask for it again; it raises the click
      // event, hides the picture and advances the rotation.
      self->OpenWebView();
      // Leaving the game is an action of its own: the gate is asked again, whatever came before.
      OutsideLink::Open(target);
    }
    self->CloseWebView();
  };
  if (engine::MainThread::IsMainThread()) {
    act();
  } else {
    engine::MainThread::Post(act);
  }
  // Returned at once, before a posted action has run: the web view itself never loads an address
  // other than the page's.
  return std::nullopt;
}

std::string MoreAppsThumb::OutsideAddress(const std::string& url, const std::string& hostPrefix) {
  std::string target = url;
  // Searching starts over after each removal, so a prefix formed by joining the remains goes too:
  // with the prefix "ab", "aabbc" becomes "abc" and then "c". An empty prefix must be skipped,
  // since it is found everywhere and the loop would not end.
  if (!hostPrefix.empty())
    for (size_t at; (at = target.find(hostPrefix)) != std::string::npos;) target.erase(at, hostPrefix.size());
  return target;
}

void MoreAppsThumb::CloseWebView() {
  _pageShown = false;
  _pageOnScreen = false;
  if (PluginManager* plugin = PluginManager::Instance(); plugin && plugin->WebView) plugin->WebView->closeWebView();
  // Handed to the PluginManager through an atomic flag; WebViewClosed, which brings the thumbnail
  // back, is subscribed to that manager's event.
  moreAppsClose = true;
}

// Not a plain query: it may close the web view, and a yes marks the page as on the screen, which
// ends the time limit.
bool MoreAppsThumb::MayShowPage() {
  if (!_pageShown) {
    Log::Line("More apps: a page came that nobody asked for on the screen; it is dropped");
    if (PluginManager* plugin = PluginManager::Instance(); plugin && plugin->WebView) plugin->WebView->closeWebView();
    return false;
  }
  // Once shown, a page is bound only to its scene. If that has changed, the answer is no, and
  // WatchPage does the closing.
  if (_pageOnScreen) return ActiveSceneIndex() == _shownScene;
  float waited = SecondsSince(_shownAt);
  // With the default limit of 5 seconds, a page arriving after 4.9 is shown and one arriving after
  // 5.2 is dropped.
  if (ActiveSceneIndex() != _shownScene || waited > pageWaitSeconds) {
    Log::Write("More apps: the page came ", waited, " s after the gate, in another scene or too late; it is dropped");
    CloseWebView();
    return false;
  }
  _pageOnScreen = true;
  return true;
}

void MoreAppsThumb::PageFailed(const std::string& url, const std::string& cause) {
  Log::Write("More apps: the page ", Log::Outside(url), " did not load: ", Log::Outside(cause));
  // A page that failed while loading out of sight has nothing on the screen to close, so only the
  // log tells of it.
  if (_pageShown) CloseWebView();  // the thumbnail comes back; its next tap loads the page again
}

// Covers what MayShowPage cannot: a page that never arrives, and a scene or canvas that goes while
// the page is up.
void MoreAppsThumb::WatchPage() {
  if (!_pageShown) return;
  if (ActiveSceneIndex() != _shownScene || !canvas) {
    Log::Line("More apps: the scene that asked for the page has gone; the web view is closed");
    CloseWebView();
  } else if (!_pageOnScreen && SecondsSince(_shownAt) > pageWaitSeconds) {
    Log::Write("More apps: the page did not come within ", pageWaitSeconds, " s of the gate; it is dropped");
    CloseWebView();
  }
}

void MoreAppsThumb::WebViewClosed(bool status) {
  // The index has moved on since the tap, so this placement shows the next slot's app. If the
  // canvas has gone, null is passed and ChooseCanvas falls back to the plugin's.
  if (status && engine::Network::IsReachable()) DisplayMoreAppsThumb(canvas.Get(), buildIndex);
}

// ---- the bottom strip ---------------------------------------------------------------------------

void MoreAppsThumb::DisplayMoreAppsThumbBottom(engine::Canvas* tempCanvas) {
  ChooseCanvas(tempCanvas);
  if (PluginManager* plugin = PluginManager::Instance()) plugin->StartRoutine(PlaceStrip(shared_from_this()));
}

// A strip belongs to the canvas it was asked for. While the feed has not come (offline it never does),
// each visit of the scene asks again; a wait that outlived its scene's canvas ends, so the waits do not
// pile up for the rest of the run, one more with every visit.
engine::Routine MoreAppsThumb::PlaceStrip(std::shared_ptr<MoreAppsThumb> self) {
  // A copy of the reference, since a later call may point the canvas member at another scene's
  // canvas during the waits.
  engine::Ref<engine::Canvas> askedFor = canvas;
  auto readyOrGone = [self, askedFor] { return self->xmlReady || !askedFor; };
  co_await engine::Until(readyOrGone);
  if (!askedFor) co_return;
  co_await DownloadIcons(self);
  engine::Canvas* target = askedFor.Get();
  if (xmlContentBottoms.empty() || ActiveSceneIndex() != STRIP_SCENE_INDEX || !target) co_return;
  // GetIconArray can only pick three different entries from at least three.
  if (xmlContentBottoms.size() < 3) {
    Log::Write("More apps: the strip needs three icons, the feed has ", xmlContentBottoms.size());
    co_return;
  }
  Vec2 screen = ScreenSize();
  engine::SceneObject& background = engine::SceneObject::Create(STRIP_NAME, &target->Owner());
  // The strip is built inactive and switched on at the end, so it is not seen half filled while
  // the pictures are loading.
  background.SetActive(false);
  engine::Ref<engine::SceneObject> strip(&background);
  auto& rect = engine::RectTransform::Ensure(background);
  auto& image = background.AddComponent<engine::UIImage>();
  std::string error;
  image.sprite = std::dynamic_pointer_cast<engine::Sprite>(engine::AssetStore::Get().LoadNow(STRIP_SPRITE, error));
  image.color = engine::Color{1, 1, 1, 0.5f};
  SetAnchorsAndPivot(rect, {0.5f, 0});
  rect.SetAnchoredPosition({0, 10});
  // On a screen 1920 wide the strip is 672 by 160, and the margin below is 14, the whole part of
  // 14.4.
  rect.SetSizeDelta({0.35f * screen.x, 0.25f * screen.x / 3});
  auto& layout = background.AddComponent<engine::HorizontalLayoutGroup>();
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  int margin = static_cast<int>(0.3f * screen.x / 40);
  layout.padding = {static_cast<int>(0.3f * screen.x / 3.2f), margin, margin, margin};
  layout.spacing = static_cast<float>(margin);
  std::array<int, 3> chosen = GetIconArray();
  for (int i = 0; i < 3; ++i) {
    const XmlContentBottom& entry = xmlContentBottoms[chosen[i]];
    engine::SceneObject& icon = engine::SceneObject::Create(STRIP_ICON_PREFIX + std::to_string(i), &background);
    engine::RectTransform::Ensure(icon);
    engine::Ref<engine::SceneObject> iconRef(&icon);
    auto& button = icon.AddComponent<engine::Button>();
    std::string link = entry.buttonClickLink;
    std::weak_ptr<MoreAppsThumb> weak = self;
    button.onClick.AddListener([weak, link] {
      if (auto s = weak.lock()) s->MoreAppsBottomClicked(link);
    });
    std::string name = entry.FileName();
    if (!IsPlainFileName(name) || !IsFilePresent(name, ThumbsFolder())) continue;
    // DownloadIcons has already put the pictures in the cache, so they are loaded from there
    // through the same request path as network pictures.
    auto request = PluginDownload::Get("file://" + ThumbsFolder() + "/" + name, engine::WebRequest::Kind::Image,
                                       PluginDownload::MAX_PICTURE_BYTES);
    co_await request;
    if (!request->Succeeded()) {
      Log::Write("error = ", Log::Outside(request->Error()));
      co_return;
    }
    // The load suspends the routine, and the icon can be destroyed with its scene meanwhile, so it
    // is reached again only through the reference.
    if (!iconRef) co_return;  // the scene went meanwhile
    auto& picture = iconRef->AddComponent<engine::UIImage>();
    picture.sprite = WholeSprite(request->Texture());
  }
  if (strip) strip->SetActive(true);
}

// Draws three different indexes by drawing again on a repeat.
std::array<int, 3> MoreAppsThumb::GetIconArray() const {
  int n = static_cast<int>(xmlContentBottoms.size());
  std::array<int, 3> picks{0, 0, 0};
  // Needed before the loops: with fewer than three entries no third distinct index exists, and the
  // drawing would never end.
  if (n < 3) return picks;
  picks[0] = engine::Random::Range(0, n);
  do picks[1] = engine::Random::Range(0, n);
  while (picks[1] == picks[0]);
  do picks[2] = engine::Random::Range(0, n);
  while (picks[2] == picks[0] || picks[2] == picks[1]);
  return picks;
}

engine::Routine MoreAppsThumb::DownloadIcons([[maybe_unused]] std::shared_ptr<MoreAppsThumb> self) {
  // The list is rebuilt on each call; only the picture files carry over.
  xmlContentBottoms.clear();
  pugi::xpath_node_set nodes = xmlDoc.Select("LOAD/Icon/Bottom");
  if (nodes.empty()) co_return;
  std::vector<pugi::xml_node> list;
  for (const pugi::xpath_node& n : nodes) list.push_back(n.node());
  if (list.size() > MAX_ICONS) {
    Log::Write("More apps: the feed has ", list.size(), " strip icons, the first ", MAX_ICONS, " are used");
    list.resize(MAX_ICONS);
  }
  // The cache is listed once for the whole pass, not once for every icon.
  std::unordered_set<std::string> cached;
  if (!PersistentData::DirectoryExists(ThumbsFolder())) PersistentData::CreateDirectory(ThumbsFolder());
  for (const std::string& path : PersistentData::ListFiles(ThumbsFolder()))
    cached.insert(path.substr(path.rfind('/') + 1));
  for (const pugi::xml_node& node : list) {
    auto entry = XmlContentBottom::FromNode(node);
    if (!entry) {
      Log::Line("More apps: a strip icon of the feed lacks \"Imagelink\" or \"ImageClicklink\", it is left out");
      continue;
    }
    // Added before the picture is fetched, so an entry stays in the list even when its download
    // fails. If the fifth entry is uncached and the network is down, the routine ends with five
    // entries, enough for a strip.
    xmlContentBottoms.push_back(*entry);
    std::string name = entry->FileName();
    if (!IsPlainFileName(name)) {
      Log::Write("More apps: the icon address ", Log::Outside(entry->buttonDownloadLink),
                 " names no file, it is not cached");
      continue;
    }
    if (cached.contains(name)) continue;
    if (!MaySend()) co_return;
    auto request = PluginDownload::Get(entry->buttonDownloadLink, engine::WebRequest::Kind::Image,
                                       PluginDownload::MAX_PICTURE_BYTES);
    co_await request;
    if (!request->Succeeded()) {
      Log::Write("error = ", Log::Outside(request->Error()));
      co_return;
    }
    // Recorded only after a successful write, so a later entry with the same file name skips its
    // download only when the file is really there.
    if (PersistentData::WriteAllBytes(ThumbsFolder() + "/" + name, request->Bytes())) cached.insert(name);
  }
}

void MoreAppsThumb::MoreAppsBottomClicked(const std::string& url) { OutsideLink::Open(url); }

}  // namespace game::VorliPlugin
