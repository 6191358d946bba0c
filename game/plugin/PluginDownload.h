// Every download of the cross-promotion plugin: the engine's checked https transfer, with the
// plugin's own bounds on what a feed, a picture or a video may be.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/WebRequest.h"

namespace game::VorliPlugin {

class PluginDownload {
 public:
  // A version text is a few characters; a feed of a few hundred apps is far below this.
  static constexpr int64_t MAX_VERSION_BYTES = 256;
  static constexpr int64_t MAX_FEED_BYTES = 512 * 1024;
  // Thumbnails and icons are shown a few hundred pixels wide.
  static constexpr int64_t MAX_PICTURE_BYTES = 2 * 1024 * 1024;
  static constexpr int MAX_PICTURE_SIDE = 1024;
  // A promotion video is fetched whole before it plays.
  static constexpr int64_t MAX_VIDEO_BYTES = 32 * 1024 * 1024;

  // Sends a GET of url with at most maxBytes of body (and, for a picture, at most MAX_PICTURE_SIDE
  // pixels on a side) in place of the engine's usual bound; its time limits and trust stay.
  static std::shared_ptr<engine::WebRequest> Get(const std::string& url, engine::WebRequest::Kind kind,
                                                 int64_t maxBytes);
};

}  // namespace game::VorliPlugin
