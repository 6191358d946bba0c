#include "game/painting/SaveAndShow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PictureWriter.h"
#include "engine/ui/MethodRegistry.h"
#include "game/painting/StoredPicture.h"

namespace game {

DD_REGISTER_COMPONENT(SaveAndShow)
DD_REGISTER_METHOD(SaveAndShow, Save)
DD_REGISTER_METHOD(SaveAndShow, Show)

void SaveAndShow::Describe(engine::TypeBuilder<SaveAndShow>& t) {
  t.Field("Vehicle", &SaveAndShow::Vehicle).Field("ATexture", &SaveAndShow::ATexture);
}

namespace {

// The number in a picture's name ("picture-0012.png" is 12), 0 for any other name.
int PictureNumber(const std::string& path) {
  std::string name = std::filesystem::path(path).filename().string();
  if (name.size() != 16 || name.rfind("picture-", 0) != 0 || name.substr(12) != ".png") return 0;
  int n = 0;
  for (char c : name.substr(8, 4)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The last number handed out in a folder, so two saves in a row get two names before either file is
// written.
std::string lastPictureFolder;
int lastPictureNumber = 0;

}  // namespace

std::string SaveAndShow::PicturesFolder() { return engine::PersistentData::Path() + "/" + PICTURES_FOLDER; }

std::string SaveAndShow::OldPicturePath() { return engine::PersistentData::Path() + "savedImage"; }

std::string SaveAndShow::NextPicturePath() {
  std::string folder = PicturesFolder();
  if (folder != lastPictureFolder) lastPictureFolder = folder, lastPictureNumber = 0;
  int highest = lastPictureNumber;
  for (const std::string& f : engine::PersistentData::ListFiles(folder)) highest = std::max(highest, PictureNumber(f));
  std::string path;
  do {
    char name[32];
    std::snprintf(name, sizeof name, "picture-%04d.png", ++highest);
    path = folder + "/" + name;
  } while (engine::PersistentData::FileExists(path));
  lastPictureNumber = highest;
  return path;
}

void SaveAndShow::MoveOldPicture() {
  std::string old = OldPicturePath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(old, ec)) return;
  if (!engine::PersistentData::CreateDirectory(PicturesFolder())) {
    engine::Log::Write("SaveAndShow: the picture ", old, " stays where it is: no pictures folder");
    return;
  }
  std::string moved = NextPicturePath();
  std::filesystem::rename(old, moved, ec);
  if (ec) {
    // Another disk: copied, and the old file removed only once the copy is whole.
    std::optional<std::vector<uint8_t>> bytes = engine::PersistentData::ReadAllBytes(old);
    if (!bytes || !engine::PersistentData::WriteAllBytes(moved, *bytes)) {
      engine::Log::Write("SaveAndShow: the picture ", old, " could not be moved to ", moved, "; it stays");
      return;
    }
    engine::PersistentData::DeleteFile(old);
  }
  engine::Log::Write("SaveAndShow: the picture kept at ", old, " is now ", moved);
}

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
  // Every save is a picture of its own. The encode and the write (temporary file, flush, rename: a
  // crash never leaves half a file) run off the frame loop; Show waits for them.
  if (!engine::PersistentData::CreateDirectory(PicturesFolder())) {
    engine::Log::Write("SaveAndShow: no pictures folder at ", PicturesFolder(), "; the picture is not saved");
    co_return;
  }
  std::string path = NextPicturePath();
  _lastSaved = path;
  engine::PictureWriter::Write(path, picture.ToImage(), [path](bool written) {
    if (!written) engine::Log::Write("SaveAndShow: the picture ", path, " was not saved");
    engine::Log::Line(path);
  });
}

std::shared_ptr<engine::Sprite> SaveAndShow::LoadSprite(const std::string& path) {
  std::shared_ptr<engine::Texture2D> texture =
      StoredPicture::Read(path, ATexture ? ATexture->Width() : 0, ATexture ? ATexture->Height() : 0, "SaveAndShow");
  if (!texture) return nullptr;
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
  if (!_lastSaved.empty() && engine::PictureWriter::IsWriting(_lastSaved)) {
    StartRoutine(ShowWhenWritten());
    return;
  }
  ShowNow();
}

engine::Routine SaveAndShow::ShowWhenWritten() {
  engine::Ref<SaveAndShow> self(this);
  auto path = std::make_shared<const std::string>(_lastSaved);
  std::function<bool()> written = [path] { return !engine::PictureWriter::IsWriting(*path); };
  co_await engine::Until(written);
  if (!self) co_return;
  ShowNow();
}

void SaveAndShow::ShowNow() {
  Vehicle = engine::Runtime::FindWithTag(VEHICLE_TAG);
  engine::SpriteRenderer* renderer = Vehicle ? Vehicle->GetComponent<engine::SpriteRenderer>() : nullptr;
  if (renderer && renderer->sprite) _fitSize = renderer->sprite->GetBounds().size().xy();
  // The last picture saved here, else the newest one kept.
  std::string path = _lastSaved;
  if (path.empty()) {
    std::vector<std::string> kept = engine::PersistentData::ListFiles(PicturesFolder());
    std::erase_if(kept, [](const std::string& f) { return PictureNumber(f) == 0; });
    if (!kept.empty()) path = kept.back();
  }
  sprites = path.empty() ? nullptr : LoadSprite(path);
  if (renderer) renderer->sprite = sprites;
  for (engine::SceneObject* stamp : engine::Runtime::FindAllWithTag(STAMP_TAG))
    engine::Destroy(stamp, STAMP_CLEAR_DELAY);
}

}  // namespace game
