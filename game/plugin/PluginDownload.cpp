/*
 * Sends a plugin request with the running engine's web settings, narrowed to the caller's body
 * limit.
 */
#include "game/plugin/PluginDownload.h"

#include "engine/core/Runtime.h"
#include "engine/net/WebRequestSystem.h"

namespace game::VorliPlugin {

std::shared_ptr<engine::WebRequest> PluginDownload::Get(const std::string& url, engine::WebRequest::Kind kind,
                                                        int64_t maxBytes) {
  // A copy, so the limits set below hold for this request only; without a runtime the default
  // settings are the base.
  engine::WebRequestSettings settings = engine::Runtime::Exists()
                                            ? engine::Runtime::Get().System<engine::WebRequestSystem>().settings
                                            : engine::WebRequestSettings{};
  settings.maxBodyBytes = maxBytes;
  if (kind == engine::WebRequest::Kind::Image) settings.maxImageSide = MAX_PICTURE_SIDE;
  return engine::WebRequest::Send(url, kind, settings);
}

}  // namespace game::VorliPlugin
