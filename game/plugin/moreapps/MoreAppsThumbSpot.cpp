/*
 * Asks for the corner thumbnail on this object's canvas once, on the first frame, and only while
 * the network is reachable.
 */
#include "game/plugin/moreapps/MoreAppsThumbSpot.h"

#include "engine/core/Scene.h"
#include "engine/net/Network.h"
#include "engine/ui/Canvas.h"
#include "game/plugin/PluginManager.h"

namespace game::VorliPlugin {

DD_REGISTER_COMPONENT(MoreAppsThumbSpot)
void MoreAppsThumbSpot::Describe(engine::TypeBuilder<MoreAppsThumbSpot>&) {}

void MoreAppsThumbSpot::OnFirstFrame() {
  PluginManager* plugin = PluginManager::Instance();
  auto* canvas = GetComponent<engine::Canvas>();
  engine::Scene* scene = Owner().GetScene();
  if (!plugin || !plugin->MoreAppsThumb || !canvas || !scene || !engine::Network::IsReachable()) return;
  // The index is that of the owner's scene, which PlaceThumb later compares with the active one.
  plugin->MoreAppsThumb->DisplayMoreAppsThumb(canvas, scene->BuildIndex());
}

}  // namespace game::VorliPlugin
