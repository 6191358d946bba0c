/*
 * Loads the picker's template, shows it through ScreenManager and leads from it to one of two
 * painting scenes. ShowScreen is static and runs before any picker exists, so a shared flag,
 * _showing, marks the time until the screen is up. After that, Close, Open and OnBack act only
 * while this picker is the current screen.
 */
#include "game/scenes/PaintingPicker.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/MethodRegistry.h"
#include "game/core/AssetLoader.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/SceneBuilder.h"
#include "game/core/ScreenManager.h"
#include "game/screens/ScreenSound.h"

namespace game {

DD_REGISTER_COMPONENT(PaintingPicker)
DD_REGISTER_METHOD(PaintingPicker, Close)
DD_REGISTER_METHOD(PaintingPicker, OpenColoring)
DD_REGISTER_METHOD(PaintingPicker, OpenStampPainting)
void PaintingPicker::Describe(engine::TypeBuilder<PaintingPicker>& t) {
  DescribeScreen(t);
  t.Field("onStartSFX", &PaintingPicker::onStartSFX).Field("onEndSFX", &PaintingPicker::onEndSFX);
}

namespace {
const int In = engine::Animator::StringToHash("In");
}  // namespace

bool PaintingPicker::IsShown() {
  // The flag covers loading and the change of screen; the cast covers the time after ShowScreen
  // has ended, while the picker stays current.
  return _showing || dynamic_cast<PaintingPicker*>(ScreenManager::current()) != nullptr;
}

engine::Routine PaintingPicker::ShowScreen() {
  // Raised before the first wait, so a second request during the load already finds IsShown true.
  _showing = true;
  // The destructor lowers the flag on every way out of the routine, including the early returns
  // for a failed load or a template without a picker.
  struct Shown {
    ~Shown() { _showing = false; }
  } shown;
  auto load = AssetLoader::Load<engine::ObjectTemplate>(ADDRESS);
  co_await load;
  if (!load->Result()) co_return;  // the store has logged why; home stays as it is
  engine::Ref<PaintingPicker> screen = ScreenManager::Instantiate<PaintingPicker>(*load->Result());
  if (!screen) {
    engine::Log::Write("Template ", ADDRESS, " has no PaintingPicker");
    co_return;
  }
  co_await ScreenManager::SetScreenAsync(screen);
}

void PaintingPicker::Close() {
  // Does nothing while a screen change is still running, so a tap cannot start another one on top
  // of it.
  if (ScreenManager::current() == this && !ScreenManager::IsSettingScreen()) ScreenManager::SetScreen(nullptr);
}

void PaintingPicker::OpenColoring() { Open(COLORING_SCENE); }
void PaintingPicker::OpenStampPainting() { Open(STAMP_PAINTING_SCENE); }

void PaintingPicker::Open(const std::string& sceneId) {
  // One choice per picker: a second tap while the first change runs is ignored.
  GameManager* gm = GameManager::Instance();
  if (!gm || LoadingScreen::IsChangingScene() || ScreenManager::current() != this) return;
  SceneBuilder::SaveSceneNode();
  // The loading screen takes this screen's place, so the picker goes as the change begins.
  gm->StartRoutine(LoadingScreen::LoadScene(MakeSceneNode(sceneId, false)));
}

bool PaintingPicker::OnBack() {
  Close();
  // Returned even when Close declined to act.
  return true;
}

void PaintingPicker::OnWake() {
  _animator = GetComponent<engine::Animator>();
  // The loaded keys go into separate members, which OnEnter and OnExit play; the described fields
  // only name the clips.
  ScreenSound::Preload(onStartSFX, &_onStartSFX);
  ScreenSound::Preload(onEndSFX, &_onEndSFX);
}

engine::Routine PaintingPicker::OnEnter(engine::Ref<IScreen>, engine::Ref<engine::Canvas>) {
  SetIsActive(true);
  ScreenSound::Play(_onStartSFX);
  if (_animator) _animator->SetTrigger(In);
  co_return;
}

engine::Routine PaintingPicker::OnExit(engine::Ref<IScreen>) {
  SetIsActive(false);
  ScreenSound::Play(_onEndSFX);
  co_return;
}

}  // namespace game
