// A headless engine with shortcuts that build canvases and elements in code and drive the pointer:
// touches (finger 1 unless told) and the mouse, each pushed for the next frame.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

class UITest : public testing_support::EngineTest {
 protected:
  // A root canvas scaled from a reference resolution (or 1:1 without one).
  engine::Canvas& MakeCanvas(engine::Vec2 reference = {}, float match = 0.5f,
                             engine::CanvasRenderMode mode = engine::CanvasRenderMode::ScreenSpaceOverlay,
                             int sortingOrder = 0) {
    auto& o = engine::SceneObject::Create("Canvas" + std::to_string(++_canvases));
    auto& c = o.AddComponent<engine::Canvas>();
    c.renderMode = mode;
    c.sortingOrder = sortingOrder;
    if (reference.x > 0) {
      auto& s = o.AddComponent<engine::CanvasScaler>();
      s.referenceResolution = reference;
      s.matchWidthOrHeight = match;
    }
    engine::Canvas::ForceUpdateCanvases();
    return c;
  }

  // An element with an image, placed by anchors, pivot, anchored position and size difference.
  engine::RectTransform& MakeRect(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchorMin,
                                  engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position,
                                  engine::Vec2 sizeDelta, bool image = true) {
    auto& o = engine::SceneObject::Create(name, &parent);
    auto& rt = engine::RectTransform::Ensure(o);
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(position);
    if (image) o.AddComponent<engine::UIImage>();
    return rt;
  }
  // A centred element of the given size at the given canvas position from the canvas centre.
  engine::RectTransform& Box(const std::string& name, engine::SceneObject& parent, engine::Vec2 at, engine::Vec2 size) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
  }

  static void TouchDown(engine::Vec2 p, int finger = 1) { Push(engine::InputEvent::Kind::TouchDown, p, finger); }
  static void TouchMove(engine::Vec2 p, int finger = 1) { Push(engine::InputEvent::Kind::TouchMove, p, finger); }
  static void TouchUp(engine::Vec2 p, int finger = 1) { Push(engine::InputEvent::Kind::TouchUp, p, finger); }
  static void MouseMove(engine::Vec2 p) { Push(engine::InputEvent::Kind::MouseMove, p, 0); }
  static void MouseDown(engine::Vec2 p) { Push(engine::InputEvent::Kind::MouseDown, p, 0); }
  static void MouseUp(engine::Vec2 p) { Push(engine::InputEvent::Kind::MouseUp, p, 0); }

 private:
  static void Push(engine::InputEvent::Kind kind, engine::Vec2 p, int finger) {
    engine::InputEvent e{kind, engine::Key::Unknown, p, 0, finger, 1.0f};
    engine::Input::Push(e);
  }
  int _canvases = 0;
};

inline void ExpectRect(const engine::RectTransform& rt, engine::Rect expected, float eps = 1e-3f) {
  auto c = rt.WorldCorners();
  EXPECT_NEAR(c[0].x, expected.x, eps) << rt.Owner().name;
  EXPECT_NEAR(c[0].y, expected.y, eps) << rt.Owner().name;
  EXPECT_NEAR(c[2].x, expected.xMax(), eps) << rt.Owner().name;
  EXPECT_NEAR(c[2].y, expected.yMax(), eps) << rt.Owner().name;
}

}  // namespace ui_test
