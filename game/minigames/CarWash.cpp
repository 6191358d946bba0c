#include "game/minigames/CarWash.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AudioSystem.h"
#include "game/core/Constants.h"
#include "game/driving/Car.h"
#include "game/minigames/MiniGameScript.h"

namespace game {

DD_REGISTER_COMPONENT(CarWash)
void CarWash::Describe(engine::TypeBuilder<CarWash>& t) {
  t.Field("toys", &CarWash::toys)
      .Field("carView", &CarWash::carView)
      .Field("dirt", &CarWash::dirt)
      .Field("foam", &CarWash::foam)
      .Field("trafficLight", &CarWash::trafficLight)
      .Field("redLight", &CarWash::redLight)
      .Field("yellowLight", &CarWash::yellowLight)
      .Field("greenLight", &CarWash::greenLight)
      .Field("playButton", &CarWash::playButton)
      .Field("cleanSFX", &CarWash::cleanSFX)
      .Field("tapsToClean", &CarWash::tapsToClean);
}

void CarWash::OnWake() {
  _seen.assign(toys.size(), 0);
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || cleanSFX.empty()) return;
  engine::Ref<CarWash> self(this);
  audio->LoadAudioClip(cleanSFX, [self](const std::string& key) {
    if (self) self->cleanSFX = key;
  });
}

void CarWash::OnFirstFrame() {
  if (trafficLight && redLight) trafficLight->sprite = redLight;
  if (dirt) dirt->color.a = 1;
  ShowTheChildsCar();
}

void CarWash::ShowTheChildsCar() {
  Car* car = engine::Runtime::FindObjectOfType<Car>();
  if (car) _car = &car->Owner();
  if (!car || !carView) {
    // No car of the child's to show: the wash shows none rather than another car.
    if (carView) carView->Owner().SetActive(false);
    if (dirt) dirt->Owner().SetActive(false);
    return;
  }
  _texture = std::make_shared<engine::RenderTexture>(VIEW_WIDTH, VIEW_HEIGHT);
  _texture->name = "Car wash view";
  engine::SceneObject& eye = engine::SceneObject::Create("CarWashCamera", &Owner());
  engine::Camera& camera = eye.AddComponent<engine::Camera>();
  // Only the car: its bodies and wheels are on the car's own layer (the car layer, or the one the garage
  // left them on), while its pictures (the painted body, stickers, props) share the default layer with
  // the level's scenery, so for the wash those move to a layer of their own. Only objects that collide
  // with nothing move, so the car drives as before, and the main camera draws every layer.
  int washLayer = engine::Layers::NameToLayer(WASH_LAYER);
  uint32_t mask = Constants::GetCarLayerMask();
  for (engine::SpriteRenderer* r : car->Owner().GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    engine::SceneObject& o = r->Owner();
    if (o.GetComponent<engine::Collider2D>() || washLayer < 0) {
      mask |= 1u << o.layer;
      continue;
    }
    _moved.emplace_back(&o, o.layer);
    o.layer = washLayer;
  }
  camera.cullingMask = mask | (washLayer >= 0 ? 1u << washLayer : 0u);
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = {0, 0, 0, 0};
  camera.targetTexture = _texture;
  camera.depth = -100;
  _camera = &camera;
  carView->texture = _texture;
  FrameTheCar();
}

// Aims the camera at the car's pictures, with a little room around them.
bool CarWash::FrameTheCar() {
  engine::Camera* camera = _camera.Get();
  engine::SceneObject* car = _car.Get();
  if (!camera || !car) return false;
  bool any = false;
  engine::Bounds all;
  car->GetComponentsInChildren(_framed);
  for (engine::SpriteRenderer* r : _framed) {
    if (!r->IsEnabled() || !r->sprite) continue;
    engine::Bounds b = r->GetBounds();
    if (!any) {
      all = b;
      any = true;
    } else {
      all.Encapsulate(b.min());
      all.Encapsulate(b.max());
    }
  }
  if (!any) return false;
  float aspect = static_cast<float>(VIEW_WIDTH) / static_cast<float>(VIEW_HEIGHT);
  engine::Vec3 size = all.size();
  camera->orthographicSize = std::max(size.y * 0.5f, size.x * 0.5f / aspect) * VIEW_MARGIN;
  camera->GetTransform().SetPosition({all.center.x, all.center.y, all.center.z - 10});
  return true;
}

void CarWash::OnDestroyed() { PutTheCarBack(); }

void CarWash::PutTheCarBack() {
  for (auto& [object, layer] : _moved)
    if (object) object->layer = layer;
  _moved.clear();
}

void CarWash::OnFrame() {
  if (_seen.size() != toys.size()) _seen.resize(toys.size(), 0);
  for (size_t i = 0; i < toys.size(); ++i) {
    TapToy* toy = toys[i].Get();
    if (!toy) continue;
    while (_seen[i] < toy->Taps()) {
      ++_seen[i];
      Washed(*toy);
    }
  }
}

void CarWash::OnAfterFrame() { FrameTheCar(); }

void CarWash::Washed(TapToy& toy) {
  const bool wasClean = Clean();
  ++_taps;
  if (toy.soaps) Foam();
  float left = std::clamp(1.0f - static_cast<float>(_taps) / static_cast<float>(std::max(1, tapsToClean)), 0.0f, 1.0f);
  if (dirt) dirt->color.a = left;
  if (trafficLight) {
    if (Clean() && greenLight) {
      trafficLight->sprite = greenLight;
    } else if (_taps * 2 >= tapsToClean && yellowLight) {
      trafficLight->sprite = yellowLight;
    }
  }
  if (Clean() && !wasClean) {
    if (AudioSystem* audio = AudioSystem::Instance(); audio && !cleanSFX.empty()) audio->PlayOneShot(cleanSFX);
    if (playButton) StartRoutine(Pulse(playButton));
  }
}

// A puff of soap somewhere on the car, which bursts away again.
void CarWash::Foam() {
  if (!carView || !carView->Owner().ActiveInHierarchy() || !foam) return;
  engine::SceneObject& puff = engine::SceneObject::Create("Foam", &carView->Owner());
  auto& rect = puff.AddComponent<engine::RectTransform>();
  engine::Rect box = carView->rectTransform().rect();
  engine::Vec2 area{box.width, box.height};
  float size = engine::Random::Range(60.0f, 110.0f);
  rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size);
  rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size);
  rect.SetAnchoredPosition(
      {engine::Random::Range(-0.38f, 0.38f) * area.x, engine::Random::Range(-0.3f, 0.3f) * area.y});
  auto& image = puff.AddComponent<engine::UIImage>();
  image.sprite = foam;
  image.raycastTarget = false;
  image.preserveAspect = true;
  StartRoutine(FadeFoam(&puff));
}

engine::Routine CarWash::FadeFoam(engine::Ref<engine::SceneObject> puff) {
  for (float s = 0; s < FOAM_SECONDS; s += engine::Time::deltaTime()) {
    if (!puff) co_return;
    float k = s / FOAM_SECONDS;
    // It swells in quickly, then thins away.
    float scale = k < 0.15f ? 0.4f + 4.0f * k : 1.0f + 0.2f * (k - 0.15f);
    puff->GetTransform().SetLocalScale({scale, scale, 1});
    if (auto* image = puff->GetComponent<engine::UIImage>()) image->color.a = k < 0.5f ? 1.0f : 2.0f * (1.0f - k);
    co_await engine::NextFrame();
  }
  if (puff) engine::Destroy(puff.Get());
}

// The play button breathes in and out until the mini-game ends: the car is clean, drive on.
engine::Routine CarWash::Pulse(engine::Ref<engine::SceneObject> button) {
  engine::Vec3 rest = button->GetTransform().localScale();
  for (float s = 0;; s += engine::Time::unscaledDeltaTime()) {
    if (!button) co_return;
    float k = 1 + PULSE_SCALE * std::sin(2 * std::numbers::pi_v<float> * s / PULSE_SECONDS);
    button->GetTransform().SetLocalScale(rest * k);
    co_await engine::NextFrame();
  }
}

}  // namespace game
