/*
 * Loads the overlay's template on demand, builds a screen from it and hands it to ScreenManager,
 * which is then left to enter it. The buttons lead out of the level, either through the
 * GameManager's back action or by replaying the current scene. Leaving goes through
 * DestroyInstanceLater, which works on the shared _instance and keeps the object for a moment so
 * that it can animate out. The sound keys are class-wide too, filled when a screen wakes.
 */
#include "game/screens/GameOverScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/AssetLoader.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "game/screens/ScreenSound.h"

namespace game {

DD_REGISTER_COMPONENT(GameOverScreen)
void GameOverScreen::Describe(engine::TypeBuilder<GameOverScreen>& t) {
  DescribeScreen(t);
  t.Field("onStartSFX", &GameOverScreen::onStartSFX)
      .Field("onEndSFX", &GameOverScreen::onEndSFX)
      .Field("onClickSFX", &GameOverScreen::onClickSFX)
      .Field("homeButton", &GameOverScreen::homeButton)
      .Field("replayButton", &GameOverScreen::replayButton);
}

namespace {
const int In = engine::Animator::StringToHash("In");
const int Out = engine::Animator::StringToHash("Out");
}  // namespace

void GameOverScreen::ResetForNewRun() {
  _onStartSFX.clear();
  _onEndSFX.clear();
  _onClickSFX.clear();
  _instance = nullptr;
  _screenPrefab.reset();
}

engine::Routine GameOverScreen::ShowScreen() {
  // A template that is still alive is used again without loading. An expired one is loaded anew,
  // and it is remembered only after its root has proved to carry the component.
  std::shared_ptr<engine::ObjectTemplate> prefab = _screenPrefab.lock();
  if (!prefab) {
    auto load = AssetLoader::Load<engine::ObjectTemplate>(ADDRESS);
    co_await load;
    std::shared_ptr<engine::ObjectTemplate> loaded = load->Result();
    if (!loaded) co_return;  // the store has said why; the level stays over
    if (!loaded->Root().GetComponent<GameOverScreen>()) {
      engine::Log::Write("Template ", ADDRESS, " has no GameOverScreen");
      co_return;
    }
    _screenPrefab = loaded;
    prefab = std::move(loaded);
  }
  GameOverScreen* screen = ScreenManager::Instantiate<GameOverScreen>(*prefab);
  if (!screen) co_return;
  _instance = screen;
  // The listeners go on before the screen is handed over, so that no tap can find a button without
  // its action.
  screen->WireButtons();
  ScreenManager::SetScreen(_instance);
}

void GameOverScreen::WireButtons() {
  if (homeButton) {
    homeButton->onClick.AddListener([] {
      if (GameManager* gm = GameManager::Instance()) gm->OnBack();
    });
  }
  if (replayButton) {
    // The listener keeps a Ref and tests it at the click instead of relying on a bare this.
    engine::Ref<GameOverScreen> self(this);
    replayButton->onClick.AddListener([self] {
      if (self) self->SetButtonsUsable(false);  // one reload per game over, however fast the taps
      if (!SceneBuilder::ReplayCurrentScene()) {
        // Nothing to play again: the screen goes rather than stay up with dead buttons.
        engine::Log::Line("GameOverScreen: no scene to reload");
        ScreenManager::SetScreen(nullptr);
      }
    });
  }
}

void GameOverScreen::OnWake() {
  _animator = GetComponent<engine::Animator>();
  ScreenSound::Preload(onStartSFX, &_onStartSFX);
  ScreenSound::Preload(onEndSFX, &_onEndSFX);
  ScreenSound::Preload(onClickSFX, &_onClickSFX);
}

engine::Routine GameOverScreen::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) {
  ScreenSound::Play(_onStartSFX);
  SetIsActive(true);
  if (_animator) _animator->SetTrigger(In);
  co_await engine::NextFrame();
}

engine::Routine GameOverScreen::OnExit(engine::Ref<IScreen>) {
  ScreenSound::Play(_onEndSFX);
  SetIsActive(false);
  if (_animator) _animator->SetTrigger(Out);
  DestroyInstanceLater();
  co_await engine::NextFrame();
}

// Starts the farewell itself, without asking ScreenManager for another screen, and returns false
// where ParentsCornerScreen::OnBack returns true to keep the scene in place.
bool GameOverScreen::OnBack() {
  DestroyInstanceLater();
  return false;
}

void GameOverScreen::SetButtonsUsable(bool usable) {
  if (homeButton) homeButton->interactable = usable;
  if (replayButton) replayButton->interactable = usable;
}

void GameOverScreen::DestroyInstanceLater() {
  if (!_instance) return;
  _instance->SetButtonsUsable(false);  // nothing is pressed on the way out
  if (_instance->_animator) _instance->_animator->SetTrigger(Out);
  // The object stays for DESTROY_DELAY, half a second, which gives the Out animation time to be
  // seen.
  engine::Destroy(&_instance->Owner(), DESTROY_DELAY);
}

}  // namespace game
