// Calls wired in content for pointer events on its object (a pedal's press and release): each entry
// names an event and the calls it makes.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IDropHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/PersistentEvent.h"

namespace engine {

// Each value is passed to Fire by the one override of the same name in EventTrigger below, so a
// new value has no effect until a handler passes it on.
enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  Drag,
  Drop,
  BeginDrag,
  EndDrag
};

// The event defaults to a click, so an entry that leaves eventID unset is a click entry.
struct EventTriggerEntry {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  PersistentEvent<const PointerEventData&> callback;

  DD_TYPE(EventTriggerEntry)
};

// ExecuteEvents finds handlers by dynamic_cast, so an enabled trigger counts as handling all nine
// events, even those no entry names. With only a PointerEnter entry on a button's child icon,
// GetEventHandler for a click starting at the icon stops there and never reaches the button.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
  DD_TYPE(EventTrigger)

 public:
  // Nothing here makes eventID unique, so several entries may name the same event.
  std::vector<EventTriggerEntry> triggers;

  void OnPointerEnter(const PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
  void OnPointerExit(const PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
  void OnPointerDown(const PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
  void OnPointerUp(const PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
  void OnPointerClick(const PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
  void OnBeginDrag(const PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
  void OnDrag(const PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
  void OnEndDrag(const PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }
  void OnDrop(const PointerEventData& e) override { Fire(EventTriggerType::Drop, e); }

 private:
  // Common end of the nine overrides: type tells which event arrived, and e is the caller's own
  // object, passed by reference without a copy.
  void Fire(EventTriggerType type, const PointerEventData& e);
};

}  // namespace engine
