// The scene controller of a driving level: it owns the level's game state and broadcasts every change,
// measures the course between its start and end markers, fills the obstacle spawn points and shows how
// far along the course the car has come.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/core/SceneDelegate.h"
#include "game/driving/GameState.h"
#include "game/driving/LapPoint.h"

namespace game {

class MiniGameScript;

class LevelManager : public SceneDelegate {
  DD_TYPE(LevelManager)
 public:
  // The asset label of the obstacle templates the spawn points are filled from.
  static inline const std::string OBSTACLES_LABEL = "Obstacles";

  // The live level manager; a destroyed one counts as none.
  static LevelManager* Instance() { return _instance.Get(); }
  // The current state: NONE when the run starts, never reset by a scene change.
  static ::game::GameState GameState() { return _gameState; }
  // Every change, with the new state.
  static inline engine::Event<::game::GameState> OnGameStateChange;
  // Back to the state of a fresh start (tests start several runs in one process).
  static void ResetForNewRun();

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  engine::Routine OnSceneLoaded(SceneNodePtr sceneNode) override;
  void OnBack() override;
  bool KeepsCar(const engine::SceneObject&) const override { return true; }

  // The only way to change the state. Re-entrant: a listener may change it again.
  void ChangeGameState(::game::GameState state);
  // The car's start position: the start marker's spawn point, else the origin.
  engine::Vec3 GetCarSpawnPoint() const;
  void OnMiniGameEnd(MiniGameScript* miniGameScript);

  float TotalDistance() const { return _totalDistance; }
  LapPoint* StartLapPoint() const { return _startLapPoint.Get(); }
  LapPoint* EndLapPoint() const { return _endLapPoint.Get(); }
  const std::vector<engine::Ref<LapPoint>>& LapPoints() const { return _lapPoints; }

  engine::Ref<engine::Transform> obstacleSpawnPoints;
  engine::Ref<engine::Slider> completionSlider;
  std::string bgMusic;
  // The car driven when the level is opened on its own, without a car carried in from the garage.
  std::shared_ptr<engine::ObjectTemplate> defaultCarPrefab;

 private:
  void FindLapPoints();
  void SpawnDefaultCar();
  void ParkCarriedCar();
  engine::Routine FillObstacleSpawnPoints();

  static inline engine::Ref<LevelManager> _instance;
  static inline ::game::GameState _gameState = ::game::GameState::NONE;

  std::vector<engine::Ref<LapPoint>> _lapPoints;
  engine::Ref<LapPoint> _startLapPoint;
  engine::Ref<LapPoint> _endLapPoint;
  float _totalDistance = 0;
  engine::Ref<engine::Transform> _carControllerTransform;
};

}  // namespace game
