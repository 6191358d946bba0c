/*
 * Hands this object's canvas to the thumbnail controller on the first frame, and does nothing when
 * the plugin, its controller or the canvas is absent.
 */
#include "game/plugin/moreapps/MoreAppsBottomSpot.h"

#include "engine/ui/Canvas.h"
#include "game/plugin/PluginManager.h"

namespace game::VorliPlugin {

DD_REGISTER_COMPONENT(MoreAppsBottomSpot)
void MoreAppsBottomSpot::Describe(engine::TypeBuilder<MoreAppsBottomSpot>&) {}

void MoreAppsBottomSpot::OnFirstFrame() {
  PluginManager* plugin = PluginManager::Instance();
  auto* canvas = GetComponent<engine::Canvas>();
  if (plugin && plugin->MoreAppsThumb && canvas) plugin->MoreAppsThumb->DisplayMoreAppsThumbBottom(canvas);
}

}  // namespace game::VorliPlugin
