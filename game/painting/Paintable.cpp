#include "game/painting/Paintable.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PictureWriter.h"
#include "game/painting/PaintShader.h"
#include "game/painting/SpritePaint.h"
#include "game/painting/StoredPicture.h"

namespace game {

DD_REGISTER_COMPONENT(Paintable)

void Paintable::Describe(engine::TypeBuilder<Paintable>& t) { t.Field("borderTexture", &Paintable::borderTexture); }

namespace {

// Makes a render target current for as long as it lives and then restores the one before it.
class ActiveTarget {
 public:
  explicit ActiveTarget(std::shared_ptr<engine::RenderTexture> target) : _previous(engine::RenderTexture::Active()) {
    engine::RenderTexture::SetActive(std::move(target));
  }
  ~ActiveTarget() { engine::RenderTexture::SetActive(_previous); }
  ActiveTarget(const ActiveTarget&) = delete;
  ActiveTarget& operator=(const ActiveTarget&) = delete;

 private:
  std::shared_ptr<engine::RenderTexture> _previous;
};

}  // namespace

std::string Paintable::PicturePath(const std::string& spriteName) {
  // Sprite names come from our own content, but a name is never allowed to pick another folder.
  if (spriteName.empty() || spriteName.find('/') != std::string::npos || spriteName.find('\\') != std::string::npos ||
      spriteName.find("..") != std::string::npos) {
    engine::Log::Write("Paintable: refusing the picture name \"", spriteName,
                       "\": it would leave the persistent-data folder");
    return {};
  }
  return engine::PersistentData::Path() + "/" + spriteName + ".png";
}

void Paintable::Setup(SpritePaint& painter) {
  spritePaint = &painter;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  _renderer = renderer;
  if (!renderer) {
    engine::Log::Write("Paintable: no sprite renderer on ", Owner().Path());
    return;
  }
  renderer->SetSharedMaterial(painter.SpriteMaterial());
  _sprite = renderer->sprite;
  if (!_sprite || !_sprite->GetTexture()) {
    engine::Log::Write("Paintable: the sprite renderer on ", Owner().Path(), " has no sprite");
    return;
  }
  CreateBuffer();
  SetupMaterial();
  ReadPng();
}

void Paintable::CreateBuffer() {
  ReleasePreview();
  texWidth = _sprite->GetTexture()->Width();
  texHeight = _sprite->GetTexture()->Height();
  bufferTex = std::make_shared<engine::RenderTexture>(texWidth, texHeight, 0, engine::RenderTextureFormat::ARGB32);
  bufferTex->name = _sprite->name + " paint";
  bufferTex->filterMode = engine::FilterMode::Point;
  bufferTex->wrapMode = engine::TextureWrapMode::Clamp;
  {
    ActiveTarget target(bufferTex);
    engine::Graphics::ClearRenderTarget(true, true, engine::Color::Clear());
  }
  if (SpritePaint* painter = spritePaint.Get(); painter && painter->PaintMaterial())
    painter->PaintMaterial()->SetTexture("_BufferTex", bufferTex);
}

void Paintable::SetupMaterial() {
  propertyBlock.Clear();
  propertyBlock.SetTexture("_MainTex", _sprite->GetTexture());
  propertyBlock.SetTexture("_OverlayTex", bufferTex);
  propertyBlock.SetFloat("_BaseOpacity", 1);
  propertyBlock.SetFloat("_OverlayOpacity", 1);
  if (borderTexture) {
    propertyBlock.SetFloat("_BorderOpacity", 1);
    propertyBlock.SetTexture("_BorderTex", borderTexture);
  } else {
    propertyBlock.SetFloat("_BorderOpacity", 0);
  }
  if (auto* renderer = _renderer.Get()) renderer->SetPropertyBlock(propertyBlock);
}

void Paintable::ReadPng() {
  if (!bufferTex || !_sprite) return;
  std::shared_ptr<engine::Texture2D> picture =
      StoredPicture::Read(PicturePath(_sprite->name), texWidth, texHeight, "Paintable");
  if (picture) engine::Graphics::Blit(*picture, *bufferTex);
}

void Paintable::UpdateSprite(bool isPreview) {
  SpritePaint* painter = spritePaint.Get();
  engine::SpriteRenderer* renderer = _renderer.Get();
  if (!bufferTex || !painter || !renderer || !painter->PaintMaterial()) return;
  engine::Material& paintMaterial = *painter->PaintMaterial();
  paintMaterial.SetTexture("_BufferTex", bufferTex);

  ReleasePreview();
  std::shared_ptr<engine::RenderTexture> scratch =
      engine::RenderTexture::GetTemporary(texWidth, texHeight, 0, bufferTex->Format());
  scratch->filterMode = engine::FilterMode::Point;
  scratch->wrapMode = engine::TextureWrapMode::Clamp;
  // No clear first: the paint shader writes every pixel of the scratch texture, so whatever the pool
  // left in it never shows, and a stamp costs just the two copies and the brush's footprint.
  engine::Graphics::Blit(*bufferTex, *scratch, &paintMaterial);

  if (isPreview) {
    propertyBlock.SetTexture("_OverlayTex", scratch);
    renderer->SetPropertyBlock(propertyBlock);
    _previewTex = std::move(scratch);
    return;
  }
  propertyBlock.SetTexture("_OverlayTex", bufferTex);
  renderer->SetPropertyBlock(propertyBlock);
  // The paint shader changes only the brush's footprint, so only that is copied back, and the sprite
  // is composed again just there.
  if (paintMaterial.ShaderName() == PaintShader::NAME) {
    engine::Graphics::CopyTexture(*scratch, *bufferTex, PaintShader::StampArea(paintMaterial, texWidth, texHeight));
  } else {
    engine::Graphics::Blit(*scratch, *bufferTex);
  }
  engine::RenderTexture::ReleaseTemporary(scratch);
}

void Paintable::SaveAsPng(std::function<void(bool)> written) {
  std::string path = bufferTex && _sprite ? PicturePath(_sprite->name) : std::string();
  if (path.empty()) {
    if (written) written(false);
    return;
  }
  engine::Log::Line(path);
  ActiveTarget target(bufferTex);
  engine::Texture2D picture(texWidth, texHeight);
  picture.ReadPixels(engine::Rect(0, 0, static_cast<float>(texWidth), static_cast<float>(texHeight)), 0, 0);
  picture.Apply();
  // Encoded and written off the frame loop, to a temporary file that is flushed and renamed over the
  // old picture, so a crash or a full disk leaves the previous picture whole.
  engine::PictureWriter::Write(path, picture.ToImage(), [path, written = std::move(written)](bool ok) {
    if (!ok) engine::Log::Write("Paintable: the picture ", path, " was not saved");
    if (written) written(ok);
  });
}

void Paintable::ReleasePreview() {
  if (_previewTex) engine::RenderTexture::ReleaseTemporary(_previewTex);
  _previewTex.reset();
}

void Paintable::OnDestroyed() { ReleasePreview(); }

}  // namespace game
