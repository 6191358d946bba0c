// Turns a drawing made of stamp objects into one picture: saves what a camera renders into a render
// texture as a PNG file, and shows that file as the car body's sprite while the stamps go away.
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

  // The persistent-data folder's path with "savedImage" appended: no separator, so the file lies
  // beside the folder. Earlier saves were written there, so the path stays as it is.
  static std::string SavedImagePath();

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
};

}  // namespace game
