#include "game/driving/ScoreItem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "game/driving/GameManagers.h"

namespace game {

DD_REGISTER_COMPONENT(ScoreItem)
void ScoreItem::Describe(engine::TypeBuilder<ScoreItem>& t) {
  t.Field("Score", &ScoreItem::Score)
      .Field("type", &ScoreItem::type)
      .Field("Up__Vector3", &ScoreItem::Up__Vector3)
      .Field("speed", &ScoreItem::speed)
      .Field("FadeSpeed", &ScoreItem::FadeSpeed);
}

void ScoreItem::OnFirstFrame() {
  man = engine::Runtime::FindObjectOfType<GameManagers>();
  sprite = GetComponent<engine::SpriteRenderer>();
  trans = &GetTransform();
}

void ScoreItem::OnTriggerBegin(engine::Collider2D& other) {
  if (!other.CompareTag(COLLECTOR_TAG)) return;
  // Every contact pays, also one that begins while the item is still fading.
  if (man) {
    if (type == ScoreType::Coin)
      man->AddCoin(Score);
    else
      man->AddFuel(FULL_TANK);
  }
  Fade = true;
  canCompute = true;
}

void ScoreItem::OnFrame() {
  if (!Fade || !canCompute) return;
  float dt = engine::Time::deltaTime();
  if (trans) trans->Translate(trans->TransformDirection(Up__Vector3 * (dt * speed)));
  engine::Material* material = sprite ? sprite->GetMaterial() : nullptr;
  // A material that never had its colour set draws its sprite as it is: opaque white.
  engine::Color color = engine::Color::White();
  if (material && material->HasProperty("_Color")) color = material->GetColor("_Color");
  if (material && color.a > 0) {
    material->SetColor("_Color", {1, 1, 1, color.a - FadeSpeed * dt});
  } else {
    engine::Destroy(&Owner());
  }
}

}  // namespace game
