/*
 * Fits a root canvas to the screen and converts between screen pixels and world points. CameraView
 * reduces the camera to a centre and a world size per pixel, on which the conversions and the
 * camera placement rest; when it fails, they treat pixels as world units. Enabling a canvas
 * registers it with the UISystem and disabling removes it. UpdatePlacement overwrites the
 * rectangle from the current screen, scaler and camera, so it has to run again when one of them
 * changes.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

DD_REGISTER_ENUM(CanvasRenderMode, {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                 {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera},
                 {"WorldSpace", CanvasRenderMode::WorldSpace})
DD_REGISTER_COMPONENT(Canvas)

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("renderMode", &Canvas::renderMode)
      .Field("worldCamera", &Canvas::worldCamera)
      .Field("planeDistance", &Canvas::planeDistance)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

namespace {
Vec2 Screen() { return Runtime::Get().GetPlatform().ScreenSize(); }
}  // namespace

bool Canvas::CameraView(View& view) const {
  if (renderMode == CanvasRenderMode::ScreenSpaceOverlay) return false;
  const Camera* camera = worldCamera.Get();
  // Only an unset reference falls back to the main camera; one that is set but yields no camera
  // makes the view fail.
  if (!camera && !worldCamera.IsSet()) camera = Camera::Main();
  if (!camera || !camera->IsActiveAndEnabled()) return false;
  Vec2 screen = Screen();
  if (screen.y <= 0) return false;
  view.center = camera->GetTransform().position();
  // orthographicSize is half the view's height: size 5 on a screen 1000 pixels high gives 2 * 5 /
  // 1000 = 0.01 units per pixel.
  view.unitsPerPixel = 2 * camera->orthographicSize / screen.y;
  // A zero size counts as no view, which keeps WorldToScreen from dividing by zero.
  return view.unitsPerPixel > 0;
}

Canvas* Canvas::RootOf(const SceneObject& object) {
  Canvas* root = nullptr;
  for (const SceneObject* o = &object; o; o = o->Parent())
    o->EachComponent<Canvas>([&root](Canvas& c) {
      // Each enabled canvas higher up replaces the one found below it, so the last one standing is
      // the topmost. A disabled canvas is passed over and is never a root itself.
      if (c.IsEnabled()) root = &c;
    });
  return root;
}

bool Canvas::IsRoot() const { return RootOf(Owner()) == this; }

RectTransform& Canvas::rectTransform() const { return RectTransform::Ensure(Owner()); }

float Canvas::scaleFactor() const {
  if (renderMode == CanvasRenderMode::WorldSpace) return 1;
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler && scaler->IsEnabled() ? scaler->ScaleFactorFor(Screen()) : 1;
}

float Canvas::referencePixelsPerUnit() const {
  auto* scaler = GetComponent<CanvasScaler>();
  return scaler ? scaler->referencePixelsPerUnit : 100;
}

void Canvas::OnEnabled() {
  rectTransform();
  Runtime::Get().System<UISystem>().Add(*this);
  // Elements on a canvas take pointer events from now on.
  Runtime::Get().System<EventSystem>();
}

void Canvas::OnDisabled() {
  if (RectTransform* rt = RectTransform::Of(&GetTransform())) rt->_drivenByCanvas = false;
  // May run when the runtime or the system no longer exists, so it looks for both instead of
  // requesting them as OnEnabled does.
  if (auto* ui = Runtime::Exists() ? Runtime::Get().FindSystem<UISystem>() : nullptr) ui->Remove(*this);
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
  float z = GetTransform().position().z;
  View v;
  if (!CameraView(v)) return {screen.x, screen.y, z};
  Vec2 half = Screen() * 0.5f;
  // On a 1600 by 1000 screen at 0.01 units per pixel, the corner (1600, 1000) lies (8, 5) from the
  // camera's centre. z stays that of the canvas.
  return {v.center.x + (screen.x - half.x) * v.unitsPerPixel, v.center.y + (screen.y - half.y) * v.unitsPerPixel, z};
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  View v;
  if (!CameraView(v)) return {world.x, world.y};
  Vec2 half = Screen() * 0.5f;
  return {half.x + (world.x - v.center.x) / v.unitsPerPixel, half.y + (world.y - v.center.y) / v.unitsPerPixel};
}

float Canvas::WorldUnitsPerPixel() const {
  View v;
  return CameraView(v) ? v.unitsPerPixel : 1;
}

void Canvas::UpdatePlacement() {
  RectTransform& rt = rectTransform();
  if (renderMode == CanvasRenderMode::WorldSpace || !IsRoot()) {
    rt._drivenByCanvas = false;
    return;
  }
  Vec2 screen = Screen();
  float s = scaleFactor();
  View v;
  // A camera canvas without a usable view is placed like an overlay.
  bool camera = renderMode == CanvasRenderMode::ScreenSpaceCamera && CameraView(v);
  rt._drivenByCanvas = true;
  rt._anchorMin = rt._anchorMax = {0, 0};
  rt._pivot = {0.5f, 0.5f};
  rt._anchoredPosition = {};
  // With scale 2, a 1600 by 1000 screen gives a rectangle of 800 by 500 canvas units.
  rt._sizeDelta = screen / s;
  rt.SetEulerAngles({0, 0, 0});
  if (camera) {
    rt.SetPosition({v.center.x, v.center.y, v.center.z + planeDistance});
    float k = s * v.unitsPerPixel;
    Vec3 ps = rt.Parent() ? rt.Parent()->lossyScale() : Vec3{1, 1, 1};
    // Dividing by the parent's scale cancels it, so the world scale is k. With s = 2 and 0.01
    // units per pixel, k is 0.02 and 800 by 500 units cover 16 by 10 in the world, the camera's
    // whole view.
    rt.SetLocalScale({k / ps.x, k / ps.y, 1});
  } else {
    rt.SetPosition({screen.x / 2, screen.y / 2, 0});
    rt.SetLocalScale({s, s, 1});
  }
  // Comes last, once the size, position and scale the children depend on are final.
  rt.RefreshChildren();
}

void Canvas::ForceUpdateCanvases() { Runtime::Get().System<UISystem>().UpdateCanvases(); }

}  // namespace engine
