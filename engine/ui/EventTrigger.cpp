/*
 * Connects pointer event types to callbacks held as data: each entry pairs a type with a callback,
 * and Fire invokes the ones that match. Describe exposes the list and its entries as named fields.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/SceneObject.h"

namespace engine {

DD_REGISTER_ENUM(EventTriggerType, {"PointerEnter", EventTriggerType::PointerEnter},
                 {"PointerExit", EventTriggerType::PointerExit}, {"PointerDown", EventTriggerType::PointerDown},
                 {"PointerUp", EventTriggerType::PointerUp}, {"PointerClick", EventTriggerType::PointerClick},
                 {"Drag", EventTriggerType::Drag}, {"Drop", EventTriggerType::Drop},
                 {"BeginDrag", EventTriggerType::BeginDrag}, {"EndDrag", EventTriggerType::EndDrag})
DD_REGISTER_RECORD(EventTriggerEntry)
DD_REGISTER_COMPONENT(EventTrigger)

void EventTriggerEntry::Describe(TypeBuilder<EventTriggerEntry>& t) {
  t.Field("eventID", &EventTriggerEntry::eventID).Field("callback", &EventTriggerEntry::callback);
}

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) { t.Field("triggers", &EventTrigger::triggers); }

// Several entries may share a type and run in list order, each given the owner's path and the
// event data; with no match nothing happens.
void EventTrigger::Fire(EventTriggerType type, const PointerEventData& e) {
  // Entries are looked up by index: a call may add entries.
  for (size_t i = 0; i < triggers.size(); ++i)
    if (triggers[i].eventID == type) triggers[i].callback.Invoke(Owner().Path(), e);
}

}  // namespace engine
