/*
 * Zones talk through one static event that each listens to while enabled. A car entering a zone
 * switches that zone's own collider off, broadcasts the zone's type, and then applies the two
 * collider lists. Each listening zone of another type reacts to the broadcast by switching itself
 * on or off.
 */
#include "game/attractions/RollerTrigger.h"

#include "engine/render/Renderer.h"
#include "game/core/Constants.h"
#include "game/driving/CarColliderInfoHolder.h"

namespace game {

DD_REGISTER_ENUM(RollerTriggerType, {"START", RollerTriggerType::START},
                 {"FIRSTCOLLIDER", RollerTriggerType::FIRSTCOLLIDER},
                 {"SECONDCOLLIDER", RollerTriggerType::SECONDCOLLIDER}, {"END", RollerTriggerType::END})
DD_REGISTER_COMPONENT(RollerTrigger)
void RollerTrigger::Describe(engine::TypeBuilder<RollerTrigger>& t) {
  t.Field("rollerTriggerType", &RollerTrigger::rollerTriggerType)
      .Field("onColliderList", &RollerTrigger::onColliderList)
      .Field("offColliderList", &RollerTrigger::offColliderList)
      .Field("nextOnTrigger", &RollerTrigger::nextOnTrigger);
}

void RollerTrigger::OnWake() {
  _coll = GetComponent<engine::Collider2D>();
  if (auto* renderer = GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
}

void RollerTrigger::OnEnabled() { OnRollerCosterTriggerHit.Add(this, &RollerTrigger::OnTriggerHit); }
void RollerTrigger::OnDisabled() { OnRollerCosterTriggerHit.Remove(this, &RollerTrigger::OnTriggerHit); }

void RollerTrigger::OnTriggerBegin(engine::Collider2D& other) {
  if (!other.CompareTag(Constants::CAR_TAG)) return;
  // Goes off before the broadcast and stays off through it, because OnTriggerHit ignores the
  // zone's own type. This keeps one pass from firing it twice.
  if (_coll) _coll->SetEnabled(false);
  auto* holder = other.GetComponent<CarColliderInfoHolder>();
  if (OnRollerCosterTriggerHit.HasListeners()) OnRollerCosterTriggerHit.Invoke(rollerTriggerType, holder);
  // The lists come after the broadcast, so they override the arming done there; a collider in both
  // lists ends up off.
  for (auto& collider : onColliderList)
    if (collider) collider->SetEnabled(true);
  for (auto& collider : offColliderList)
    if (collider) collider->SetEnabled(false);
}

// Other zones of the entered type keep their state. A zone whose nextOnTrigger is SECONDCOLLIDER
// goes on when that type is entered and off when, say, START is.
void RollerTrigger::OnTriggerHit(RollerTriggerType type, CarColliderInfoHolder*) {
  if (type == rollerTriggerType || !_coll) return;
  _coll->SetEnabled(type == nextOnTrigger);
}

}  // namespace game
