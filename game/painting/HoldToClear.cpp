/*
 * Counts in _held how long a press lasts, clears the picture once that reaches holdSeconds, and
 * scales the fill to match on each frame. The pointer events start and stop the count, while
 * OnFrame moves it.
 */
#include "game/painting/HoldToClear.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(HoldToClear)

void HoldToClear::Describe(engine::TypeBuilder<HoldToClear>& t) {
  t.Field("fill", &HoldToClear::fill)
      .Field("history", &HoldToClear::history)
      .Field("holdSeconds", &HoldToClear::holdSeconds)
      .Field("clearSFX", &HoldToClear::clearSFX);
}

void HoldToClear::OnWake() {
  ShowFill();
  engine::Ref<HoldToClear> self(this);
  // Loading may finish after this component is gone, so the callback holds a Ref and checks it.
  if (AudioSystem* audio = AudioSystem::Instance())
    audio->LoadAudioClip(clearSFX, [self](const std::string& key) {
      if (self) self->clearSFX = key;
    });
}

void HoldToClear::OnPointerDown(const engine::PointerEventData&) {
  _holding = true;
  _held = 0;
}

void HoldToClear::OnPointerUp(const engine::PointerEventData&) { _holding = false; }
void HoldToClear::OnPointerExit(const engine::PointerEventData&) { _holding = false; }

void HoldToClear::OnFrame() {
  float dt = engine::Time::deltaTime();
  if (_holding) {
    _held += dt;
    if (_held >= holdSeconds) {
      // Holding ends here, so a finger that stays down clears once and has to press again.
      _holding = false;
      _held = 0;
      if (DrawingHistory* h = history.Get()) h->ClearDrawing();
      if (AudioSystem* audio = AudioSystem::Instance()) audio->PlayOneShot(clearSFX);
    }
  } else if (_held > 0) {
    // Let go early: the bubble empties twice as fast as it filled.
    _held = std::max(0.0f, _held - 2 * dt);
  }
  ShowFill();
}

void HoldToClear::ShowFill() {
  // A hold time of zero must not be divided by; the fill then stays at nothing.
  float s = holdSeconds > 0 ? std::clamp(_held / holdSeconds, 0.0f, 1.0f) : 0;
  if (engine::Transform* f = fill.Get()) f->SetLocalScale({s, s, 1});
}

}  // namespace game
