// A control for a value between a minimum and a maximum: the value is clamped to the range (and
// rounded when whole numbers are asked for), a fill rectangle grows with it and a handle moves with
// it, and pressing or dragging along the slider sets it.
#pragma once

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Control.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/PersistentEvent.h"

namespace engine {

class RectTransform;

class Slider : public Control, public IDragHandler, public IInitializePotentialDragHandler {
  DD_TYPE(Slider)

 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  PersistentEvent<float> onValueChanged;

  float minValue() const { return _min; }
  void SetMinValue(float v);
  float maxValue() const { return _max; }
  void SetMaxValue(float v);
  bool wholeNumbers() const { return _whole; }
  void SetWholeNumbers(bool v);
  float value() const { return _value; }
  // Clamps, updates the fill and handle, and tells the listeners when the value changed.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnInitializePotentialDrag(const PointerEventData&) override {}
  void OnEnabled() override;

 private:
  void Set(float v, bool notify);
  float Clamp(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float _min = 0;
  float _max = 1;
  bool _whole = false;
  float _value = 0;
};

}  // namespace engine
