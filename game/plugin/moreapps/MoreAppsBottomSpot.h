// Where a scene shows the more-apps bottom strip: on its first frame it asks the plugin to place the
// strip on the canvas of this object.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game::VorliPlugin {

class MoreAppsBottomSpot : public engine::Behaviour {
  DD_TYPE(MoreAppsBottomSpot)
 public:
  void OnFirstFrame() override;
};

}  // namespace game::VorliPlugin
