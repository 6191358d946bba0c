// Moves between the game's scenes: loads a scene, hands it to its controller and keeps a back stack
// of the scenes that were left. All of its state is class-wide and lives for the run.
#pragma once

#include <functional>
#include <stack>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/SceneDelegate.h"
#include "game/core/SceneNode.h"

namespace game {

class SceneBuilder : public engine::Behaviour {
  DD_TYPE(SceneBuilder)
 public:
  static engine::Routine LoadSceneAsync(SceneNodePtr sceneNode, std::function<void(float)> progress = {});
  // Starts LoadSceneAsync on the root object without waiting.
  static void LoadScene(SceneNodePtr sceneNode, std::function<void(float)> progress = {});
  // Pushes the current node, once per visit of the scene: a second push before the change is done (a
  // double tap) is dropped.
  static void SaveSceneNode();
  // One scene change per visit. A visit begins each time a scene is handed to its controller; the first
  // control that asks gets the visit's change, and every later request in the same visit (a second
  // tap, another button, the back key) is refused until the scene has changed, or the change failed and
  // the scene stays. Controls that play a sound or an animation before their change ask here first.
  static bool ClaimChange();
  // The loading screen's side of the rule: true when the visit's change may start loading now, false
  // when one has already started in this visit.
  static bool BeginLoadingChange();
  // Called as a change ends: when no new visit began meanwhile (the load failed), the scene's controls
  // work again.
  static void EndChange(int visit);
  static int Visit() { return _visit; }
  static bool ChangeClaimed() { return _change.claimed; }
  static bool OnBack();
  // Forgets every node above the bottom one, so that the next back action returns to the first scene.
  static void UnwindToFirst();
  static engine::Routine ReloadScene();
  // Plays the current scene again as the game-over screen's replay does: loaded again behind the
  // loading screen and handed to its controller (a scene opened on its own, before any navigation, by
  // its name). False, and nothing started, when there is no scene to load.
  static bool ReplayCurrentScene();
  static engine::Routine OnGameInit();
  static engine::Routine OnSceneLoaded(engine::Scene* scene);

  static engine::Scene* CurrentScene();
  static const SceneNodePtr& CurrentSceneNode() { return _currentSceneNode; }
  static SceneDelegate* CurrentSceneDelegate() { return _currentSceneDelegate.Get(); }
  static bool IsLoading() { return _isLoading; }
  static float LoadingProgress() { return _loadingProgress; }
  static const std::stack<SceneNodePtr>& sceneStack() { return _sceneStack; }
  // Back to the state of a fresh start (tests start several runs in one process).
  static void ResetForNewRun();

  void OnWake() override;

 private:
  static void UpdateBackButton();
  static void DropCarriedCar(const SceneDelegate& next);
  // A start that cannot load takes back the node its caller pushed for it.
  static void TakeBackPush(bool pushed);
  static inline uint64_t _currentScene = 0;  // handle of the scene last handed to a controller
  static inline SceneNodePtr _currentSceneNode;
  static inline engine::Ref<SceneDelegate> _currentSceneDelegate;
  static inline bool _isLoading = false;
  static inline float _loadingProgress = 0;
  static inline std::stack<SceneNodePtr> _sceneStack;
  // Nodes pushed by SaveSceneNode whose scene change has not started loading yet.
  static inline int _pendingPushes = 0;
  // The change of the current visit: asked for, node pushed, loading started.
  struct VisitChange {
    bool claimed;
    bool pushed;
    bool loading;
  };
  static inline int _visit = 0;
  static inline VisitChange _change{};
};

}  // namespace game
