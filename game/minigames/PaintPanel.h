// The colouring mini-game's panel: shows the painter and the palette while the camera is zoomed in for
// colouring, sets the pictures up on its first frame and hides everything once they are saved.
// A template cannot name the level's own painter and palette, so when they are left unset the panel
// takes the ones the level holds.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class ColorSelectionScreen;
class SpritePaint;

class PaintPanel : public engine::Behaviour {
  DD_TYPE(PaintPanel)
 public:
  void OnWake() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

  void EnablePaintPanel(bool setActive);
  void StopMiniGane();

  engine::Ref<SpritePaint> spritePaint;
  engine::Ref<ColorSelectionScreen> colorSelectionScreen;
};

}  // namespace game
