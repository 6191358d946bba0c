/*
 * Switches the painter and palette objects on and off together in answer to two static events.
 * Waking fills in missing references and subscribes, the first frame prepares the paintables, and
 * destruction unsubscribes.
 */
#include "game/minigames/PaintPanel.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/driving/CameraZoomController.h"
#include "game/painting/ColorSelectionScreen.h"
#include "game/painting/SpritePaint.h"

namespace game {

DD_REGISTER_COMPONENT(PaintPanel)
void PaintPanel::Describe(engine::TypeBuilder<PaintPanel>& t) {
  t.Field("spritePaint", &PaintPanel::spritePaint).Field("colorSelectionScreen", &PaintPanel::colorSelectionScreen);
}

void PaintPanel::OnWake() {
  if (!spritePaint) spritePaint = engine::Runtime::FindObjectOfType<SpritePaint>(true);
  if (!colorSelectionScreen) colorSelectionScreen = engine::Runtime::FindObjectOfType<ColorSelectionScreen>(true);
  // Held from wake to destruction, not tied to enabling; each Add here needs its Remove in
  // OnDestroyed, since the events outlive the panel.
  CameraZoomController::enablePaintPanel.Add(this, &PaintPanel::EnablePaintPanel);
  SpritePaint::stopColoringMiniGame.Add(this, &PaintPanel::StopMiniGane);
}

void PaintPanel::OnFirstFrame() {
  if (spritePaint) spritePaint->SetupPaintables();
}

void PaintPanel::OnDestroyed() {
  CameraZoomController::enablePaintPanel.Remove(this, &PaintPanel::EnablePaintPanel);
  SpritePaint::stopColoringMiniGame.Remove(this, &PaintPanel::StopMiniGane);
}

// The two references are checked separately, so a level with just one of them still has that one
// switched.
void PaintPanel::EnablePaintPanel(bool setActive) {
  if (spritePaint) spritePaint->Owner().SetActive(setActive);
  if (colorSelectionScreen) colorSelectionScreen->Owner().SetActive(setActive);
}

void PaintPanel::StopMiniGane() { EnablePaintPanel(false); }

}  // namespace game
