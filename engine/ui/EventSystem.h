// Turns the mouse and touches into pointer events. Each frame, after the devices are polled, every
// pointer is hit-tested: the topmost user-interface element under it that takes pointer hits, else
// the scene objects whose 2D colliders lie under it, seen through the main camera. Enter and exit go
// to the objects entered and left (and their parents up to a common one); down, up and click go to the
// first object up the hierarchy with a handler for them; a drag starts once the pointer has moved the
// drag threshold from where it was pressed, goes to the first object up the hierarchy that can be
// dragged, and ends with a drop on what lies under the pointer, then the end of the drag.
// Independently of user-interface hits, the scene object whose collider is topmost under the primary
// pointer gets the behaviours' hover hooks: enter, over every frame, exit.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/ReusedList.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

class EventSystem : public EngineSystem {
 public:
  // Scene objects whose 2D colliders contain the world point under a screen point, topmost first.
  // By default the main camera turns the screen point into a world point and the colliders there on
  // a layer the camera shows (but "Ignore Raycast") are taken, nearest the camera first.
  using WorldPicker = std::function<std::vector<SceneObject*>(Vec2 screen)>;

  static EventSystem& Get();

  // Pixels the pointer must move from its press before a drag begins.
  float dragThreshold = 10;
  // A second click within this many real seconds counts as a double click.
  float doubleClickTime = 0.3f;

  void SetWorldPicker(WorldPicker picker) { _picker = std::move(picker); }
  static void SetDefaultWorldPicker(WorldPicker picker);

  // Everything under a screen point that takes pointer hits, topmost first: elements, then colliders.
  std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // The topmost user-interface element under the screen point, if any.
  RaycastResult RaycastUI(Vec2 screen);
  // Whether the pointer (touch finger id, or -1 for the mouse) is over a user-interface element.
  bool IsPointerOverUI(int pointerId = PointerEventData::MOUSE_LEFT) const;
  const PointerEventData* Pointer(int pointerId) const;
  // The control pressed last; pressing anything else clears it.
  SceneObject* CurrentSelected() const { return _selected.Get(); }
  void SetSelected(SceneObject* object) { _selected = Ref<SceneObject>(object); }
  // The scene object the hover hooks currently report on.
  SceneObject* HoveredCollider() const { return _hoverTarget.Get(); }

  void OnInput() override;
  void OnShutdown() override;

 private:
  struct PointerFrame {
    Vec2 position;
    bool pressed = false;
    bool released = false;
  };
  void ProcessPointer(PointerEventData& p, const PointerFrame& f);
  void ProcessPress(PointerEventData& p);
  void ProcessRelease(PointerEventData& p);
  void ProcessDrag(PointerEventData& p);
  void HandleEnterAndExit(PointerEventData& p, SceneObject* target);
  void ProcessHover();
  std::vector<SceneObject*> PickWorld(Vec2 screen) const;

  std::map<int, PointerEventData> _pointers;
  WorldPicker _picker;
  Ref<SceneObject> _hoverTarget;
  Ref<SceneObject> _selected;
  bool _mouseSeen = false;
  // What a user-interface raycast walks, kept from one pointer to the next.
  ReusedList<Canvas*> _rayCanvases;
  ReusedList<Graphic*> _rayTargets;
};

}  // namespace engine
