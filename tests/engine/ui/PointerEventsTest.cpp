// The pointer event system: which element a pointer hits, the whole sequence of a drag and drop with
// its positions, clicks, enter and exit, and hover hooks on 2D colliders that go on during a drag.
#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IDropHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;
using namespace ui_test;

namespace {

// Drives fake mouse and touch input through the event system, frame by frame, and compares the
// order of the events that objects receive. Recorder and HoverProbe sit on scene objects and
// append to one list through this shared pointer, which keeps the order across objects. The
// fixture points it at its own list before each test and clears it before the base teardown. Input
// is queued first and seen when a frame runs, so each step is followed by Frames. Hit asks the
// raycast directly and needs no input.
std::vector<std::string>* journal = nullptr;

// Writes every pointer event it gets as "Name:event".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
 public:
  // Copies of the event data in order of arrival, so a test can pick one by its index after the
  // pointer has moved on.
  std::vector<PointerEventData> seen;
  // Optional reaction that lets a test play the part of a drag handler; it may change the scene in
  // the middle of an event.
  std::function<void(const std::string&, const PointerEventData&)> react;

  void OnPointerDown(const PointerEventData& e) override { Note("down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("click", e); }
  void OnPointerEnter(const PointerEventData& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEventData& e) override { Note("exit", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("begin", e); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e); }
  void OnEndDrag(const PointerEventData& e) override { Note("end", e); }
  void OnDrop(const PointerEventData& e) override { Note("drop", e); }

 private:
  // Writes down the event before reacting, so whatever the reaction sets off comes later in the
  // list.
  void Note(const std::string& what, const PointerEventData& e) {
    if (journal) journal->push_back(Name() + ":" + what);
    seen.push_back(e);
    if (react) react(what, e);
  }
};

// Counts the hover hooks of a collider's object.
class HoverProbe : public Behaviour {
 public:
  // Overs are counted but kept out of the journal, since they come every frame and would swamp the
  // exact lists the tests compare.
  int enters = 0, overs = 0, exits = 0;
  void OnPointerHoverEnter() override {
    ++enters;
    if (journal) journal->push_back(Name() + ":hover enter");
  }
  void OnPointerHoverOver() override { ++overs; }
  void OnPointerHoverExit() override {
    ++exits;
    if (journal) journal->push_back(Name() + ":hover exit");
  }
};

class PointerTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    journal = &events;
    canvas = &MakeCanvas();  // 1:1 over the 640x360 screen
  }
  void TearDown() override {
    // Cleared first, so nothing raised during the base teardown is recorded and the pointer does
    // not outlive the fixture's list.
    journal = nullptr;
    UITest::TearDown();
  }
  // Name of the topmost element hit at a screen point, or "-" when there is none.
  std::string Hit(Vec2 at) {
    RaycastResult r = EventSystem::Get().RaycastUI(at);
    return r.IsValid() ? r.object->name : "-";
  }
  Recorder& Record(RectTransform& rt) { return rt.Owner().AddComponent<Recorder>(); }

  std::vector<std::string> events;
  Canvas* canvas = nullptr;
};

// Midpoint of two opposite corners. On the 1:1 overlay canvas world and screen coordinates agree,
// so the result can be used as a pointer position.
Vec2 Center(const RectTransform& rt) {
  auto c = rt.WorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

}  // namespace

TEST_F(PointerTest, TheTopmostElementThatTakesHitsWins) {
  SceneObject& root = canvas->Owner();
  auto& back = Box("Back", root, {0, 0}, {400, 300});
  auto& inner = Box("Inner", back.Owner(), {0, 0}, {100, 100});
  auto& front = Box("Front", root, {50, 0}, {100, 100});  // a later sibling covers Inner's right half
  auto& group = Box("Group", root, {-120, 0}, {80, 80});
  auto& grouped = Box("Grouped", group.Owner(), {0, 0}, {60, 60});
  auto& viewport = Box("Viewport", root, {150, 100}, {60, 60});
  viewport.Owner().AddComponent<RectMask2D>();
  auto& overflow = Box("Overflow", viewport.Owner(), {40, 0}, {60, 60});
  // Taken while everything is still active; the points are fixed here, though later cases switch
  // elements off.
  Vec2 mid = Center(inner);

  struct Case {
    const char* name;
    std::function<void()> change;
    Vec2 at;
    const char* expected;
  };
  // The changes add up from case to case, so the order matters. Back, which spans x 120 to 520, is
  // inactive by the time the group cases run; otherwise the point at x 200 would hit Back instead
  // of nothing when the group lets hits through.
  const Case cases[] = {
      {"a later sibling is on top", [] {}, mid + Vec2{40, 0}, "Front"},
      {"a child is above its parent", [] {}, mid + Vec2{-40, 0}, "Inner"},
      {"outside every element", [] {}, {5, 5}, "-"},
      {"not a pointer target", [&] { front.Owner().GetComponent<UIImage>()->raycastTarget = false; }, mid + Vec2{40, 0},
       "Inner"},
      {"a disabled image", [&] { inner.Owner().GetComponent<UIImage>()->SetEnabled(false); }, mid + Vec2{-40, 0},
       "Back"},
      {"an inactive object", [&] { back.Owner().SetActive(false); }, mid, "-"},
      {"a group that blocks is hit as usual", [&] { group.Owner().AddComponent<CanvasGroup>(); }, Center(group),
       "Grouped"},
      {"a group that lets hits through, for its whole subtree",
       [&] { group.Owner().GetComponent<CanvasGroup>()->blocksRaycasts = false; }, Center(group), "-"},
      {"a transparent group still blocks",
       [&] {
         auto* g = group.Owner().GetComponent<CanvasGroup>();
         g->blocksRaycasts = true;
         g->alpha = 0;
       },
       Center(group), "Grouped"},
      {"a group below that ignores its parents",
       [&] {
         group.Owner().GetComponent<CanvasGroup>()->blocksRaycasts = false;
         auto& own = grouped.Owner().AddComponent<CanvasGroup>();
         own.ignoreParentGroups = true;
       },
       Center(group), "Grouped"},
      {"inside a mask", [] {}, Center(viewport) + Vec2{15, 0}, "Overflow"},
      {"a child outside its mask is clipped", [] {}, Center(overflow) + Vec2{25, 0}, "-"},
  };
  // In the mask cases the viewport ends at x 500 while its child spans 480 to 540: the point at
  // 485 lies in both, the one at 535 only in the child.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(Hit(c.at), c.expected);
  }
}

TEST_F(PointerTest, OverlayCanvasesAreAboveCameraCanvasesThenBySortingOrder) {
  auto& camera = SceneObject::Create("Main Camera");
  camera.tag = "MainCamera";
  camera.GetTransform().SetPosition({0, 0, -10});
  camera.AddComponent<Camera>().orthographicSize = 5;
  // Order 50 is the highest here, yet this canvas still lies below the overlay canvas with order
  // -1.
  Canvas& cameraCanvas = MakeCanvas({}, 0, CanvasRenderMode::ScreenSpaceCamera, 50);
  Canvas& low = MakeCanvas({}, 0, CanvasRenderMode::ScreenSpaceOverlay, -1);
  Canvas& high = MakeCanvas({}, 0, CanvasRenderMode::ScreenSpaceOverlay, 3);
  Box("OnCamera", cameraCanvas.Owner(), {0, 0}, {200, 200});
  Box("Low", low.Owner(), {0, 0}, {200, 200});
  Box("High", high.Owner(), {0, 0}, {100, 100});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Hit({320, 180}), "High");
  // High reaches only to x 370, Low to 420.
  EXPECT_EQ(Hit({320 + 80, 180}), "Low");
  // With Low gone, the same point falls through to the camera's canvas.
  low.Owner().SetActive(false);
  EXPECT_EQ(Hit({320 + 80, 180}), "OnCamera");
  // A canvas in the world, seen through the main camera: a 100-unit box at a hundredth of a unit each,
  // centred on world (-4, 2), which is 144 pixels left of and 72 above the screen's centre.
  Canvas& world = MakeCanvas({}, 0, CanvasRenderMode::WorldSpace);
  // The canvas is scaled to a hundredth, so the 100-unit box is one world unit wide, or 36 pixels,
  // as 360 pixels show 10 units.
  world.rectTransform().SetSizeDelta({200, 200});
  world.GetTransform().SetPosition({-4, 2, 0});
  world.GetTransform().SetLocalScale({0.01f, 0.01f, 1});
  Box("InWorld", world.Owner(), {0, 0}, {100, 100});
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(Hit({320 - 144, 180 + 72}), "InWorld");
  EXPECT_EQ(Hit({320 - 144 + 17, 180 + 72}), "InWorld");
  EXPECT_EQ(Hit({320 - 144 + 19, 180 + 72}), "-");  // half a unit is 18 pixels
}

TEST_F(PointerTest, DragAndDropSendsEveryStepInOrderWithPositions) {
  SceneObject& root = canvas->Owner();
  auto& slot = Box("Slot", root, {-220, -80}, {80, 80});
  auto& item = Box("Item", slot.Owner(), {0, 0}, {60, 60});
  auto& target = Box("Target", root, {80, 20}, {100, 100});
  auto& group = item.Owner().AddComponent<CanvasGroup>();
  Recorder& itemEvents = Record(item);
  Recorder& targetEvents = Record(target);
  // As the game's drag handlers do: the item follows the pointer and lets hits through while dragged.
  itemEvents.react = [&](const std::string& what, const PointerEventData& e) {
    if (what == "begin") group.blocksRaycasts = false;
    if (what == "drag") item.SetPosition({e.position.x, e.position.y, 0});
    if (what == "end") group.blocksRaycasts = true;
  };
  Vec2 start = Center(item);   // (100, 100)
  Vec2 drop = Center(target);  // (400, 200)
  TouchDown(start);
  Frames(1);
  TouchMove(start + Vec2{6, 0});  // inside the drag threshold
  Frames(1);
  // The small move raises no event, neither begin nor drag.
  EXPECT_EQ(events, (std::vector<std::string>{"Item:enter", "Item:down"}));
  TouchMove(start + Vec2{15, 0});
  Frames(1);
  TouchMove(drop);
  Frames(1);
  TouchUp(drop);
  Frames(1);
  // Exit and enter come before the drag of the same frame. On release the order is up, drop, end,
  // so the drop target acts before the dragged item cleans up. No click follows, and Target's exit
  // comes last because the finger is gone.
  EXPECT_EQ(events,
            (std::vector<std::string>{"Item:enter", "Item:down", "Item:begin", "Item:drag", "Item:exit", "Target:enter",
                                      "Item:drag", "Item:up", "Target:drop", "Item:end", "Target:exit"}));
  // The item's own events are enter, down, begin, drag, exit, drag, up and end, so index 2 is
  // begin and 5 the second drag.
  const PointerEventData& begin = itemEvents.seen[2];
  EXPECT_EQ(begin.position, (start + Vec2{15, 0}));
  EXPECT_EQ(begin.pressPosition, start);
  // Counted from the last position, not from the press: 15 - 6 = 9.
  EXPECT_EQ(begin.delta, (Vec2{9, 0}));
  EXPECT_EQ(begin.pointerId, 1);
  const PointerEventData& secondDrag = itemEvents.seen[5];
  EXPECT_EQ(secondDrag.delta, (drop - (start + Vec2{15, 0})));
  // Target's events are enter, drop and exit, so index 1 is the drop.
  const PointerEventData& dropped = targetEvents.seen[1];
  EXPECT_EQ(dropped.position, drop);
  EXPECT_EQ(dropped.pointerDrag.Get(), &item.Owner());
  // During end the pointer still counts as dragging and still names the element beneath it, so a
  // handler can tell where the item was let go.
  const PointerEventData& end = itemEvents.seen.back();
  EXPECT_EQ(end.pointerCurrentRaycast.object.Get(), &target.Owner());
  EXPECT_TRUE(end.dragging);
  EXPECT_TRUE(group.blocksRaycasts);
  EXPECT_EQ(EventSystem::Get().Pointer(1), nullptr);  // a lifted finger leaves no pointer behind
}

TEST_F(PointerTest, ClicksNeedThePressAndReleaseOnTheSameObject) {
  auto& a = Box("A", canvas->Owner(), {-100, 0}, {80, 80});
  auto& b = Box("B", canvas->Owner(), {100, 0}, {80, 80});
  Record(a);
  Record(b);
  // The mouse: hovering enters, a press and release on A clicks it.
  MouseMove(Center(a));
  Frames(1);
  MouseDown(Center(a));
  Frames(1);
  // A release a few pixels off, still on A and with no drag begun, is a click.
  MouseUp(Center(a) + Vec2{5, 5});
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click"}));
  // Unlike a finger, the mouse keeps its pointer after the release, so the count can be read here.
  EXPECT_EQ(EventSystem::Get().Pointer(PointerEventData::MOUSE_LEFT)->clickCount, 1);
  // A second press soon after counts as a double click.
  MouseDown(Center(a));
  Frames(1);
  MouseUp(Center(a));
  Frames(1);
  EXPECT_EQ(EventSystem::Get().Pointer(PointerEventData::MOUSE_LEFT)->clickCount, 2);
  // Released over B: A gets its up, nobody a click; B is entered.
  events.clear();
  MouseDown(Center(a));
  Frames(1);
  MouseMove(Center(b));
  Frames(1);
  MouseUp(Center(b));
  Frames(1);
  // The 200-pixel move begins a drag, so B gets a drop though it never saw the press.
  EXPECT_EQ(events,
            (std::vector<std::string>{"A:down", "A:exit", "B:enter", "A:begin", "A:drag", "A:up", "B:drop", "A:end"}));
  // A tap with a finger: enter, down, up, click and exit within two frames.
  events.clear();
  // Takes the mouse off B first and discards that exit, so the list holds the finger's events
  // alone.
  MouseMove({5, 5});
  Frames(1);
  events.clear();
  TouchDown(Center(b));
  TouchUp(Center(b));
  Frames(1);
  // Both touches were queued together, but the lift is held back to the next frame, so the press
  // is seen on its own first.
  EXPECT_EQ(events, (std::vector<std::string>{"B:enter", "B:down"}));
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"B:enter", "B:down", "B:up", "B:click", "B:exit"}));
}

TEST_F(PointerTest, EnterAndExitWalkUpToTheCommonParent) {
  auto& panel = Box("Panel", canvas->Owner(), {0, 0}, {300, 200});
  auto& left = Box("Left", panel.Owner(), {-60, 0}, {80, 80});
  auto& right = Box("Right", panel.Owner(), {60, 0}, {80, 80});
  Record(panel);
  Record(left);
  Record(right);
  MouseMove(Center(left));
  Frames(1);
  MouseMove(Center(right));
  Frames(1);
  MouseMove({5, 5});
  Frames(1);
  // Enter goes from the child up to the parent. Moving from Left to Right, Panel is the common
  // parent and hears nothing; it gets its exit only when the pointer leaves them all.
  EXPECT_EQ(events, (std::vector<std::string>{"Left:enter", "Panel:enter", "Left:exit", "Right:enter", "Right:exit",
                                              "Panel:exit"}));
}

TEST_F(PointerTest, HoverHooksOnCollidersGoOnBeneathADraggedElement) {
  // A stand-in for the physics query: the wheel's collider covers x 380..420 of the screen.
  auto& wheel = SceneObject::Create("Wheel");
  HoverProbe& probe = wheel.AddComponent<HoverProbe>();
  // Picks by screen x alone, so the test needs neither a camera nor a real collider.
  EventSystem::Get().SetWorldPicker([&](Vec2 s) {
    return s.x >= 380 && s.x <= 420 ? std::vector<SceneObject*>{&wheel} : std::vector<SceneObject*>{};
  });
  auto& item = Box("Icon", canvas->Owner(), {-220, 0}, {60, 60});
  Recorder& icon = Record(item);
  icon.react = [&](const std::string& what, const PointerEventData& e) {
    // The group stays untouched here, unlike in the drag and drop test, so the icon itself keeps
    // being hit all the way.
    if (what == "drag") item.SetPosition({e.position.x, e.position.y, 0});  // keeps covering the pointer
  };
  TouchDown(Center(item));
  Frames(1);
  // Eight moves from 120 to 400, of which only the last falls within the wheel's 380 to 420.
  for (float x = 120; x <= 400; x += 40) {
    TouchMove({x, 180});
    Frames(1);
  }
  EXPECT_EQ(probe.enters, 1);
  EXPECT_EQ(EventSystem::Get().HoveredCollider(), &wheel);
  Frames(3);  // over, every frame the pointer stays
  // One for the frame the pointer entered and three for the frames after it.
  EXPECT_EQ(probe.overs, 4);
  // The dragged icon is what pointer events hit; the collider below still has the hover.
  EXPECT_EQ(EventSystem::Get().Pointer(1)->pointerCurrentRaycast.object.Get(), &item.Owner());
  TouchMove({460, 180});
  Frames(1);
  EXPECT_EQ(probe.exits, 1);
  TouchMove({400, 180});
  Frames(1);
  TouchUp({400, 180});
  Frames(1);
  // Leaving and coming back counts as a second enter.
  EXPECT_EQ(probe.enters, 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Icon:end"), 1);
  // Releasing there leaves the hover where the finger was lifted.
  EXPECT_EQ(probe.exits, 1);
}

TEST_F(PointerTest, ThroughTheMainCameraCollidersTakePointerEventsWhereNoElementIs) {
  auto& cam = SceneObject::Create("Main Camera");
  cam.tag = "MainCamera";
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>().orthographicSize = 5;  // 36 pixels per unit on the 640x360 screen
  auto& crate = SceneObject::Create("Crate");
  crate.GetTransform().SetPosition({2, 0, 0});
  // Two units are 72 pixels, so the crate covers x 356 to 428 around its centre at 392.
  crate.AddComponent<BoxCollider2D>().SetSize({2, 2});
  Recorder& onCrate = crate.AddComponent<Recorder>();
  HoverProbe& hover = crate.AddComponent<HoverProbe>();
  Vec2 crateOnScreen{320 + 2 * 36, 180};
  MouseMove(crateOnScreen);
  Frames(1);
  EXPECT_EQ(hover.enters, 1);
  MouseDown(crateOnScreen);
  Frames(1);
  MouseUp(crateOnScreen);
  Frames(1);
  // A collider gets the same enter, press and click as an element, with the hover hook between
  // enter and down.
  EXPECT_EQ(events,
            (std::vector<std::string>{"Crate:enter", "Crate:hover enter", "Crate:down", "Crate:up", "Crate:click"}));
  EXPECT_FALSE(EventSystem::Get().IsPointerOverUI());
  // Index 1 is the press, since the hover hooks go to the probe and not into this list.
  Vec3 at = onCrate.seen[1].pointerCurrentRaycast.worldPosition;  // the press, on the scene plane
  EXPECT_NEAR(at.x, 2, 1e-3f);
  EXPECT_NEAR(at.y, 0, 1e-3f);
  // An element over the crate takes the pointer events; the hover hooks carry on regardless.
  events.clear();
  // Centred at 320 + 72 = 392, right over the crate.
  Box("Cover", canvas->Owner(), {72, 0}, {50, 50});
  MouseDown(crateOnScreen);
  Frames(1);
  // Cover has no recorder, so its own events leave no trace; the crate loses the pointer and gets
  // no second down.
  EXPECT_EQ(events, (std::vector<std::string>{"Crate:exit"}));
  EXPECT_TRUE(EventSystem::Get().IsPointerOverUI());
  EXPECT_EQ(hover.exits, 0);
  // Enter, down, up and click from before, plus the exit.
  EXPECT_EQ(onCrate.seen.size(), 5u);
}
