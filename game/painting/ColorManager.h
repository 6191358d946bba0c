// The stamping painter's palette: nine colours, five sizes and four tools (spray, decal, eraser and the
// crayon, which draws lines instead of stamps), each chosen by a button and shown by tinting the chosen
// button yellow. The choices go straight into the stamp template that the stamping painter copies.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
class Button;
class ObjectTemplate;
class Sprite;
class SpriteRenderer;
class UIImage;
}  // namespace engine

namespace game {

class ColorManager : public engine::Behaviour {
  DD_TYPE(ColorManager)

 public:
  static constexpr engine::Color RED{1, 0, 0, 1};
  static constexpr engine::Color YELLOW{1, 235.0f / 255, 4.0f / 255, 1};
  static constexpr engine::Color GREEN{0, 1, 0, 1};
  static constexpr engine::Color BLUE{0, 0, 1, 1};
  static constexpr engine::Color BLACK{0, 0, 0, 1};
  static constexpr engine::Color CYAN{0, 1, 1, 1};
  static constexpr engine::Color GRAY{0.5f, 0.5f, 0.5f, 1};
  static constexpr engine::Color MAGENTA{1, 0, 1, 1};
  static constexpr engine::Color WHITE{1, 1, 1, 1};
  // The chosen button's tint, and the others'.
  static constexpr engine::Color HIGHLIGHT = YELLOW;
  static constexpr engine::Color PLAIN = WHITE;

  // The first palette to wake; a later one does not replace a live one.
  static inline engine::Ref<ColorManager> instance;

  engine::Ref<engine::Button> SprayButton, DecalButton, EraserButton, CrayonButton;
  engine::Ref<engine::UIImage> Red, Yellow, Green, Blue, Black, Cyan, Gray, Magenta, White;
  engine::Ref<engine::UIImage> One, Two, Three, Four, Five;
  // The stamp: the palette writes its sprite, colour and scale into the template itself, so every copy
  // the stamping painter makes afterwards carries them.
  std::shared_ptr<engine::ObjectTemplate> BrushPrefab;
  std::shared_ptr<engine::Sprite> Spray, Decal;
  bool IsSpray = false, IsDecal = false, IsEraser = false, IsCrayon = false;
  // Set while a drag-and-drop item is carried; the stamping painter does not paint then.
  bool IsGrab = false;

  void OnWake() override;
  void OnFrame() override;

  void ColorRed();
  void ColorYellow();
  void ColorGreen();
  void ColorBlue();
  void ColorBlack();
  void ColorCyan();
  void ColorGray();
  void ColorMagenta();
  void ColorWhite();
  void SizeTooSmall();
  void SizeSmall();
  void Sizemedium();
  void SizeLarge();
  void SizeTooLarge();
  void BrushSpray();
  void BrushDecal();
  void BrushEraser();
  void BrushCrayon();

  // The stamp template's sprite renderer, or nullptr.
  engine::SpriteRenderer* BrushRenderer() const;

 private:
  void ChooseColor(engine::Color color, engine::Ref<engine::UIImage> ColorManager::*chosen);
  void ChooseSize(float scale, engine::Ref<engine::UIImage> ColorManager::*chosen);
  void ChooseTool(bool ColorManager::*tool);
};

}  // namespace game
