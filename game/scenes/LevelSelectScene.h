// The level selection scene's controller: one button per listed level, made from a shared template
// that is fetched from the asset store once per run; a button starts its level behind the loading
// screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/SceneDelegate.h"
#include "game/scenes/LevelButton.h"

namespace game {

class LevelSelectScene : public SceneDelegate {
  DD_TYPE(LevelSelectScene)
 public:
  static inline const std::string LevelButtonAddress = "LevelButton";
  // The number of the chosen course (its place in the list, from 1), for the course's records.
  static inline const std::string SELECTED_LEVEL_KEY = "SelectedLevel";

  void OnWake() override;
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;
  void OnLevelSelect(std::string levelID);

  // The template, while this run holds it.
  static std::shared_ptr<engine::ObjectTemplate> LevelButtonPrefab() { return _levelButtonPrefab.lock(); }

  engine::Ref<engine::Transform> content;
  std::vector<LevelButton> levelButtons;

 private:
  engine::Routine LoadLevelButtonPrefab();

  // The asset store keeps loaded templates for the whole run and lets them go with the engine, so a
  // weak handle reads as loaded for exactly the run that fetched it.
  static inline std::weak_ptr<engine::ObjectTemplate> _levelButtonPrefab;
  bool _prefabFailed = false;
  // The buttons made by the last preparation of this scene.
  std::vector<engine::Ref<engine::SceneObject>> _madeButtons;
  SceneNodePtr _currentNode;
};

}  // namespace game
