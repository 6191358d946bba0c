/*
 * Registers the suspension record and describes its damping ratio, frequency and angle by name to
 * the type registry.
 */
#include "engine/physics/JointSuspension2D.h"

namespace engine {

DD_REGISTER_RECORD(JointSuspension2D)

void JointSuspension2D::Describe(TypeBuilder<JointSuspension2D>& t) {
  t.Field("dampingRatio", &JointSuspension2D::dampingRatio)
      .Field("frequency", &JointSuspension2D::frequency)
      .Field("angle", &JointSuspension2D::angle);
}

}  // namespace engine
