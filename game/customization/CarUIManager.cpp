/*
 * Readies a car for the garage, hands out places on it and reports what it wears. Prepare finds
 * the wheels through the controller's joints and does the one-time setup. The prop queries and
 * Decorations then read the children of propsParent directly, so attached props need no separate
 * list to keep in step. Wheel designs are only remembered ids, which SetWheelDesign must be told
 * whenever a wheel changes its look. RoofPoint and DoorPoint work from the body's sprite alone, so
 * they don't depend on Prepare having run.
 */
#include "game/customization/CarUIManager.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/Constants.h"
#include "game/driving/Car.h"
#include "game/driving/CarController.h"

namespace game {

DD_REGISTER_COMPONENT(PlacedProp)
void PlacedProp::Describe(engine::TypeBuilder<PlacedProp>& t) { t.Field("id", &PlacedProp::id); }

DD_REGISTER_COMPONENT(CarUIManager)
void CarUIManager::Describe(engine::TypeBuilder<CarUIManager>&) {}

namespace {

// Follows a wheel joint to the object of the body it holds; null when the joint is unset or holds
// nothing.
engine::SceneObject* ConnectedObject(const engine::Ref<engine::WheelJoint2D>& joint) {
  engine::RigidBody2D* body = joint ? joint->ConnectedBody() : nullptr;
  return body ? &body->Owner() : nullptr;
}

// A null object is skipped silently; an unknown layer name is logged and the object keeps its old
// layer.
void PutOnLayer(engine::SceneObject* object, const std::string& layerName) {
  if (!object) return;
  int layer = engine::Layers::NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Write("CarUIManager: no layer named ", layerName);
    return;
  }
  object->layer = layer;
}

}  // namespace

// Without a controller both wheel references stay as they were, so a later call can try again.
void CarUIManager::FindWheels() {
  _car = GetComponent<Car>();
  CarController* controller = _car ? _car->Controller() : nullptr;
  if (!controller) return;
  _frontWheel = ConnectedObject(controller->frontWheel);
  _backWheel = ConnectedObject(controller->motorWheel);
}

void CarUIManager::OnFirstFrame() { Prepare(); }

void CarUIManager::Prepare() {
  if (_prepared) return;
  // Set before the work, since the garage's early call is followed by OnFirstFrame: a second pass
  // would add another hover component to each wheel and another props parent.
  _prepared = true;
  FindWheels();
  ResetLayer(Constants::DEFAULT_LAYER);
  ResetCarlayer(Constants::CAR_LAYER);
  if (engine::SceneObject* front = _frontWheel.Get()) _frontWheelMouseOver = &front->AddComponent<WheelMouseOver>();
  if (engine::SceneObject* back = _backWheel.Get()) _backWheelMouseOver = &back->AddComponent<WheelMouseOver>();

  CarController* controller = _car ? _car->Controller() : nullptr;
  if (!controller) {
    engine::Log::Write("CarUIManager: ", Owner().Path(), " has no car controller; props have nowhere to go");
    return;
  }
  // Placed on the body itself (no offset of its own), so a prop's place in it is its place on the body,
  // whenever the parent is made: stored places come back exactly where they were.
  engine::SceneObject& parent = engine::SceneObject::Create("PropsParent");
  parent.SetParent(&controller->Owner(), false);
  propsParent = &parent;
}

std::vector<PlacedProp*> CarUIManager::PlacedProps() const {
  std::vector<PlacedProp*> props;
  engine::SceneObject* parent = propsParent.Get();
  if (!parent) return props;
  // Children without a PlacedProp are passed over, so they are never reported as decorations.
  for (int i = 0; i < parent->ChildCount(); ++i)
    if (auto* prop = parent->GetChild(i).GetComponent<PlacedProp>(); prop) props.push_back(prop);
  return props;
}

// With several props of the same id, the one attached first is returned.
PlacedProp* CarUIManager::PlacedPropOfKind(int32_t id) const {
  for (PlacedProp* prop : PlacedProps())
    if (prop->id == id) return prop;
  return nullptr;
}

// Wheels are matched by object identity, so an id given before the wheels are found, or for some
// other object, is dropped.
void CarUIManager::SetWheelDesign(const engine::SceneObject& wheel, int32_t wheelId) {
  if (&wheel == _frontWheel.Get()) _frontWheelDesign = wheelId;
  if (&wheel == _backWheel.Get()) _backWheelDesign = wheelId;
}

CarDecorations::Car CarUIManager::Decorations() const {
  CarDecorations::Car car;
  // The local position is stored, not the world one, so a prop's place doesn't depend on where the
  // car stands.
  for (PlacedProp* prop : PlacedProps()) car.props.push_back({prop->id, prop->GetTransform().localPosition().xy()});
  car.frontWheel = _frontWheelDesign;
  car.backWheel = _backWheelDesign;
  return car;
}

namespace {

// The body's picture, or none.
engine::SpriteRenderer* BodyOf(const Car* car) { return car ? car->carBodyRenderer.Get() : nullptr; }

}  // namespace

engine::Vec2 CarUIManager::RoofPoint(float across) const {
  engine::SpriteRenderer* body = BodyOf(_car ? _car.Get() : GetComponent<Car>());
  if (!body || !body->sprite) return Owner().GetTransform().position().xy();
  const engine::Sprite& sprite = *body->sprite;
  engine::Bounds local = sprite.GetBounds();
  // The picture's upper edge stands in for the roof when there is no texture or the column has no
  // solid pixel.
  float top = local.max().y;
  across = std::clamp(across, 0.0f, 1.0f);
  // The highest drawn pixel of the picture's column there is the roof.
  if (const engine::Texture2D* texture = sprite.GetTexture().get()) {
    engine::Rect r = sprite.GetRect();
    // Keeps across = 1 inside the picture: with r.x = 10 and a width of 100 it gives column 110,
    // cut back to 109.
    int column = std::min(static_cast<int>(r.x + r.width * across), static_cast<int>(r.x + r.width) - 1);
    for (int y = static_cast<int>(r.y + r.height) - 1; y >= static_cast<int>(r.y); --y) {
      if (column < 0 || column >= texture->Width() || y < 0 || y >= texture->Height()) break;
      // Only pixels at least about half opaque count, so a faint edge or shadow above the roof is
      // ignored.
      if (texture->Row(y)[column].a >= 128) {
        // The + 1 takes the pixel's upper edge: with r.y = 0, y = 149 and 100 pixels per unit, the
        // roof is 1.5 units above the picture's bottom.
        top = local.min().y + (static_cast<float>(y) + 1 - r.y) / sprite.PixelsPerUnit();
        break;
      }
    }
  }
  engine::Vec3 world = body->GetTransform().TransformPoint({local.min().x + local.size().x * across, top, 0});
  return world.xy();
}

engine::Vec2 CarUIManager::DoorPoint() const {
  engine::SpriteRenderer* body = BodyOf(_car ? _car.Get() : GetComponent<Car>());
  if (!body || !body->sprite) return Owner().GetTransform().position().xy();
  engine::Bounds local = body->sprite->GetBounds();
  // extents is half the size, so a body 2 units high has its door point 0.15 units below the
  // centre.
  engine::Vec3 world =
      body->GetTransform().TransformPoint({local.center.x, local.center.y - local.extents.y * 0.15f, 0});
  return world.xy();
}

void CarUIManager::ResetLayer(const std::string& layerName) {
  // Play may come before this component's first frame.
  if (!_frontWheel && !_backWheel) FindWheels();
  PutOnLayer(_frontWheel.Get(), layerName);
  PutOnLayer(_backWheel.Get(), layerName);
}

void CarUIManager::ResetCarlayer(const std::string& layerName) {
  if (!_car) _car = GetComponent<Car>();
  engine::Collider2D* collider = _car ? _car->carColliderObject.Get() : nullptr;
  PutOnLayer(collider ? &collider->Owner() : nullptr, layerName);
}

}  // namespace game
