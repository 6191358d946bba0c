#include "game/painting/Paint2D.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/painting/ColorManager.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(Paint2D)

void Paint2D::Describe(engine::TypeBuilder<Paint2D>& t) {
  t.Field("PaintDropPrefab", &Paint2D::PaintDropPrefab)
      .Field("BubblePrefab", &Paint2D::BubblePrefab)
      .Field("BrushPrefab", &Paint2D::BrushPrefab)
      .Field("ShowVar", &Paint2D::ShowVar);
}

namespace {

// Without a palette nothing is carried and the tool paints.
bool Carrying() {
  ColorManager* palette = ColorManager::instance.Get();
  return palette && palette->IsGrab;
}
bool Tool(bool ColorManager::*flag) {
  ColorManager* palette = ColorManager::instance.Get();
  return palette && palette->*flag;
}

}  // namespace

void Paint2D::OnFirstFrame() {
  Storer = engine::Runtime::FindWithTag(STORE_TAG);
  if (!Storer) engine::Log::Write("Paint2D: no drawing store tagged ", STORE_TAG, "; stamps stay at the top level");
}

void Paint2D::OnFrame() {
  // The crayon draws lines through its own area; it never stamps.
  if (inside && PointerWorld::Held() && !Carrying() && !Tool(&ColorManager::IsCrayon)) {
    if (Tool(&ColorManager::IsEraser)) {
      engine::Log::Write(UpCount);
    } else if (BrushPrefab) {
      engine::Vec2 at = PointerWorld::Position();
      engine::SceneObject* stamp = engine::Instantiate(BrushPrefab, {at.x, at.y, 0}, {});
      if (stamp && Storer) stamp->SetParent(Storer.Get(), true);
    }
  }
  if (ShowVar) {
    if (engine::SceneObject* store = engine::Runtime::FindWithTag(STORE_TAG)) engine::Destroy(store);
    engine::Log::Line("Destroy");
  }
}

void Paint2D::OnPointerDown(const engine::PointerEventData&) { engine::Log::Line("Down"); }
void Paint2D::OnPointerClick(const engine::PointerEventData&) { engine::Log::Line("Click"); }
void Paint2D::OnPointerUp(const engine::PointerEventData&) { engine::Log::Line("Up"); }
void Paint2D::OnBeginDrag(const engine::PointerEventData&) { engine::Log::Line("BeginDrag"); }
void Paint2D::OnDrag(const engine::PointerEventData&) { engine::Log::Line("OnDrag"); }
void Paint2D::OnEndDrag(const engine::PointerEventData&) { engine::Log::Line("EndDrag"); }

void Paint2D::OnPointerEnter(const engine::PointerEventData&) {
  engine::Log::Line("Enter");
  inside = true;
}

void Paint2D::OnPointerExit(const engine::PointerEventData&) {
  engine::Log::Line("Exit");
  inside = false;
  // Only a pointer dragged out while held: not a finger lifted inside (it leaves as it lifts), nor a
  // press somewhere else that moved the pointer away in the same frame.
  if (PointerWorld::Held() && !PointerWorld::PressedThisFrame()) ExitEffects();
}

void Paint2D::ExitEffects() {
  if (Carrying()) return;
  if (Tool(&ColorManager::IsDecal)) {
    if (!PaintDropPrefab) return;
    // The drops take the stamp's current colour.
    auto* drops = PaintDropPrefab->Root().GetComponent<engine::ParticleSystem>();
    ColorManager* palette = ColorManager::instance.Get();
    engine::SpriteRenderer* stamp = palette ? palette->BrushRenderer() : nullptr;
    if (!stamp && BrushPrefab) stamp = BrushPrefab->Root().GetComponent<engine::SpriteRenderer>();
    if (drops && stamp) drops->startColor = stamp->color;
    engine::Vec2 at = PointerWorld::Position();
    engine::Instantiate(PaintDropPrefab, {at.x, at.y, 0}, {});
  } else if (Tool(&ColorManager::IsEraser)) {
    while (UpCount < BUBBLE_COUNT) {
      // A bubble lasts as long as the stamps it washes away, then pops and goes.
      if (BubblePrefab) {
        engine::SceneObject* bubble = engine::Instantiate(BubblePrefab, {static_cast<float>(UpCount - 2), 3, 0}, {});
        if (bubble) engine::Destroy(bubble, CLEAR_DELAY);
      }
      UpCount += 1;
    }
    UpCount = 0;
    for (engine::SceneObject* o : engine::Runtime::FindAllWithTag(STAMP_TAG)) engine::Destroy(o, CLEAR_DELAY);
    for (engine::SceneObject* o : engine::Runtime::FindAllWithTag(STICKER_TAG)) engine::Destroy(o, CLEAR_DELAY);
  }
}

}  // namespace game
