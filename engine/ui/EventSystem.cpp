/*
 * Hit-tests the pointers once a frame and turns the results into enter, exit, down, up, click,
 * drag and drop calls. OnInput has the canvases updated, then passes the touches, or the mouse
 * when there are none, to ProcessPointer, which raycasts, settles enter and exit, handles a press
 * and then either a release or a drag. What has to last between frames sits in the
 * PointerEventData kept per pointer id in _pointers. Objects are remembered there as Ref, since a
 * handler may destroy them. ProcessHover runs last and works from colliders alone.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Control.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IDropHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// A local static is built on first use, so a default picker can be set even while other globals
// are still being initialised. It stays empty until then, which PickWorld tests for.
EventSystem::WorldPicker& DefaultPicker() {
  static EventSystem::WorldPicker picker;
  return picker;
}

// The nearest shared ancestor, where an object counts as its own ancestor. Null when either is
// null or they share no root, and HandleEnterAndExit then walks right up to the root.
SceneObject* Common(SceneObject* a, SceneObject* b) {
  for (SceneObject* x = a; x; x = x->Parent())
    for (SceneObject* y = b; y; y = y->Parent())
      if (x == y) return x;
  return nullptr;
}

// A collider's object under a screen point; the point on the scene plane through the main camera.
RaycastResult WorldHit(SceneObject& o, Vec2 screen) {
  RaycastResult hit;
  hit.object = Ref<SceneObject>(o);
  hit.screenPosition = screen;
  const Camera* camera = Camera::Main();
  // With no main camera the screen point cannot be mapped to the scene, so the object's own
  // position stands in.
  Vec3 w = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : o.GetTransform().position();
  hit.worldPosition = {w.x, w.y, 0};
  return hit;
}

// The graphics that take pointer hits under an active object, in drawing order.
void CollectTargets(SceneObject& o, std::vector<Graphic*>& out) {
  // Leaving here skips the whole subtree. ActiveSelf is enough below the canvas because each
  // parent was tested on the way down.
  if (!o.ActiveSelf()) return;
  const auto& components = o.Components();
  for (size_t i = 1; i < components.size(); ++i)  // the first is the transform
    if (auto* g = dynamic_cast<Graphic*>(components[i].get()); g && g->IsActiveAndEnabled() && g->raycastTarget)
      out.push_back(g);
  // Children follow their parent's graphics, so later entries lie on top; RaycastUI depends on
  // this when it reads the list backwards.
  for (int i = 0; i < o.ChildCount(); ++i) CollectTargets(o.GetChild(i), out);
}

// Hover hooks go to every live behaviour of the object.
void Hover(SceneObject* o, void (Behaviour::*hook)(), const char* name) {
  if (!o || !o->ActiveInHierarchy()) return;
  // The behaviours are gathered before the first hook runs because a hook may change the component
  // list or destroy a behaviour; each one is checked again just before its call.
  std::vector<Ref<Behaviour>> list;
  for (auto& c : o->Components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled()) list.emplace_back(b);
  for (auto& ref : list)
    if (Behaviour* b = ref.Get(); b && b->IsActiveAndEnabled()) Runtime::Guard(*b, name, [b, hook] { (b->*hook)(); });
}

}  // namespace

EventSystem& EventSystem::Get() { return Runtime::Get().System<EventSystem>(); }

// Serves the event systems that have no picker of their own. Passing an empty function brings back
// the pick through the main camera.
void EventSystem::SetDefaultWorldPicker(WorldPicker picker) { DefaultPicker() = std::move(picker); }

namespace {

// Through the main camera onto the scene plane, then the colliders there, nearest the camera first.
std::vector<SceneObject*> PickThroughMainCamera(Vec2 screen) {
  std::vector<SceneObject*> out;
  const Camera* camera = Camera::Main();
  if (!camera) return out;
  Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  uint32_t mask = Physics2D::DEFAULT_RAYCAST_LAYERS & camera->cullingMask;
  for (Collider2D* c : Physics2D::OverlapPointAll({world.x, world.y}, mask)) {
    SceneObject* o = &c->Owner();
    // An object with several colliders under the point is listed once, at the place of its nearest
    // one.
    if (std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
  }
  return out;
}

}  // namespace

std::vector<SceneObject*> EventSystem::PickWorld(Vec2 screen) const {
  if (_picker) return _picker(screen);
  if (DefaultPicker()) return DefaultPicker()(screen);
  return PickThroughMainCamera(screen);
}

// Canvases and their graphics are both walked from last to first, so the first graphic to pass the
// tests is the topmost. One that fails a test is skipped and does not shield what lies beneath it.
RaycastResult EventSystem::RaycastUI(Vec2 screen) {
  UISystem& ui = Runtime::Get().System<UISystem>();
  auto canvases = _rayCanvases.Take();
  ui.RootCanvases(*canvases);
  for (auto it = canvases->rbegin(); it != canvases->rend(); ++it) {
    Canvas* canvas = *it;
    Vec3 world = canvas->ScreenToWorld(screen);
    auto targets = _rayTargets.Take();
    std::vector<Graphic*>& graphics = *targets;
    CollectTargets(canvas->Owner(), graphics);
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
      Graphic* g = graphics[i];
      RectTransform& rt = g->rectTransform();
      Vec3 local = rt.InverseTransformPoint(world);
      Rect r = rt.rect();
      // Compared in the graphic's own space, edges included: for a rectangle from -50 to 50, a
      // local x of 50 hits and 50.1 misses.
      if (local.x < r.x || local.x > r.xMax() || local.y < r.y || local.y > r.yMax()) continue;
      if (!RectMask2D::PassesMasks(g->Owner(), world)) continue;
      if (!CanvasGroup::On(g->Owner()).blocksRaycasts) continue;
      if (!g->IsRaycastLocationValid(screen)) continue;
      RaycastResult hit;
      hit.object = Ref<SceneObject>(g->Owner());
      hit.isUI = true;
      hit.worldPosition = world;
      hit.screenPosition = screen;
      // The index in this canvas's target list, so depths compare only within one canvas.
      hit.depth = i;
      return hit;
    }
  }
  return {};
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) {
  std::vector<RaycastResult> hits;
  // Only the topmost element counts among user-interface hits: what it covers cannot be reached.
  RaycastResult ui = RaycastUI(screen);
  if (ui.IsValid()) hits.push_back(ui);
  for (SceneObject* o : PickWorld(screen)) hits.push_back(WorldHit(*o, screen));
  return hits;
}

// Answers from the raycast last stored by ProcessPointer, without a new hit test. An id with no
// entry, such as a lifted finger, gives false.
bool EventSystem::IsPointerOverUI(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it != _pointers.end() && it->second.pointerCurrentRaycast.IsValid() && it->second.pointerCurrentRaycast.isUI;
}

// Points into the map, so it must not be kept beyond the pointer's life: a finger's entry is
// erased in the frame it lifts.
const PointerEventData* EventSystem::Pointer(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : &it->second;
}

void EventSystem::OnShutdown() {
  _pointers.clear();
  _selected.Reset();
  _mouseSeen = false;
  _hoverTarget.Reset();
}

void EventSystem::OnInput() {
  Runtime::Get().System<UISystem>().UpdateCanvases();

  for (const Touch& t : Input::touches()) {
    auto [it, fresh] = _pointers.try_emplace(t.fingerId);
    bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A finger put down and lifted within one frame (a quick tap) is new and already ended.
    bool began = t.phase == TouchPhase::Began || fresh;
    PointerEventData& p = it->second;
    if (began) {
      p = PointerEventData{};
      p.pointerId = t.fingerId;
      // Starting from the touch's own position makes its first delta zero instead of a jump from
      // the origin.
      p.position = t.position;
    }
    p.pressure = t.pressure;
    ProcessPointer(p, {t.position, began, ended});
    if (ended) {
      // A lifted finger is over nothing, so what it had entered gets its exit here, after the up
      // and click sent by ProcessPointer.
      HandleEnterAndExit(p, nullptr);
      // p refers into this entry and must not be used after the erase.
      _pointers.erase(t.fingerId);
    }
  }
  // Touches that vanished without an end (a reset device) leave quietly.
  std::erase_if(_pointers, [](auto& kv) {
    // The mouse is not among the touches, so without this test its entry would be dropped each
    // frame.
    if (kv.first == PointerEventData::MOUSE_LEFT) return false;
    for (const Touch& t : Input::touches())
      if (t.fingerId == kv.first) return false;
    return true;
  });

  // A device with touches has no mouse to speak of; a mouse counts once it has moved or pressed.
  _mouseSeen = _mouseSeen || Input::mousePosition() != Vec2{} || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
  if (Input::touchCount() == 0 && _mouseSeen) {
    auto [mouse, fresh] = _pointers.try_emplace(PointerEventData::MOUSE_LEFT);
    if (fresh) mouse->second.position = Input::mousePosition();
    ProcessPointer(mouse->second, {Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0)});
  }

  ProcessHover();
}

void EventSystem::ProcessPointer(PointerEventData& p, const PointerFrame& f) {
  // Taken before the position is overwritten: from x 100 to 104 gives 4.
  p.delta = f.position - p.position;
  p.position = f.position;
  p.pointerCurrentRaycast = RaycastUI(p.position);
  if (!p.pointerCurrentRaycast.IsValid()) {
    // Colliders are looked up only where no element takes the pointer.
    std::vector<SceneObject*> under = PickWorld(p.position);
    if (!under.empty()) p.pointerCurrentRaycast = WorldHit(*under.front(), p.position);
  }
  // Comes before the press, so an object is entered before it is told of a pointer going down.
  HandleEnterAndExit(p, p.pointerCurrentRaycast.object.Get());
  if (f.pressed) ProcessPress(p);
  // With both flags set, as in a quick tap, down, up and click all go out in this one frame. A
  // frame with a release sends no OnDrag.
  if (f.released) {
    ProcessRelease(p);
  } else {
    ProcessDrag(p);
  }
}

void EventSystem::ProcessPress(PointerEventData& p) {
  SceneObject* over = p.pointerCurrentRaycast.object.Get();
  p.eligibleForClick = true;
  p.delta = {};
  p.dragging = false;
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;
  // Compares the control found up the hierarchy, so pressing a label inside the selected control
  // keeps the selection, while pressing empty space clears it. This precedes OnPointerDown so that
  // a selection made by that handler is not undone.
  if (ExecuteEvents::GetEventHandler<Control>(over) != _selected.Get()) _selected.Reset();

  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      over, p, &IPointerDownHandler::OnPointerDown, "OnPointerDown");
  // A press that nothing handles still belongs to an object that handles clicks.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  float now = Time::unscaledTime();
  if (pressed && p.lastPress.Get() == pressed) {
    // Time runs from press to press. With 0.3 seconds, presses on one object at 1.0, 1.2 and 1.4
    // count 1, 2 and 3, and one at 1.8 starts again at 1.
    p.clickCount = now - p.clickTime < doubleClickTime ? p.clickCount + 1 : 1;
  } else {
    p.clickCount = 1;
  }
  p.clickTime = now;
  p.pointerPress = Ref<SceneObject>(pressed);
  // Outlives the release, which resets pointerPress, so that the next press can be compared with
  // it.
  p.lastPress = Ref<SceneObject>(pressed);
  p.rawPointerPress = Ref<SceneObject>(over);
  // Found separately from the pressed object: for a button in a draggable list, the button takes
  // the press and the list the drag.
  SceneObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
  p.pointerDrag = Ref<SceneObject>(drag);
  if (drag)
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(
        drag, p, &IInitializePotentialDragHandler::OnInitializePotentialDrag, "OnInitializePotentialDrag");
}

void EventSystem::ProcessRelease(PointerEventData& p) {
  SceneObject* over = p.pointerCurrentRaycast.object.Get();
  // Goes to the object that was pressed, even if the pointer has since moved off it.
  ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
  SceneObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
  SceneObject* pressed = p.pointerPress.Get();
  // The null test matters: with nothing pressed and nothing clickable below, both sides would be
  // null and equal. A click and a drop exclude each other.
  if (pressed && pressed == clickTarget && p.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, p, &IPointerClickHandler::OnPointerClick, "OnPointerClick");
  } else if (p.pointerDrag && p.dragging) {
    ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, p, &IDropHandler::OnDrop, "OnDrop");
  }
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  // Follows the drop, and the drag state is cleared only afterwards, so both handlers can still
  // read pointerDrag and dragging.
  if (p.pointerDrag && p.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), p, &IEndDragHandler::OnEndDrag, "OnEndDrag");
  p.dragging = false;
  p.pointerDrag.Reset();
}

void EventSystem::ProcessDrag(PointerEventData& p) {
  if (!p.IsPointerMoving() || !p.pointerDrag) return;
  if (!p.dragging) {
    Vec2 moved = p.pressPosition - p.position;
    // Squared lengths save a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 = 100,
    // which is not below 100, so the drag begins at exactly ten pixels.
    if (p.useDragThreshold && moved.SqrLength() < dragThreshold * dragThreshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.Get(), p, &IBeginDragHandler::OnBeginDrag, "OnBeginDrag");
    p.dragging = true;
  }
  // A drag takes the press away from an object that is not the one dragged (a button in a list).
  if (p.pointerPress && p.pointerPress.Get() != p.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp, "OnPointerUp");
    // With the press dropped, this block does not run again for the same press, and ProcessRelease
    // has no object left to send an up or click to.
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
  }
  // Also runs in the frame the drag begins, right after OnBeginDrag.
  ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.Get(), p, &IDragHandler::OnDrag, "OnDrag");
}

// Sends exits from the old object up to the common ancestor, then enters from the new one up to
// it. Moving between two children of one button therefore sends nothing to the button or its
// parents.
void EventSystem::HandleEnterAndExit(PointerEventData& p, SceneObject* target) {
  // Also taken when the entered object is gone: parents still listed in hovered get their exit
  // here and, if they are above the new target, are entered again below.
  if (!target || !p.pointerEnter) {
    // Leaving everything: from the innermost entered object outwards, then whatever else was entered.
    std::vector<Ref<SceneObject>> order;
    for (SceneObject* o = p.pointerEnter.Get(); o; o = o->Parent()) order.emplace_back(o);
    for (auto& h : p.hovered)
      if (std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
    p.hovered.clear();
    for (auto& h : order)
      ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), p, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
    if (!target) {
      p.pointerEnter.Reset();
      return;
    }
  }
  if (p.pointerEnter.Get() == target) return;
  SceneObject* old = p.pointerEnter.Get();
  SceneObject* common = Common(old, target);
  for (SceneObject* o = old; o && o != common; o = o->Parent()) {
    Ref<SceneObject> ref(o);
    std::erase_if(p.hovered, [&](auto& h) { return h == ref; });
    ExecuteEvents::Execute<IPointerExitHandler>(o, p, &IPointerExitHandler::OnPointerExit, "OnPointerExit");
  }
  p.pointerEnter = Ref<SceneObject>(target);
  // The chain is collected before the first call, so a handler that moves an object to another
  // parent does not change who is told.
  std::vector<SceneObject*> entered;
  for (SceneObject* o = target; o && o != common; o = o->Parent()) entered.push_back(o);
  for (SceneObject* o : entered) {
    p.hovered.emplace_back(o);
    ExecuteEvents::Execute<IPointerEnterHandler>(o, p, &IPointerEnterHandler::OnPointerEnter, "OnPointerEnter");
  }
}

// The first touch leads, else the mouse once it has been seen; with neither, the current target is
// left.
void EventSystem::ProcessHover() {
  std::vector<SceneObject*> under;
  if (Input::touchCount() > 0) {
    under = PickWorld(Input::GetTouch(0).position);
  } else if (_mouseSeen) {
    under = PickWorld(Input::mousePosition());
  }
  SceneObject* top = under.empty() ? nullptr : under.front();
  SceneObject* current = _hoverTarget.Get();
  if (top != current) {
    Hover(current, &Behaviour::OnPointerHoverExit, "OnPointerHoverExit");
    // Changed between the two hooks, so HoveredCollider gives the old object during the exit and
    // the new one during the enter.
    _hoverTarget = Ref<SceneObject>(top);
    Hover(top, &Behaviour::OnPointerHoverEnter, "OnPointerHoverEnter");
  }
  // Runs in the frame of the enter too. The target is read again through its Ref because the enter
  // hook may have destroyed it.
  Hover(_hoverTarget.Get(), &Behaviour::OnPointerHoverOver, "OnPointerHoverOver");
}

}  // namespace engine
