#include "game/painting/SpritePaint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/MethodRegistry.h"
#include "game/painting/Brush.h"
#include "game/painting/ColoringUtils.h"
#include "game/painting/PaintShader.h"
#include "game/painting/Paintable.h"
#include "game/painting/PointerWorld.h"

namespace game {

DD_REGISTER_COMPONENT(SpritePaint)
DD_REGISTER_METHOD(SpritePaint, UpdatePaintBrush)
DD_REGISTER_METHOD(SpritePaint, UpdateStickerBrush)
DD_REGISTER_METHOD(SpritePaint, OnPaintWorkComepled)
DD_REGISTER_METHOD(SpritePaint, SavePaintablesToFile)
DD_REGISTER_METHOD(SpritePaint, Undo)

void SpritePaint::Describe(engine::TypeBuilder<SpritePaint>& t) {
  t.Field("paintBrush", &SpritePaint::paintBrush)
      .Field("stickerBrush", &SpritePaint::stickerBrush)
      .Field("showBrushPreview", &SpritePaint::showBrushPreview)
      .Field("useAsDecal", &SpritePaint::useAsDecal)
      .Field("spriteMaterial", &SpritePaint::spriteMaterial)
      .Field("paintMaterial", &SpritePaint::paintMaterial)
      .Field("paintables", &SpritePaint::paintables);
}

void SpritePaint::OnWake() {
  mainCamera = engine::Camera::Main();
  SetupPaintables();
  CachePaintableBounds();
}

void SpritePaint::OnFrame() { UpdatePaintables(); }

void SpritePaint::OnDisabled() {
  // Stopped in the middle of a stroke: what it painted so far is one step.
  if (_strokeHeld) EndStep();
  _strokeHeld = false;
}

std::vector<engine::RenderTexture*> SpritePaint::Buffers() const {
  std::vector<engine::RenderTexture*> buffers;
  for (const auto& p : paintables) buffers.push_back(p ? p->bufferTex.get() : nullptr);
  return buffers;
}

void SpritePaint::BeginStep() { _history.Begin(Buffers()); }

void SpritePaint::EndStep() {
  if (_history.End(Buffers()) && PaintChanged.HasListeners()) PaintChanged.Invoke();
}

void SpritePaint::Undo() {
  if (_history.Undo(Buffers()) && PaintChanged.HasListeners()) PaintChanged.Invoke();
}

void SpritePaint::SetupPaintables() {
  // New buffers: the steps kept were taken on the old ones.
  _history.Clear();
  for (auto& p : paintables)
    if (p) p->Setup(*this);
}

void SpritePaint::CachePaintableBounds() {
  spriteBounds.clear();
  for (auto& p : paintables) {
    engine::Vec4 b;
    if (Paintable* paintable = p.Get(); paintable && paintable->PaintableSprite()) {
      engine::Bounds local = paintable->PaintableSprite()->GetBounds();
      b = {local.min().x, local.min().y, local.max().x, local.max().y};
    }
    spriteBounds.push_back(b);
  }
}

void SpritePaint::UpdatePaintBrush() {
  useAsDecal = false;
  Owner().SetActive(true);
  _currBrush = paintBrush;
}

void SpritePaint::UpdateStickerBrush() {
  useAsDecal = true;
  Owner().SetActive(true);
  _currBrush = stickerBrush;
}

void SpritePaint::OnPaintWorkComepled() { Owner().SetActive(false); }

void SpritePaint::SavePaintablesToFile() {
  // The pictures are written off the frame loop; the end of the colouring is announced once every
  // one of them is on disk (or has failed and been logged).
  auto unfinished = std::make_shared<size_t>(1);
  auto oneDone = [unfinished] {
    if (--*unfinished == 0 && stopColoringMiniGame.HasListeners()) stopColoringMiniGame.Invoke();
  };
  for (auto& p : paintables) {
    if (!p) continue;
    ++*unfinished;
    p->SaveAsPng([oneDone](bool) { oneDone(); });
  }
  oneDone();
}

void SpritePaint::UpdatePaintables() {
  if (!_currBrush) return;
  bool held = !useAsDecal && PointerWorld::Held();
  // A stroke goes on from the last frame's point; a new press starts one.
  bool continuing = held && _strokeHeld;
  if (held && !_strokeHeld) BeginStep();
  if (!held && _strokeHeld) EndStep();
  _strokeHeld = held;
  if (_lastStamp.size() != paintables.size()) _lastStamp.assign(paintables.size(), std::nullopt);
  for (size_t i = 0; i < paintables.size(); ++i) {
    if (useAsDecal) {
      // The request is used up by the first paintable; the others get at most a preview this frame.
      if (DECAL_SPRITE) {
        DECAL_SPRITE = false;
        BeginStep();
        Stamp(i, false);
        EndStep();
      } else if (showBrushPreview) {
        Stamp(i, true);
      }
    } else if (held) {
      std::optional<engine::Vec2> from = continuing ? _lastStamp[i] : std::nullopt;
      Stamp(i, false, from);
      _lastStamp[i] = normalizedBrushPosition.xy();
    } else if (showBrushPreview) {
      Stamp(i, true);
    }
  }
}

void SpritePaint::Stamp(size_t index, bool isPreview, std::optional<engine::Vec2> strokeFrom) {
  Paintable* paintable = paintables[index].Get();
  engine::SpriteRenderer* renderer = paintable ? paintable->PaintableRenderer() : nullptr;
  if (!renderer || index >= spriteBounds.size()) return;
  // A camera that went away is looked up again, so a scene that swaps its camera keeps painting.
  if (!mainCamera) mainCamera = engine::Camera::Main();
  engine::Camera* camera = mainCamera.Get();
  if (!camera) return;

  engine::Vec2 screen = PointerWorld::Screen();
  // Converted at the sprite's own depth, so a sprite off the scene plane is hit where it is drawn.
  float depth = renderer->GetTransform().position().z - camera->GetTransform().position().z;
  StampAt(index, isPreview, camera->ScreenToWorldPoint({screen.x, screen.y, depth}), strokeFrom);
}

void SpritePaint::StampAt(size_t index, bool isPreview, engine::Vec3 world, std::optional<engine::Vec2> strokeFrom) {
  Paintable* paintable = paintables[index].Get();
  engine::SpriteRenderer* renderer = paintable ? paintable->PaintableRenderer() : nullptr;
  if (!renderer || index >= spriteBounds.size() || !_currBrush) return;
  worldPoint = world;
  brushPosition = renderer->GetTransform().WorldToLocal().MultiplyPoint(worldPoint);
  const engine::Vec4& b = spriteBounds[index];
  // Outside 0..1 stays outside: the shader leaves the buffer alone there.
  normalizedBrushPosition = {ColoringUtils::Remap(brushPosition.x, b.x, b.z, 0, 1),
                             ColoringUtils::Remap(brushPosition.y, b.y, b.w, 0, 1), 0};
  trs = engine::Mat4::TRS({}, engine::Quat::AngleAxis(_currBrush->BrushRotation(), {0, 0, 1}),
                          engine::Vec3(1, 1, 1) / _currBrush->BrushScale());
  if (strokeFrom && !isPreview) FillStroke(*paintable, *strokeFrom, normalizedBrushPosition.xy());
  _currBrush->UpdateBrush(normalizedBrushPosition.xy(), trs);
  paintable->UpdateSprite(isPreview);
}

void SpritePaint::FillStroke(Paintable& paintable, engine::Vec2 from, engine::Vec2 to) {
  engine::Material* material = paintMaterial.get();
  if (!material || material->ShaderName() != PaintShader::NAME || !paintable.bufferTex) return;
  float w = static_cast<float>(paintable.texWidth), h = static_cast<float>(paintable.texHeight);
  // The brush is brushScale of the buffer's shorter side across; stamps a fifth of that apart make a
  // solid line however far the finger went since the last frame.
  float spacing = std::max(1.0f, std::fabs(_currBrush->BrushScale()) * std::min(w, h) * STROKE_SPACING);
  float distance = std::hypot((to.x - from.x) * w, (to.y - from.y) * h);
  int gaps = std::min(static_cast<int>(distance / spacing), MAX_STROKE_STAMPS);
  if (gaps <= 0) return;
  _strokeFill.clear();
  for (int k = 1; k <= gaps; ++k) _strokeFill.push_back(from + (to - from) * (static_cast<float>(k) / (gaps + 1)));
  _currBrush->UpdateBrush(to, trs);
  PaintShader::StampInPlace(*material, *paintable.bufferTex, _strokeFill);
}

void SpritePaint::StampStickerAt(engine::Vec2 world) {
  if (!useAsDecal || !_currBrush || paintables.empty()) return;
  Paintable* paintable = paintables.front().Get();
  engine::SpriteRenderer* renderer = paintable ? paintable->PaintableRenderer() : nullptr;
  if (!renderer) return;
  BeginStep();
  StampAt(0, false, {world.x, world.y, renderer->GetTransform().position().z}, std::nullopt);
  EndStep();
}

}  // namespace game
