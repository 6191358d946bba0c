// Delivers one pointer event to the components of a scene object that handle it, and finds the first
// object up the hierarchy that handles an event. Only enabled components on active objects take
// events; a handler may destroy or disable others without harm.
#pragma once

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class ExecuteEvents {
 public:
  template <class H>
  static bool CanHandle(const SceneObject& object) {
    if (!object.ActiveInHierarchy()) return false;
    for (auto& c : object.Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
  }

  template <class H>
  static SceneObject* GetEventHandler(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->Parent())
      if (CanHandle<H>(*o)) return o;
    return nullptr;
  }

  // Calls the handler on every component of the object that has it; false when none had.
  template <class H>
  static bool Execute(SceneObject* object, const PointerEventData& data, void (H::*method)(const PointerEventData&),
                      const char* hook) {
    if (!object || !object->ActiveInHierarchy()) return false;
    std::vector<Ref<Component>> handlers;
    for (auto& c : object->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
      Component* c = ref.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      H* h = dynamic_cast<H*>(c);
      Runtime::Guard(*c, hook, [h, method, &data] { (h->*method)(data); });
    }
    return !handlers.empty();
  }

  // Delivers to the first object up the hierarchy that handles the event; returns it.
  template <class H>
  static SceneObject* ExecuteHierarchy(SceneObject* object, const PointerEventData& data,
                                       void (H::*method)(const PointerEventData&), const char* hook) {
    SceneObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, data, method, hook);
    return target;
  }
};

}  // namespace engine
