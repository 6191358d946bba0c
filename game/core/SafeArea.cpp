/*
 * Polls the platform's safe area on physics steps and raises a static event when the rectangle
 * differs from the stored one. Panels listen while enabled and turn the area's top edge into an
 * anchor.
 */
#include "game/core/SafeArea.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

namespace game {

DD_REGISTER_COMPONENT(SafeAreaDetection)
void SafeAreaDetection::Describe(engine::TypeBuilder<SafeAreaDetection>&) {}

DD_REGISTER_COMPONENT(SafeAreaPanel)
void SafeAreaPanel::Describe(engine::TypeBuilder<SafeAreaPanel>&) {}

namespace {
bool Same(const engine::Rect& a, const engine::Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
}  // namespace

engine::Rect SafeAreaDetection::Current() {
  if (!engine::Runtime::Exists()) return {};
  return engine::Runtime::Get().GetPlatform().SafeArea();
}

void SafeAreaDetection::OnWake() { safeArea = Current(); }

void SafeAreaDetection::OnPhysicsStep() {
  engine::Rect now = Current();
  if (Same(now, safeArea)) return;
  safeArea = now;
  if (OnSafeAreaChanged.HasListeners()) OnSafeAreaChanged.Invoke(now);
}

void SafeAreaPanel::OnEnabled() { SafeAreaDetection::OnSafeAreaChanged.Add(this, &SafeAreaPanel::Refresh); }

void SafeAreaPanel::OnDisabled() { SafeAreaDetection::OnSafeAreaChanged.Remove(this, &SafeAreaPanel::Refresh); }

void SafeAreaPanel::OnFirstFrame() {
  _rectTransform = dynamic_cast<engine::RectTransform*>(&Owner().GetTransform());
  // The event reports changes only, so the panel fetches the starting area itself.
  Refresh(SafeAreaDetection::Current());
}

void SafeAreaPanel::Refresh(engine::Rect area) {
  // Listening starts in OnEnabled, so an event can arrive before OnFirstFrame has set the
  // transform.
  if (!_rectTransform || !engine::Runtime::Exists()) return;
  float screenHeight = engine::Runtime::Get().GetPlatform().ScreenSize().y;
  if (screenHeight <= 0) return;  // a minimised window: keep the last layout
  engine::Vec2 anchorMax = _rectTransform->anchorMax();
  // Anchors are fractions of the height: on a 2000 pixel screen, an area with y 100 and height
  // 1800 ends at 1900, giving 0.95.
  anchorMax.y = area.yMax() / screenHeight;
  _rectTransform->SetAnchorMax(anchorMax);
}

}  // namespace game
