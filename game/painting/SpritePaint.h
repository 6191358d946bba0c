// The painter: every frame in which the child paints it stamps the current brush at the pointer into
// the buffer of each of its paintable sprites, and fills the way from the last frame's point with
// stamps close enough to make one solid line at any speed; in sticker mode it stamps the sticker brush
// once when a sticker is dropped. Each stroke and each sticker is a step that Undo takes back. It saves
// the pictures when the child confirms.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"
#include "game/painting/PaintHistory.h"

namespace engine {
class Camera;
class Material;
class RenderTexture;
}  // namespace engine

namespace game {

class Brush;
class Paintable;

class SpritePaint : public engine::Behaviour {
  DD_TYPE(SpritePaint)

 public:
  // One-shot request to stamp the sticker brush on the next frame (set when a sticker is dropped).
  static inline bool DECAL_SPRITE = false;
  // Raised after the pictures are saved.
  static inline engine::Event<> stopColoringMiniGame;
  // Stamps along a stroke lie this much of the brush's width apart; a jump longer than this many
  // stamps (a finger lifted and put down elsewhere between two frames) is not filled further.
  static constexpr float STROKE_SPACING = 0.2f;
  static constexpr int MAX_STROKE_STAMPS = 400;

  // Set in the scene.
  std::shared_ptr<game::Brush> paintBrush;
  std::shared_ptr<game::Brush> stickerBrush;
  bool showBrushPreview = false;
  bool useAsDecal = false;
  std::shared_ptr<engine::Material> spriteMaterial;
  std::shared_ptr<engine::Material> paintMaterial;
  std::vector<engine::Ref<Paintable>> paintables;
  engine::Ref<engine::Camera> mainCamera;
  // Per paintable, in list order: (min x, min y, max x, max y) of the sprite's local bounds.
  std::vector<engine::Vec4> spriteBounds;
  engine::Vec3 worldPoint, brushPosition, normalizedBrushPosition;
  engine::Mat4 trs;

  const std::shared_ptr<game::Brush>& Brush() const { return paintBrush; }
  const std::shared_ptr<game::Brush>& StickerBrush() const { return stickerBrush; }
  void SetStickerBrush(std::shared_ptr<game::Brush> brush) { stickerBrush = std::move(brush); }
  bool UseAsDecal() const { return useAsDecal; }
  void SetUseAsDecal(bool decal) { useAsDecal = decal; }
  const std::shared_ptr<engine::Material>& SpriteMaterial() const { return spriteMaterial; }
  const std::shared_ptr<engine::Material>& PaintMaterial() const { return paintMaterial; }
  // The brush in use; none until a mode is chosen.
  const std::shared_ptr<game::Brush>& CurrentBrush() const { return _currBrush; }

  // Raised when a stroke or sticker has changed the paint, and when a step was taken back.
  engine::Event<> PaintChanged;

  void OnWake() override;
  void OnFrame() override;
  void OnDisabled() override;

  void SetupPaintables();
  // Must follow every setup and every change of `paintables`: stamps look their bounds up by index.
  void CachePaintableBounds();
  void UpdatePaintables();
  void UpdatePaintBrush();
  void UpdateStickerBrush();
  void OnPaintWorkComepled();
  void SavePaintablesToFile();
  // In sticker mode: stamps the sticker brush on the first paintable at a world point (a sticker
  // tapped in its list goes on the car's door).
  void StampStickerAt(engine::Vec2 world);
  // Takes back the last stroke or sticker (up to PaintHistory::STEPS of them); bound to a button.
  void Undo();
  size_t UndoSteps() const { return _history.Steps(); }

 private:
  void Stamp(size_t index, bool isPreview, std::optional<engine::Vec2> strokeFrom = std::nullopt);
  void StampAt(size_t index, bool isPreview, engine::Vec3 world, std::optional<engine::Vec2> strokeFrom);
  // Stamps the way between two brush positions (0..1 of the sprite), both ends left out.
  void FillStroke(Paintable& paintable, engine::Vec2 from, engine::Vec2 to);
  std::vector<engine::RenderTexture*> Buffers() const;
  void BeginStep();
  void EndStep();

  std::shared_ptr<game::Brush> _currBrush;
  // The pointer was held in the last frame, and where each paintable was stamped then.
  bool _strokeHeld = false;
  std::vector<std::optional<engine::Vec2>> _lastStamp;
  std::vector<engine::Vec2> _strokeFill;
  PaintHistory _history;
};

}  // namespace game
