#include "game/core/SceneBuilder.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Constants.h"
#include "game/core/DontDestroy.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"

namespace game {

DD_REGISTER_COMPONENT(SceneBuilder)
void SceneBuilder::Describe(engine::TypeBuilder<SceneBuilder>&) {}

void SceneBuilder::OnWake() { engine::KeepAcrossLoads(Owner()); }

void SceneBuilder::ResetForNewRun() {
  _currentScene = 0;
  _currentSceneNode.reset();
  _currentSceneDelegate.Reset();
  _isLoading = false;
  _loadingProgress = 0;
  _sceneStack = {};
  _pendingPushes = 0;
  _visit = 0;
  _change = VisitChange{};
}

engine::Scene* SceneBuilder::CurrentScene() {
  for (engine::Scene* s : engine::Runtime::Get().LoadedScenes())
    if (s->Handle() == _currentScene) return s;
  return nullptr;
}

engine::Routine SceneBuilder::LoadSceneAsync(SceneNodePtr sceneNode, std::function<void(float)> progress) {
  if (!sceneNode) {
    // A reload in a run that began outside the home scene has no node to go to.
    engine::Log::Line("SceneBuilder: no scene to load");
    co_return;
  }
  while (_isLoading) co_await engine::NextFrame();
  // A forward change pushes its node just before it starts; this load answers for that push.
  const bool pushed = _pendingPushes > 0;
  if (pushed) --_pendingPushes;
  _isLoading = true;
  _loadingProgress = 0;
  // Later loads must never stay blocked, however this one ends.
  struct Release {
    ~Release() { _isLoading = false; }
  } release;

  // A built-in scene by name, or a scene from the asset store by address.
  std::shared_ptr<engine::Pending> load;
  std::function<bool()> failed;
  if (sceneNode->isAddressable) {
    auto l = engine::AssetStore::Get().LoadSceneAsync(sceneNode->sceneId);
    failed = [l] { return l->Failed(); };
    load = l;
  } else {
    auto l = engine::SceneManager::Get().LoadSceneAsync(sceneNode->sceneId);
    failed = [l] { return l->Failed(); };
    load = l;
  }
  if (failed()) {  // no such scene: the current one stays (the loader has logged why)
    TakeBackPush(pushed);
    co_return;
  }

  while (_loadingProgress < 1) {
    _loadingProgress = load->Progress();
    if (progress) progress(_loadingProgress);
    co_await engine::NextFrame();
  }
  _currentSceneNode = sceneNode;

  engine::Scene* scene = nullptr;
  const std::string& id = sceneNode->sceneId;
  auto arrived = [&scene, &failed, &id] {
    scene = engine::Runtime::Get().FindScene(id);
    return (scene && scene->IsLoaded()) || failed();
  };
  co_await engine::Until(arrived);
  if (!scene || !scene->IsLoaded()) {
    engine::Log::Write("Scene ", sceneNode->sceneId, " did not load");
    TakeBackPush(pushed);
    co_return;
  }
  co_await OnSceneLoaded(scene);
}

void SceneBuilder::LoadScene(SceneNodePtr sceneNode, std::function<void(float)> progress) {
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(LoadSceneAsync(sceneNode, std::move(progress)));
}

// The decorated car is kept across loads to drive in the level, and the garage's and the level's back
// actions destroy it. A garage left another way (a tap already on its way when the child went on, a
// back key while a change was under way) would leave it kept for good, one more car for every such
// visit, standing in whatever scene comes next.
void SceneBuilder::DropCarriedCar(const SceneDelegate& next) {
  for (DontDestroy* kept : engine::Runtime::FindObjectsOfType<DontDestroy>(true)) {
    if (next.KeepsCar(kept->Owner())) continue;
    engine::Log::Write("SceneBuilder: the car ", kept->Owner().name, " left behind by the garage is removed");
    engine::DestroyImmediate(&kept->Owner());
  }
}

engine::Routine SceneBuilder::OnSceneLoaded(engine::Scene* scene) {
  if (!scene) co_return;
  _currentScene = scene->Handle();
  // A new visit: its controls may start one change again.
  ++_visit;
  _change = VisitChange{};
  const std::string name = scene->Name();  // the scene may be gone once its controller is done
  if (name == Constants::SCENE_HOME) _currentSceneNode = MakeSceneNode(Constants::SCENE_HOME, false);
  for (engine::SceneObject* root : scene->GetRootObjects()) {
    SceneDelegate* controller = root->GetComponent<SceneDelegate>();
    if (!controller) continue;
    _currentSceneDelegate = controller;
    DropCarriedCar(*controller);
    co_await controller->OnSceneLoaded(_currentSceneNode);
    break;
  }
  UpdateBackButton();
  // One line per hand-over: where the player is and how far back the back action reaches.
  engine::Log::Write("SceneBuilder: ", name, " is ready, back stack ", _sceneStack.size());
}

void SceneBuilder::TakeBackPush(bool pushed) {
  if (!pushed || _sceneStack.empty()) return;
  _sceneStack.pop();
  UpdateBackButton();
}

void SceneBuilder::UpdateBackButton() {
  GameManager* gm = GameManager::Instance();
  if (gm && gm->backButton) gm->backButton->SetActive(!_sceneStack.empty());
}

engine::Routine SceneBuilder::OnGameInit() { co_await OnSceneLoaded(&engine::Runtime::Get().ActiveScene()); }

void SceneBuilder::SaveSceneNode() {
  if (!_currentSceneNode) return;
  if (_change.pushed || _change.loading) {
    engine::Log::Line("SceneBuilder: a second push in one visit is dropped");
    return;
  }
  _change.claimed = true;
  _change.pushed = true;
  _sceneStack.push(_currentSceneNode);
  ++_pendingPushes;
}

bool SceneBuilder::ClaimChange() {
  if (_change.claimed) {
    engine::Log::Line("SceneBuilder: a scene change is already on its way");
    return false;
  }
  _change.claimed = true;
  return true;
}

bool SceneBuilder::BeginLoadingChange() {
  if (_change.loading) {
    engine::Log::Line("SceneBuilder: a second scene change in one visit is dropped");
    return false;
  }
  _change.claimed = true;
  _change.loading = true;
  return true;
}

void SceneBuilder::EndChange(int visit) {
  if (visit == _visit) _change = VisitChange{};
}

bool SceneBuilder::OnBack() {
  if (_sceneStack.empty() || _change.loading) return false;
  SceneNodePtr top = _sceneStack.top();
  if (!top) return false;
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(LoadingScreen::LoadScene(top));
  _sceneStack.pop();
  return true;
}

void SceneBuilder::UnwindToFirst() {
  while (_sceneStack.size() > 1) _sceneStack.pop();
}

engine::Routine SceneBuilder::ReloadScene() { co_await LoadingScreen::LoadScene(_currentSceneNode); }

bool SceneBuilder::ReplayCurrentScene() {
  GameManager* gm = GameManager::Instance();
  SceneNodePtr node = _currentSceneNode;
  if (!node) {
    engine::Scene* scene = CurrentScene();
    if (scene) node = MakeSceneNode(scene->Name(), false);
  }
  if (!node || !gm) return false;
  // The root object outlives the scene that is loaded again.
  if (node == _currentSceneNode)
    gm->StartRoutine(ReloadScene());
  else
    gm->StartRoutine(LoadingScreen::LoadScene(node));
  return true;
}

}  // namespace game
