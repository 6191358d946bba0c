// A panel that plays the promotion video of one of the maker's apps, picked at random from the
// video feed, with the app's name; a tap (after the parental gate) opens the app's store link. It
// stays blank until a video is ready to play.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/net/XmlDocument.h"
#include "engine/render/RenderTexture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/plugin/moreapps/URL.h"

namespace game::VorliPlugin {

class MoreAppsVideo : public engine::Behaviour, public engine::IPointerClickHandler {
  DD_TYPE(MoreAppsVideo)
 public:
  static inline const std::string ReferalID =
      "&referrer=utm_source%3Dvideo_moreapps%26utm_medium%3Dnubocargames_videomoreapps%26utm_campaign%3Dvideo_"
      "moreapps%26anid%3Dadmob";

  void OnWake() override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;

  int CurrentPlaying() const { return _currentPlaying; }
  const std::vector<VorliPlugin::URL>& Entries() const { return URL; }
  bool IsShowing() const;

  std::shared_ptr<engine::RenderTexture> vidTexture;

 private:
  engine::Routine DownloadFeed();
  void GetContents();
  void Prepare();
  // Tries the entries in random order until one plays; each that cannot is dropped.
  engine::Routine PlayOne();
  // Drops the entry being tried, with the reason.
  void DropCurrent(const std::string& cause);
  void OnVideoError(engine::VideoPlayer& player, const std::string& error);
  void SetChildrenActive(bool active);

  int _currentPlaying = -1;
  std::vector<VorliPlugin::URL> URL;
  engine::XmlDocument _xmlDoc;
  engine::Ref<engine::Text> _gameText;
  engine::Ref<engine::RawImage> _imageObj;
  engine::Ref<engine::VideoPlayer> _screen;
  engine::RoutineHandle _waiting;
  bool _videoFailed = false;
};

}  // namespace game::VorliPlugin
