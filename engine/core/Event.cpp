/*
 * Reports a listener's exception with the owner's scene path when the id still finds a component
 * or scene object; an owner that is gone or is neither gets the message alone.
 */
#include "engine/core/Event.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::event_detail {

void LogListenerFailure(ObjectId owner, const char* what) {
  Object* o = Object::Find(owner);
  const SceneObject* where = nullptr;
  if (auto* c = dynamic_cast<Component*>(o)) {
    where = &c->Owner();
  } else {
    where = dynamic_cast<SceneObject*>(o);
  }
  if (where) {
    Log::Write("Exception in event listener of ", where->Path(), ": ", what);
  } else {
    Log::Write("Exception in event listener: ", what);
  }
}

}  // namespace engine::event_detail
