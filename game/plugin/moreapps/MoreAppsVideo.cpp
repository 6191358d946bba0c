/*
 * Downloads a list of app videos, plays a randomly picked one on a texture and opens that app's
 * link on a click. OnWake finds the child components and starts DownloadFeed, which fills the list
 * and hands over to PlayOne. PlayOne tries entries until one is prepared, dropping each that
 * fails, so the list shrinks with every failure. The index of the current entry is shared with the
 * click handler, and the failure flag is how the player's error event reaches the waiting routine.
 */
#include "game/plugin/moreapps/MoreAppsVideo.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"
#include "game/plugin/PluginDownload.h"
#include "game/plugin/VorliPluginConfig.h"
#include "game/screens/OutsideLink.h"

namespace game::VorliPlugin {
namespace {

// The video's picture when the template names no render texture.
constexpr int DEFAULT_WIDTH = 320;
constexpr int DEFAULT_HEIGHT = 180;

}  // namespace

DD_REGISTER_COMPONENT(MoreAppsVideo)
void MoreAppsVideo::Describe(engine::TypeBuilder<MoreAppsVideo>& t) {
  t.Field("vidTexture", &MoreAppsVideo::vidTexture);
}

void MoreAppsVideo::OnWake() {
  // All children are hidden until a video is ready. The player's own object is switched on again
  // below, before PlayOne uses it to prepare, and the picture is made fully transparent for that
  // time.
  SetChildrenActive(false);
  _gameText = GetComponentInChildren<engine::Text>(true);
  _imageObj = GetComponentInChildren<engine::RawImage>(true);
  _screen = GetComponentInChildren<engine::VideoPlayer>(true);
  if (_screen) _screen->Owner().SetActive(true);
  if (_imageObj) _imageObj->color = engine::Color{1, 1, 1, 0};
  if (_screen) _screen->errorReceived.Add(this, &MoreAppsVideo::OnVideoError);
  if (!vidTexture) vidTexture = std::make_shared<engine::RenderTexture>(DEFAULT_WIDTH, DEFAULT_HEIGHT);
  if (engine::Network::IsReachable() && !VorliPluginConfig::VIDEO_XML_URL().empty()) StartRoutine(DownloadFeed());
}

void MoreAppsVideo::SetChildrenActive(bool active) {
  for (int i = 0; i < Owner().ChildCount(); ++i) Owner().GetChild(i).SetActive(active);
}

engine::Routine MoreAppsVideo::DownloadFeed() {
  auto request = PluginDownload::Get(VorliPluginConfig::VIDEO_XML_URL(), engine::WebRequest::Kind::Data,
                                     PluginDownload::MAX_FEED_BYTES);
  co_await request;
  if (!request->Succeeded()) {
    engine::Log::Line(engine::Log::Outside(request->Error()));
    co_return;
  }
  _xmlDoc = engine::XmlDocument::Parse(request->Text());
  GetContents();
  Prepare();
}

void MoreAppsVideo::GetContents() {
  URL.clear();
  for (const pugi::xpath_node& node : _xmlDoc.Select("LOAD/Link")) {
    // A missing attribute becomes empty text, so the entry is still listed. One without a
    // VideoLink is dropped later by PlayOne's scheme check.
    auto text = [&node](const char* name) { return engine::XmlDocument::Attribute(node.node(), name).value_or(""); };
    URL.push_back({text("AppName"), text("VideoLink"), text("AppLink") + ReferalID});
  }
}

void MoreAppsVideo::Prepare() {
  // A round still under way is stopped first, as two of them would share one player, one index and
  // one failure flag.
  if (_waiting.IsRunning()) StopRoutine(_waiting);
  _waiting = StartRoutine(PlayOne());
}

// Must run while the index still names the failed entry. Setting it to -1 afterwards makes clicks
// do nothing until the next pick, since the old number would now mean the entry that moved up.
void MoreAppsVideo::DropCurrent(const std::string& cause) {
  engine::Log::Write("VideoLink error: ", cause);
  if (_currentPlaying >= 0 && _currentPlaying < static_cast<int>(URL.size())) URL.erase(URL.begin() + _currentPlaying);
  _currentPlaying = -1;
}

// Every pass either ends the routine or removes one entry, so with three entries there are at most
// three tries.
engine::Routine MoreAppsVideo::PlayOne() {
  while (!URL.empty()) {
    engine::VideoPlayer* player = _screen.Get();
    if (!player) co_return;
    _currentPlaying = engine::Random::Range(0, static_cast<int>(URL.size()));
    // A copy, so the entry stays valid across the waits whatever happens to the list. The type is
    // qualified because the member list has the same name.
    const VorliPlugin::URL entry = URL[_currentPlaying];
    if (engine::Text* label = _gameText.Get()) label->text = entry.AppName;
    // Only the web's checked transfer brings a video: no local file, no other scheme.
    if (!entry.VideoLink.starts_with(VorliPluginConfig::SECURE_SCHEME)) {
      DropCurrent("only https videos are played, not " + engine::Log::Outside(entry.VideoLink));
      continue;
    }
    auto request =
        PluginDownload::Get(entry.VideoLink, engine::WebRequest::Kind::Data, PluginDownload::MAX_VIDEO_BYTES);
    co_await request;
    if (!request->Succeeded()) {
      DropCurrent(request->Error() + " (" + engine::Log::Outside(entry.VideoLink) + ")");
      continue;
    }
    // Looked up again, since the player may have been destroyed during the download.
    player = _screen.Get();
    if (!player) co_return;
    player->url = entry.VideoLink;
    // The body stays in the request, which the player's pointer keeps alive: no copy of the video.
    player->data = std::shared_ptr<const std::string>(request, &request->Text());
    player->targetTexture = vidTexture;
    // Cleared before preparing, so that an error raised as early as inside Prepare is not wiped
    // out and a previous entry's error is not counted again.
    _videoFailed = false;
    player->Prepare();
    engine::Ref<engine::VideoPlayer> screen = _screen;
    // Three things end this wait: the player has gone, it is prepared, or it reported an error.
    // Without the last, a broken video would hold the routine here.
    co_await engine::Until([this, screen] { return !screen || screen->IsPrepared() || _videoFailed; });
    if (!screen) co_return;
    if (_videoFailed) {
      DropCurrent("the video of " + engine::Log::Outside(entry.AppName) + " cannot be played");
      continue;
    }
    SetChildrenActive(true);
    if (engine::RawImage* image = _imageObj.Get()) {
      image->color = engine::Color::White();
      image->texture = vidTexture;
    }
    screen->targetTexture = vidTexture;
    screen->Play();
    co_return;
  }
  // Reached when the list was empty from the start or every entry has been dropped; the children
  // then stay hidden.
  engine::Log::Line("Ganda XML");
}

void MoreAppsVideo::OnVideoError(engine::VideoPlayer& /*player*/, const std::string& /*error*/) {
  // The player has logged its reason; the routine drops the entry.
  _videoFailed = true;
}

bool MoreAppsVideo::IsShowing() const {
  engine::VideoPlayer* player = _screen.Get();
  return player && player->IsPlaying();
}

void MoreAppsVideo::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
  // The index is -1 before the first pick and after a drop, so such clicks open nothing.
  if (_currentPlaying < 0 || _currentPlaying >= static_cast<int>(URL.size())) return;
  OutsideLink::Open(URL[_currentPlaying].AppLink);
}

}  // namespace game::VorliPlugin
