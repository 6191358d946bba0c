/*
 * Changes the shared brush straight from the keyboard, so whatever else uses that brush object
 * sees the new values. The texture index is kept here, because the brush knows only its present
 * texture and not its place in the list.
 */
#include "game/painting/DebugSpritePaint.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/render/Texture2D.h"
#include "game/painting/Brush.h"

namespace game {

DD_REGISTER_COMPONENT(DebugSpritePaint)

void DebugSpritePaint::Describe(engine::TypeBuilder<DebugSpritePaint>& t) {
  t.Field("brush", &DebugSpritePaint::brush).Field("brushTextures", &DebugSpritePaint::brushTextures);
}

void DebugSpritePaint::OnWake() {
  if (!brush || !brush->BrushTexture()) return;
  // Starting from the brush's own texture makes the first Space go to the one after it. If it is
  // not in the list, the index stays 0 and the first Space picks entry 1, or 0 in a list of one.
  auto it = std::find(brushTextures.begin(), brushTextures.end(), brush->BrushTexture());
  if (it != brushTextures.end()) currentTextureIndex = static_cast<int32_t>(it - brushTextures.begin());
}

void DebugSpritePaint::OnFrame() {
  if (!brush) return;
  if (engine::Input::GetKeyDown(engine::Key::Space) && !brushTextures.empty()) {
    // The remainder wraps the index: with three textures, 2 goes to (2 + 1) % 3 = 0. The test for
    // an empty list above also prevents a division by zero.
    currentTextureIndex = (currentTextureIndex + 1) % static_cast<int32_t>(brushTextures.size());
    brush->SetBrushTexture(brushTextures[currentTextureIndex]);
  }
  // Held keys act in every frame, so the speed follows the frame rate: at 60 frames a second the
  // scale changes by 0.6 a second.
  if (engine::Input::GetKey(engine::Key::Up)) brush->SetBrushScale(brush->BrushScale() - SCALE_STEP);
  if (engine::Input::GetKey(engine::Key::Down)) brush->SetBrushScale(brush->BrushScale() + SCALE_STEP);
  if (engine::Input::GetKey(engine::Key::Left)) brush->SetBrushRotation(brush->BrushRotation() - ROTATION_STEP);
  if (engine::Input::GetKey(engine::Key::Right)) brush->SetBrushRotation(brush->BrushRotation() + ROTATION_STEP);
}

}  // namespace game
