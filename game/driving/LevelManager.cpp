#include "game/driving/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/core/AssetLoader.h"
#include "game/core/AudioSystem.h"
#include "game/driving/Car.h"
#include "game/driving/CarController.h"
#include "game/driving/LapPoint.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(LevelManager)
void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
  t.Field("obstacleSpawnPoints", &LevelManager::obstacleSpawnPoints)
      .Field("completionSlider", &LevelManager::completionSlider)
      .Field("bgMusic", &LevelManager::bgMusic)
      .Field("defaultCarPrefab", &LevelManager::defaultCarPrefab);
}

void LevelManager::ResetForNewRun() {
  _instance.Reset();
  _gameState = ::game::GameState::NONE;
  OnGameStateChange.Clear();
}

void LevelManager::OnWake() {
  // Asked for in both cases, also by a second manager that is about to go.
  if (AudioSystem* audio = AudioSystem::Instance()) audio->LoadBGMusic(bgMusic, AudioSystem::PlayLoadedMusic());
  if (_instance && _instance.Get() != this) {
    engine::DestroyImmediate(&Owner());
    return;
  }
  _instance = this;
  ParkCarriedCar();
  SpawnDefaultCar();
}

void LevelManager::OnEnabled() { MiniGameScript::OnMiniGameEnded.Add(this, &LevelManager::OnMiniGameEnd); }
void LevelManager::OnDisabled() { MiniGameScript::OnMiniGameEnded.Remove(this, &LevelManager::OnMiniGameEnd); }

engine::Routine LevelManager::OnSceneLoaded(SceneNodePtr) {
  // The navigator runs this on the root object; the level may be gone after any wait.
  engine::Ref<LevelManager> self(this);
  // A level opened on its own is handed over while its root object wakes, before the level's own
  // objects have woken.
  if (!HasWoken()) co_await engine::NextFrame();
  if (!self) co_return;

  if (CarController* car = engine::Runtime::FindObjectOfType<CarController>())
    _carControllerTransform = &car->GetTransform();
  FindLapPoints();

  co_await FillObstacleSpawnPoints();
  if (!self) co_return;
  if (completionSlider) completionSlider->SetValue(0);
  ChangeGameState(::game::GameState::LOADGAME);
}

void LevelManager::FindLapPoints() {
  _lapPoints.clear();
  _startLapPoint.Reset();
  _endLapPoint.Reset();
  for (LapPoint* point : Owner().GetComponentsInChildren<LapPoint>()) {
    _lapPoints.emplace_back(point);
    if (point->type == LapPointType::START && !_startLapPoint) _startLapPoint = point;
    if (point->type == LapPointType::END && !_endLapPoint) _endLapPoint = point;
  }
  _totalDistance = 0;
  if (_startLapPoint && _endLapPoint)
    _totalDistance = _endLapPoint->GetTransform().position().x - _startLapPoint->GetTransform().position().x;
  else
    engine::Log::Write("LevelManager: the course needs a START and an END marker below ", Owner().Path());
}

// A level opened on its own has no car carried in from the garage: it drives its default car. The car
// is there on wake, so the camera and the driving input find it on their first frames as usual.
void LevelManager::SpawnDefaultCar() {
  if (!defaultCarPrefab || engine::Runtime::FindObjectOfType<CarController>()) return;
  FindLapPoints();
  engine::Instantiate(*defaultCarPrefab, GetCarSpawnPoint(), engine::Quat{});
}

// A car carried in (from the garage, or from the last drive of a replayed level) is still where it was
// left. It goes to the start at once, before the course's markers can meet it there: a car left at the
// finish would otherwise spend the new finish marker, and open the game-over screen, while the level
// is still loading.
void LevelManager::ParkCarriedCar() {
  Car* car = engine::Runtime::FindObjectOfType<Car>();
  if (!car) return;
  FindLapPoints();
  car->PlaceAt(GetCarSpawnPoint());
}

engine::Routine LevelManager::FillObstacleSpawnPoints() {
  engine::Ref<LevelManager> self(this);
  auto load = AssetLoader::LoadAll<engine::ObjectTemplate>(OBSTACLES_LABEL);
  co_await load;
  if (!self || !obstacleSpawnPoints) co_return;
  const auto& templates = load->Result();
  int count = obstacleSpawnPoints->ChildCount();
  if (count > 0 && templates.empty()) {
    engine::Log::Write("LevelManager: no templates carry the label ", OBSTACLES_LABEL, "; the spawn points stay empty");
    co_return;
  }
  // Children are counted first: the obstacles become children of the spawn points, not of the holder.
  for (int i = 0; i < count; ++i) {
    engine::SceneObject& spawnPoint = obstacleSpawnPoints->GetChild(i).Owner();
    int pick = engine::Random::Range(0, static_cast<int>(templates.size()));
    engine::Instantiate(*templates[pick], &spawnPoint);
  }
}

void LevelManager::ChangeGameState(::game::GameState state) {
  engine::Log::Write("Broadcast Game State ", GameStateName(state));
  if (state == _gameState) return;
  _gameState = state;
  if (OnGameStateChange.HasListeners()) OnGameStateChange.Invoke(state);
}

engine::Vec3 LevelManager::GetCarSpawnPoint() const {
  if (LapPoint* start = _startLapPoint.Get()) return start->GetStartPoint();
  return {};
}

void LevelManager::OnMiniGameEnd(MiniGameScript*) { ChangeGameState(::game::GameState::CARDRIVE); }

void LevelManager::OnFrame() {
  if (_gameState != ::game::GameState::CARDRIVE) return;
  // Without both markers there is no course to measure.
  if (!completionSlider || !_carControllerTransform || !_startLapPoint || _totalDistance == 0) return;
  float startX = _startLapPoint->GetTransform().position().x;
  completionSlider->SetValue((_carControllerTransform->position().x - startX) / _totalDistance);
}

void LevelManager::OnBack() {
  ChangeGameState(::game::GameState::NONE);
  if (!_carControllerTransform) return;
  if (engine::Transform* carRoot = _carControllerTransform->Parent()) engine::DestroyImmediate(&carRoot->Owner());
}

}  // namespace game
