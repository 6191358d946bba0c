/*
 * Plays a burst of stars and confetti, with a sound, when the mini-game on the same object
 * announces its end. Waking loads the sound and keeps the key the loader hands back; enabling and
 * disabling join and leave the end event, whose handler starts the Celebrate routine. That routine
 * builds the pieces under one canvas object, places them each frame from the elapsed time, and
 * destroys that object at the end.
 */
#include "game/minigames/MiniGameCelebration.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "game/core/AudioSystem.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(MiniGameCelebration)
void MiniGameCelebration::Describe(engine::TypeBuilder<MiniGameCelebration>& t) {
  t.Field("celebrateSFX", &MiniGameCelebration::celebrateSFX)
      .Field("star", &MiniGameCelebration::star)
      .Field("stars", &MiniGameCelebration::stars)
      .Field("confetti", &MiniGameCelebration::confetti);
}

void MiniGameCelebration::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || celebrateSFX.empty()) return;
  // The load may finish after this component is gone, so the callback holds a Ref and tests it
  // before writing the key.
  engine::Ref<MiniGameCelebration> self(this);
  audio->LoadAudioClip(celebrateSFX, [self](const std::string& key) {
    if (self) self->celebrateSFX = key;
  });
}

// The event is static, shared by all mini-games, which is why the handler compares owners.
// OnDisabled must remove the same pair that is added here.
void MiniGameCelebration::OnEnabled() {
  MiniGameScript::OnMiniGameEnded.Add(this, &MiniGameCelebration::CbOnMiniGameEnded);
}

void MiniGameCelebration::OnDisabled() {
  MiniGameScript::OnMiniGameEnded.Remove(this, &MiniGameCelebration::CbOnMiniGameEnded);
}

void MiniGameCelebration::CbOnMiniGameEnded(MiniGameScript* miniGame) {
  // Its own mini-game only, and once: a second end announcement changes nothing.
  if (!miniGame || &miniGame->Owner() != &Owner() || _burst) return;
  if (AudioSystem* audio = AudioSystem::Instance(); audio && !celebrateSFX.empty()) audio->PlayOneShot(celebrateSFX);
  // Celebrate sets _burst before its first wait; the check above relies on it to refuse a second
  // start.
  StartRoutine(Celebrate());
}

namespace {
// Starting values that stay fixed: position and turn are worked out afresh from them each frame,
// so uneven frame times do not bend a path. The sign of spin gives the turning direction.
struct Piece {
  engine::Ref<engine::SceneObject> object;
  engine::Vec2 from;
  engine::Vec2 velocity;
  float spin;
  float size;
};

const engine::Color CONFETTI[] = {{1.0f, 0.25f, 0.35f, 1}, {1.0f, 0.75f, 0.1f, 1},  {0.2f, 0.8f, 0.35f, 1},
                                  {0.2f, 0.55f, 1.0f, 1},  {0.65f, 0.35f, 1.0f, 1}, {1.0f, 0.5f, 0.1f, 1}};
}  // namespace

// Stars fly out from the middle and confetti rains from the top, falling and turning, then all of it
// fades. Counted in real time, so it runs whatever the level does with its clock.
engine::Routine MiniGameCelebration::Celebrate() {
  engine::SceneObject& burst = engine::SceneObject::Create("Celebration", &Owner());
  _burst = &burst;
  burst.AddComponent<engine::RectTransform>();
  auto& canvas = burst.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
  canvas.sortingOrder = SORTING_ORDER;
  auto& scaler = burst.AddComponent<engine::CanvasScaler>();
  scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {1280, 720};
  // Expand keeps the canvas at least 1280 by 720, so confetti starting up to 620 either side of
  // the middle begins within its width.
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;

  std::vector<Piece> pieces;
  auto add = [&](bool isStar, int index) {
    engine::SceneObject& o = engine::SceneObject::Create(isStar ? "Star" : "Confetti", &burst);
    auto& rect = o.AddComponent<engine::RectTransform>();
    auto& image = o.AddComponent<engine::UIImage>();
    image.raycastTarget = false;
    Piece p{&o, {}, {}, engine::Random::Range(-360.0f, 360.0f), 0};
    if (isStar) {
      image.sprite = star;
      image.preserveAspect = true;
      // With 8 stars the step is 45 degrees and the random part at most 27, so star 1 flies
      // between 45 and 72 degrees and no two share a direction.
      float angle = 2 * std::numbers::pi_v<float> * (static_cast<float>(index) + engine::Random::Range(0.0f, 0.6f)) /
                    static_cast<float>(std::max(1, stars));
      float speed = engine::Random::Range(380.0f, 620.0f);
      p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
      p.size = engine::Random::Range(70.0f, 120.0f);
    } else {
      image.color = CONFETTI[index % std::size(CONFETTI)];
      p.from = {engine::Random::Range(-620.0f, 620.0f), engine::Random::Range(380.0f, 520.0f)};
      p.velocity = {engine::Random::Range(-60.0f, 60.0f), -engine::Random::Range(260.0f, 480.0f)};
      p.size = engine::Random::Range(18.0f, 30.0f);
    }
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, p.size);
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, isStar ? p.size : p.size * 0.55f);
    rect.SetAnchoredPosition(p.from);
    pieces.push_back(p);
  };
  for (int i = 0; i < stars; ++i) add(true, i);
  for (int i = 0; i < confetti; ++i) add(false, i);

  engine::Ref<engine::SceneObject> self(&burst);
  for (float s = 0; s < SECONDS; s += engine::Time::unscaledDeltaTime()) {
    if (!self) co_return;
    // Opaque for the first 60 percent of the time, then linear to zero: at 80 percent it is 0.5.
    float fade = s < SECONDS * 0.6f ? 1.0f : (SECONDS - s) / (SECONDS * 0.4f);
    // A star of speed 500 gets farthest at about 1.43 seconds, some 357 units out; past that the
    // formula brings it back. For confetti, spin also shifts the sway, so pieces do not swing in
    // step.
    for (Piece& p : pieces) {
      engine::SceneObject* o = p.object.Get();
      if (!o) continue;
      auto* rect = o->GetComponent<engine::RectTransform>();
      // Stars slow down as they fly out; confetti drifts down with a little sway.
      engine::Vec2 at = p.object->name == "Star"
                            ? p.from + p.velocity * (s - 0.35f * s * s)
                            : p.from + p.velocity * s + engine::Vec2{30.0f * std::sin(6.0f * s + p.spin), 0};
      rect->SetAnchoredPosition(at);
      o->GetTransform().SetLocalEulerAngles({0, 0, p.spin * s});
      if (auto* image = o->GetComponent<engine::UIImage>()) image->color.a = fade;
    }
    co_await engine::NextFrame();
  }
  if (self) engine::Destroy(self.Get());
}

}  // namespace game
