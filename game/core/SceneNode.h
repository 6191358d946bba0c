// Names a scene to go to, with an optional payload for the next scene's controller.
// Nodes are shared records: the back stack may hold the same node more than once.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class SceneNode {
 public:
  SceneNode(std::string sceneId, bool isAddressable) : sceneId(std::move(sceneId)), isAddressable(isAddressable) {}

  std::string sceneId;
  bool isAddressable = false;
  nlohmann::json data;  // null unless a caller sets a payload
};

using SceneNodePtr = std::shared_ptr<SceneNode>;

inline SceneNodePtr MakeSceneNode(std::string sceneId, bool isAddressable = false) {
  return std::make_shared<SceneNode>(std::move(sceneId), isAddressable);
}

}  // namespace game
