// Where a scene other than the home scene shows the more-apps thumbnail: on its first frame it asks
// the plugin to place the thumbnail on this object's canvas, for this scene.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game::VorliPlugin {

class MoreAppsThumbSpot : public engine::Behaviour {
  DD_TYPE(MoreAppsThumbSpot)
 public:
  void OnFirstFrame() override;
};

}  // namespace game::VorliPlugin
