// A scrolling container: dragging moves its content within the viewport; released, the content glides
// on with the speed it had and slows down (inertia), and content dragged past its edges springs back
// (elastic) or stops there (clamped).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  DD_TYPE(ScrollRect)

 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // none: the scroll rect's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // speed kept after one second

  Vec2 velocity() const { return _velocity; }
  void SetVelocity(Vec2 v) { _velocity = v; }
  bool IsDragging() const { return _dragging; }
  // 0 at the left (bottom), 1 at the right (top) end of the scroll range.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  void StopMovement() { _velocity = {}; }

  void OnInitializePotentialDrag(const PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  void OnAfterFrame() override;
  void OnDisabled() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 size() const { return max - min; }
  };
  RectTransform* View() const;
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 p);

  Bounds _viewBounds;
  Bounds _contentBounds;
  Vec2 _velocity;
  bool _dragging = false;
  Vec2 _pointerStart;
  Vec2 _contentStart;
  Vec2 _previousPosition;
};

}  // namespace engine
