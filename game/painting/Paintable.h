// A sprite the painter paints on: it owns the paint buffer (a render texture as large as the sprite's
// texture), shows it over the sprite through the painter's sprite material, and keeps it as a PNG file
// named after the sprite in the persistent-data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class RenderTexture;
class Sprite;
class SpriteRenderer;
class Texture2D;
}  // namespace engine

namespace game {

class SpritePaint;

class Paintable : public engine::Behaviour {
  DD_TYPE(Paintable)

 public:
  std::shared_ptr<engine::Texture2D> borderTexture;
  int32_t texWidth = 0;
  int32_t texHeight = 0;
  std::shared_ptr<engine::RenderTexture> bufferTex;
  engine::MaterialPropertyBlock propertyBlock;
  engine::Ref<SpritePaint> spritePaint;

  engine::SpriteRenderer* PaintableRenderer() const { return _renderer.Get(); }
  const std::shared_ptr<engine::Sprite>& PaintableSprite() const { return _sprite; }

  // Takes the renderer and sprite, makes a fresh transparent buffer, sets up the sprite material's
  // inputs and loads the stored picture. Setting up again drops paint that was not saved.
  void Setup(SpritePaint& painter);
  // Runs the paint material over the buffer. A preview shows the result without keeping it; a real
  // stamp copies it back into the buffer.
  void UpdateSprite(bool isPreview);
  // Hands the buffer to the picture writer; `written` (if given) hears on a later frame whether the
  // file was written, and at once when there is nothing to save.
  void SaveAsPng(std::function<void(bool)> written = {});
  void ReadPng();

  // Where the picture of a sprite with this name is stored; empty (with a log line) for a name that
  // would reach outside the persistent-data folder.
  static std::string PicturePath(const std::string& spriteName);

  void OnDestroyed() override;

 private:
  void CreateBuffer();
  void SetupMaterial();
  void ReleasePreview();

  engine::Ref<engine::SpriteRenderer> _renderer;
  std::shared_ptr<engine::Sprite> _sprite;
  // The previewed copy; it stays on show until the next update of this paintable replaces it.
  std::shared_ptr<engine::RenderTexture> _previewTex;
};

}  // namespace game
