// Turns a drawing made of stamp objects into one picture: saves what a camera renders into a render
// texture as a PNG file of its own in the data folder's "Pictures" folder (every save is kept), and
// shows the last one as the car body's sprite while the stamps go away.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class RenderTexture;
class Sprite;
}  // namespace engine

namespace game {

class SaveAndShow : public engine::Behaviour {
  DD_TYPE(SaveAndShow)

 public:
  static constexpr const char* VEHICLE_TAG = "CarBody";
  static constexpr const char* STAMP_TAG = "Brush";
  static constexpr float STAMP_CLEAR_DELAY = 4;

  engine::Ref<engine::SceneObject> Vehicle;
  std::shared_ptr<engine::RenderTexture> ATexture;
  std::shared_ptr<engine::Sprite> sprites;

  static constexpr const char* PICTURES_FOLDER = "Pictures";

  // "<data>/Pictures", where every saved picture is kept.
  static std::string PicturesFolder();
  // A name no picture has yet: "picture-0001.png", "picture-0002.png", ... in the pictures folder.
  static std::string NextPicturePath();
  // Where earlier versions kept their one picture: the data folder's path with "savedImage" appended,
  // no separator, so beside the folder rather than in it.
  static std::string OldPicturePath();
  // Moves a picture found at the old place into the pictures folder under a new name (nothing is
  // overwritten); done once at start. A failure is logged and leaves the old file where it is.
  static void MoveOldPicture();
  // The picture this component saved last (empty before its first save).
  const std::string& LastSavedPath() const { return _lastSaved; }

  void Save();
  // Shows the stored picture on the car body, as large as the sprite it replaces; a save still being
  // written is waited for.
  void Show();
  // The sprite made from the picture at `path`, or nullptr.
  std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);

 private:
  engine::Routine CoSave();
  engine::Routine ShowWhenWritten();
  void ShowNow();
  // World size of the car body's own sprite, which the shown picture takes over.
  engine::Vec2 _fitSize;
  std::string _lastSaved;
};

}  // namespace game
