// Placement of a user-interface element as a rectangle in its parent's rectangle: anchors (fractions of
// the parent's size), pivot, anchored position and size difference. Replaces an object's Transform and
// keeps its place in the hierarchy. The anchored position is what layout keeps; the local position
// follows it whenever a rectangle above changes, and moving the object by its transform updates it.
#pragma once

#include <array>
#include <typeinfo>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class SceneObject;

class RectTransform final : public Transform {
  DD_TYPE(RectTransform)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  // The object's rect transform, replacing a plain transform (which keeps its local placement).
  static RectTransform& Ensure(SceneObject& object);
  // The transform as a rect transform, or nullptr when it is a plain one (cheaper than a dynamic cast,
  // which layout would otherwise do for every element and parent every frame).
  static RectTransform* Of(Transform* transform) {
    return transform && typeid(*transform) == typeid(RectTransform) ? static_cast<RectTransform*>(transform) : nullptr;
  }
  static const RectTransform* Of(const Transform* transform) { return Of(const_cast<Transform*>(transform)); }
  // The parent's rect transform, if the parent has one.
  RectTransform* ParentRect() const;

  Vec2 anchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vec2 v);
  Vec2 anchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vec2 v);
  Vec2 pivot() const { return _pivot; }
  void SetPivot(Vec2 v);
  // Pivot relative to the anchor reference point (the pivot's place inside the anchor box).
  Vec2 anchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vec2 v);
  // Size minus the size of the anchor box.
  Vec2 sizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vec2 v);
  // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vec2 offsetMin() const { return _anchoredPosition - Vec2{_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y}; }
  void SetOffsetMin(Vec2 v);
  Vec2 offsetMax() const {
    return _anchoredPosition + Vec2{_sizeDelta.x * (1 - _pivot.x), _sizeDelta.y * (1 - _pivot.y)};
  }
  void SetOffsetMax(Vec2 v);

  // The rectangle in local space, relative to the pivot.
  Rect rect() const;
  Vec2 size() const;
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors at one parent edge, the rectangle inset from it and of the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Lower left, upper left, upper right, lower right.
  std::array<Vec3, 4> WorldCorners() const;

  // Where a screen point falls on this rectangle's plane, in its local space (through its canvas);
  // false when the rectangle is on no canvas.
  bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screen) const;

  // Puts the local position where the anchors say, and does the same for the rect transforms below.
  void Refresh();

 protected:
  void OnPlacementChanged() override;

 private:
  friend class Canvas;
  Vec2 ParentSize() const;
  // The anchor reference point in the parent's local space.
  Vec2 AnchorReference() const;
  void ApplyAnchoredPosition();
  void RefreshChildren();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{};
  Vec2 _sizeDelta{100, 100};
  mutable ObjectId _parentId{};  // the parent transform last looked at, and whether it is a rect transform
  mutable RectTransform* _parentRect = nullptr;
  Vec2 _knownLocal{};  // the local position the anchors last gave (or that was last set)
  bool _applying = false;
  bool _drivenByCanvas = false;  // a root canvas places and sizes its own rectangle
};

}  // namespace engine
