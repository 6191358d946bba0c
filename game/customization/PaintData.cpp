/*
 * Ties an authored paint record to its bottle in the scene. Init must run first: it finds the
 * stand, stores the callback and hooks the button. After that a click and EnableBottle both go
 * through the static Enable, while DisableBottle undoes the growth.
 */
#include "game/customization/PaintData.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"

namespace game {

DD_REGISTER_RECORD(PaintData)
void PaintData::Describe(engine::TypeBuilder<PaintData>& t) {
  t.Field("bottleSprite", &PaintData::bottleSprite).Field("color", &PaintData::color);
}

void PaintData::Init(engine::Transform& bottle, std::function<void()> onBottleSelect) {
  engine::SceneObject& object = bottle.Owner();
  _standTransform = object.ChildCount() > 0 ? &object.GetChild(0).GetTransform() : nullptr;
  _onBottleSelect = std::move(onBottleSelect);
  // Without a stand the bottle gets neither click nor picture, though the callback is kept, so
  // EnableBottle still runs it.
  if (!_standTransform) {
    engine::Log::Write("The paint bottle ", object.Path(), " has no stand");
    return;
  }
  // The click keeps copies rather than this record, which lives in a list that may move.
  if (auto* button = object.GetComponent<engine::Button>()) {
    engine::Ref<engine::Transform> stand = _standTransform;
    std::function<void()> select = _onBottleSelect;
    button->onClick.AddListener([stand, select] { Enable(stand, select); });
  }
  engine::SceneObject& standObject = _standTransform->Owner();
  if (standObject.ChildCount() > 0)
    if (auto* image = standObject.GetChild(0).GetComponent<engine::UIImage>()) image->sprite = bottleSprite;
}

void PaintData::Enable(const engine::Ref<engine::Transform>& stand, const std::function<void()>& onBottleSelect) {
  // The callback runs before the growth because it may shrink this same bottle: choosing the
  // current one again sets its stand to 1 and then back to 1.2.
  if (onBottleSelect) onBottleSelect();
  if (stand) stand->SetLocalScale({CHOSEN_SCALE, CHOSEN_SCALE, CHOSEN_SCALE});
}

void PaintData::EnableBottle() { Enable(_standTransform, _onBottleSelect); }

void PaintData::DisableBottle() {
  if (_standTransform) _standTransform->SetLocalScale({1, 1, 1});
}

}  // namespace game
