/*
 * Places the balloon on its target at the start, then hands the target's x and y to the joint each
 * frame.
 */
#include "game/driving/BaloonFollow.h"

namespace game {

DD_REGISTER_COMPONENT(BaloonFollow)
void BaloonFollow::Describe(engine::TypeBuilder<BaloonFollow>& t) {
  t.Field("targryJoint", &BaloonFollow::targryJoint).Field("target", &BaloonFollow::target);
}

void BaloonFollow::OnFirstFrame() {
  if (target) GetTransform().SetPosition(target->position());
}

void BaloonFollow::OnFrame() {
  // Both references are optional.
  if (!target || !targryJoint) return;
  engine::Vec3 p = target->position();
  targryJoint->SetTarget({p.x, p.y});
}

}  // namespace game
