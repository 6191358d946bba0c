#include "game/core/ScreenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "game/core/GameManager.h"

namespace game {

DD_REGISTER_COMPONENT(ScreenManager)
void ScreenManager::Describe(engine::TypeBuilder<ScreenManager>& t) { t.Field("screenCanvas", &ScreenManager::screenCanvas); }

void ScreenManager::OnFirstFrame() {
  // A copy of the root object that arrives with the first scene loaded again removes itself; it must
  // not hand the overlay to its own canvas, which goes with it.
  if (auto* root = GetComponent<GameManager>(); root && GameManager::Instance() != root) return;
  if (screenCanvas) {
    _canvas = screenCanvas;
  } else {
    _canvas = GetComponentInChildren<engine::Canvas>(true);
  }
  engine::KeepAcrossLoads(Owner());
}

engine::SceneObject* ScreenManager::Instantiate(const engine::ObjectTemplate& templ) {
  engine::SceneObject* parent = _canvas ? &_canvas->Owner() : nullptr;
  return engine::Instantiate(templ, parent);
}

engine::Routine ScreenManager::SetScreenAsync(engine::Ref<IScreen> screen) {
  while (isSettingScreen) {
    engine::Log::Line("Waiting...");
    co_await engine::Seconds(0.1f);
  }
  isSettingScreen = true;
  // Released however this routine ends (finished, stopped with its host, or failed).
  struct Release {
    ~Release() { isSettingScreen = false; }
  } release;
  engine::Ref<IScreen> previous = _current;
  if (previous) {
    co_await previous->OnExit(screen);
    if (previous && !previous->IsActive()) engine::Destroy(&previous->Owner());
  }
  if (screen) co_await screen->OnEnter(previous, _canvas);
  _current = screen;
}

void ScreenManager::SetScreen(engine::Ref<IScreen> screen) {
  if (GameManager* gm = GameManager::Instance()) gm->StartRoutine(SetScreenAsync(screen));
}

bool ScreenManager::OnBack() { return _current ? _current->OnBack() : false; }

}  // namespace game
