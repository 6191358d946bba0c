#include "game/scenes/LevelSelectScene.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/core/AssetLoader.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"

namespace game {

DD_REGISTER_COMPONENT(LevelSelectScene)
void LevelSelectScene::Describe(engine::TypeBuilder<LevelSelectScene>& t) {
  t.Field("content", &LevelSelectScene::content).Field("levelButtons", &LevelSelectScene::levelButtons);
}

void LevelSelectScene::OnWake() {
  StartRoutine(LoadLevelButtonPrefab());
  // Opened on its own (no navigator load running, nothing handed over yet): nobody else will
  // prepare the scene, so it prepares itself.
  if (!SceneBuilder::IsLoading() && !SceneBuilder::CurrentSceneDelegate() && Owner().GetScene())
    StartRoutine(OnSceneLoaded(MakeSceneNode(Owner().GetScene()->Name(), false)));
}

engine::Routine LevelSelectScene::LoadLevelButtonPrefab() {
  if (_levelButtonPrefab.lock()) co_return;
  auto load = AssetLoader::Load<engine::ObjectTemplate>(LevelButtonAddress);
  co_await load;
  if (load->Result()) {
    _levelButtonPrefab = load->Result();
  } else {
    // The store has said why; without buttons the scene still leaves by the back action.
    _prefabFailed = true;
  }
}

engine::Routine LevelSelectScene::OnSceneLoaded(SceneNodePtr sceneNode) {
  engine::Ref<LevelSelectScene> self(this);
  while (!_levelButtonPrefab.lock() && !_prefabFailed) {
    co_await engine::NextFrame();
    if (!self) co_return;
  }
  std::shared_ptr<engine::ObjectTemplate> prefab = _levelButtonPrefab.lock();
  // Buttons of an earlier preparation of this same scene go (opened on its own, the scene prepares
  // itself and the navigator hands it over too), so the list holds one button per level.
  for (auto& old : _madeButtons) {
    if (!old) continue;
    old->SetActive(false);
    engine::Destroy(old.Get());
  }
  _madeButtons.clear();
  if (prefab && content) {
    int number = 0;
    for (LevelButton& entry : levelButtons) {
      engine::SceneObject* instance = engine::Instantiate(*prefab, &content->Owner());
      if (!instance) continue;
      _madeButtons.emplace_back(instance);
      ++number;
      // The buttons show their place in the list, which small children read without words.
      if (auto* label = instance->GetComponentInChildren<engine::Text>()) label->text = std::to_string(number);
      entry.Init(*instance);
      engine::Button* button = entry.Button();
      if (!button) {
        engine::Log::Write("LevelSelectScene: the level button template has no Button");
        continue;
      }
      std::string levelID = entry.levelID;
      button->onClick.AddListener([self, levelID, number] {
        // The first level tapped is the one that loads: a second tap must not change the stored choice.
        if (!self || !SceneBuilder::ClaimChange()) return;
        engine::Preferences::SetInt(SELECTED_LEVEL_KEY, number);
        self->OnLevelSelect(levelID);
      });
    }
  }
  _currentNode = sceneNode;
}

void LevelSelectScene::OnLevelSelect(std::string levelID) {
  // A node of its own, so that going back from the level returns to this scene.
  SceneNodePtr node = MakeSceneNode(std::move(levelID), true);
  if (_currentNode) node->data = _currentNode->data;
  SceneBuilder::SaveSceneNode();
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(LoadingScreen::LoadScene(node));
}

}  // namespace game
