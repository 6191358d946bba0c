// Transform lives in the engine core, which knows nothing of content; its fields are registered here
// so that transforms (and registered subclasses through Base<Transform>()) are read and copied.
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

namespace {
void DescribeTransform(TypeBuilder<Transform>& t) {
  t.Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale);
}
}  // namespace

DD_REGISTER_EXTERNAL(Transform, "Transform", Component, DescribeTransform)

}  // namespace engine
