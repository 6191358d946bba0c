#include "game/painting/SaveAndShow.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PersistentData.h"
#include "engine/ui/MethodRegistry.h"
#include "game/painting/PictureWriter.h"

namespace game {

DD_REGISTER_COMPONENT(SaveAndShow)
DD_REGISTER_METHOD(SaveAndShow, Save)
DD_REGISTER_METHOD(SaveAndShow, Show)

void SaveAndShow::Describe(engine::TypeBuilder<SaveAndShow>& t) {
  t.Field("Vehicle", &SaveAndShow::Vehicle).Field("ATexture", &SaveAndShow::ATexture);
}

std::string SaveAndShow::SavedImagePath() { return engine::PersistentData::Path() + "savedImage"; }

void SaveAndShow::Save() { StartRoutine(CoSave()); }

engine::Routine SaveAndShow::CoSave() {
  // After the frame's drawing into the texture is complete.
  co_await engine::EndOfFrame();
  std::shared_ptr<engine::RenderTexture> source = ATexture;
  if (!source) {
    engine::Log::Line("SaveAndShow: no render texture to save");
    co_return;
  }
  engine::RenderTexture::SetActive(source);
  int w = source->Width(), h = source->Height();
  engine::Texture2D picture(w, h);
  picture.ReadPixels(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  picture.Apply();
  // The encode and the write (temporary file, flush, rename: a crash never leaves half a file) run off
  // the frame loop; Show waits for them.
  PictureWriter::Write(SavedImagePath(), picture.ToImage(), [](bool written) {
    if (!written) engine::Log::Write("SaveAndShow: the picture ", SavedImagePath(), " was not saved");
    engine::Log::Line(engine::PersistentData::Path());
  });
}

std::shared_ptr<engine::Sprite> SaveAndShow::LoadSprite(const std::string& path) {
  if (path.empty() || !engine::PersistentData::FileExists(path)) return nullptr;
  std::optional<std::vector<uint8_t>> bytes = engine::PersistentData::ReadAllBytes(path);
  std::shared_ptr<engine::Texture2D> texture = bytes ? engine::Texture2D::LoadFromBytes(*bytes, "savedImage") : nullptr;
  if (!texture) {
    engine::Log::Write("SaveAndShow: the picture ", path, " cannot be read");
    return nullptr;
  }
  // The rectangle follows the render texture, as the picture was saved from it.
  float w = static_cast<float>(ATexture ? ATexture->Width() : texture->Width());
  float h = static_cast<float>(ATexture ? ATexture->Height() : texture->Height());
  // As large as the sprite it replaces, keeping its own proportions.
  float pixelsPerUnit = 100;
  if (_fitSize.x > 0 && _fitSize.y > 0) pixelsPerUnit = std::max(w / _fitSize.x, h / _fitSize.y);
  return engine::Sprite::Create(texture, engine::Rect(0, 0, w, h), {0.5f, 0.5f}, pixelsPerUnit, "savedImage");
}

void SaveAndShow::Show() {
  // A save still being written is the picture to show: wait for it rather than read half a file.
  if (PictureWriter::IsWriting(SavedImagePath())) {
    StartRoutine(ShowWhenWritten());
    return;
  }
  ShowNow();
}

engine::Routine SaveAndShow::ShowWhenWritten() {
  co_await engine::Until([] { return !PictureWriter::IsWriting(SavedImagePath()); });
  ShowNow();
}

void SaveAndShow::ShowNow() {
  Vehicle = engine::Runtime::FindWithTag(VEHICLE_TAG);
  engine::SpriteRenderer* renderer = Vehicle ? Vehicle->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (renderer && renderer->sprite) _fitSize = renderer->sprite->GetBounds().size().xy();
  sprites = LoadSprite(SavedImagePath());
  if (renderer) renderer->sprite = sprites;
  for (engine::SceneObject* stamp : engine::Runtime::FindAllWithTag(STAMP_TAG))
    engine::Destroy(stamp, STAMP_CLEAR_DELAY);
}

}  // namespace game
