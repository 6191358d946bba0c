/*
 * Carries each palette button's choice to two places: the stamp template, which holds the sprite,
 * colour and scale, and the four tool flags. Colour and size buttons write to the template and
 * retint their own row at once. Tool buttons only set flags, and the per-frame update turns those
 * into tints. The three kinds of choice are independent, so changing the tool keeps the colour and
 * size. Missing buttons, images or template are skipped, and the rest of the choice still takes
 * effect.
 */
#include "game/painting/ColorManager.h"

#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/MethodRegistry.h"
#include "engine/ui/UIImage.h"

namespace game {

DD_REGISTER_COMPONENT(ColorManager)
DD_REGISTER_METHOD(ColorManager, ColorRed)
DD_REGISTER_METHOD(ColorManager, ColorYellow)
DD_REGISTER_METHOD(ColorManager, ColorGreen)
DD_REGISTER_METHOD(ColorManager, ColorBlue)
DD_REGISTER_METHOD(ColorManager, ColorBlack)
DD_REGISTER_METHOD(ColorManager, ColorCyan)
DD_REGISTER_METHOD(ColorManager, ColorGray)
DD_REGISTER_METHOD(ColorManager, ColorMagenta)
DD_REGISTER_METHOD(ColorManager, ColorWhite)
DD_REGISTER_METHOD(ColorManager, SizeTooSmall)
DD_REGISTER_METHOD(ColorManager, SizeSmall)
DD_REGISTER_METHOD(ColorManager, Sizemedium)
DD_REGISTER_METHOD(ColorManager, SizeLarge)
DD_REGISTER_METHOD(ColorManager, SizeTooLarge)
DD_REGISTER_METHOD(ColorManager, BrushSpray)
DD_REGISTER_METHOD(ColorManager, BrushDecal)
DD_REGISTER_METHOD(ColorManager, BrushEraser)
DD_REGISTER_METHOD(ColorManager, BrushCrayon)

void ColorManager::Describe(engine::TypeBuilder<ColorManager>& t) {
  // The tool flags and IsGrab are not listed here; they start from the header's defaults, and
  // waking then sets IsDecal.
  t.Field("SprayButton", &ColorManager::SprayButton)
      .Field("DecalButton", &ColorManager::DecalButton)
      .Field("EraserButton", &ColorManager::EraserButton)
      .Field("CrayonButton", &ColorManager::CrayonButton)
      .Field("Red", &ColorManager::Red)
      .Field("Yellow", &ColorManager::Yellow)
      .Field("Green", &ColorManager::Green)
      .Field("Blue", &ColorManager::Blue)
      .Field("Black", &ColorManager::Black)
      .Field("Cyan", &ColorManager::Cyan)
      .Field("Gray", &ColorManager::Gray)
      .Field("Magenta", &ColorManager::Magenta)
      .Field("White", &ColorManager::White)
      .Field("One", &ColorManager::One)
      .Field("Two", &ColorManager::Two)
      .Field("Three", &ColorManager::Three)
      .Field("Four", &ColorManager::Four)
      .Field("Five", &ColorManager::Five)
      .Field("BrushPrefab", &ColorManager::BrushPrefab)
      .Field("Spray", &ColorManager::Spray)
      .Field("Decal", &ColorManager::Decal);
}

namespace {

using ImageField = engine::Ref<engine::UIImage> ColorManager::*;
// Choices are matched by member pointer, so the order here does not matter. A colour image left
// out of this table would never be tinted or cleared, and the same holds for the sizes below.
constexpr ImageField COLOR_IMAGES[] = {&ColorManager::Red,  &ColorManager::Yellow,  &ColorManager::Green,
                                       &ColorManager::Blue, &ColorManager::Black,   &ColorManager::Cyan,
                                       &ColorManager::Gray, &ColorManager::Magenta, &ColorManager::White};
constexpr ImageField SIZE_IMAGES[] = {&ColorManager::One, &ColorManager::Two, &ColorManager::Three, &ColorManager::Four,
                                      &ColorManager::Five};

void Tint(const engine::Ref<engine::UIImage>& image, bool chosen) {
  if (engine::UIImage* i = image.Get()) i->color = chosen ? ColorManager::HIGHLIGHT : ColorManager::PLAIN;
}

// The tint goes on the image beside the button component; a button without one is left alone.
void TintButton(const engine::Ref<engine::Button>& button, bool chosen) {
  engine::Button* b = button.Get();
  if (!b) return;
  if (auto* image = b->GetComponent<engine::UIImage>())
    image->color = chosen ? ColorManager::HIGHLIGHT : ColorManager::PLAIN;
}

}  // namespace

void ColorManager::OnWake() {
  // This test also lets a new palette take over once the earlier one is gone and the reference
  // reads as empty.
  if (!instance) instance = this;
  // Only the flag is set, so the template keeps the sprite it already has until the spray or decal
  // button is pressed.
  IsDecal = true;
}

void ColorManager::OnFrame() {
  // Every frame, so flags that other code changes show too.
  TintButton(SprayButton, IsSpray);
  TintButton(DecalButton, IsDecal);
  TintButton(EraserButton, IsEraser);
  TintButton(CrayonButton, IsCrayon);
}

// Looked up on the template's root at each call, so a template without a sprite renderer there
// gives nullptr and callers must check.
engine::SpriteRenderer* ColorManager::BrushRenderer() const {
  return BrushPrefab ? BrushPrefab->Root().GetComponent<engine::SpriteRenderer>() : nullptr;
}

// The whole row is repainted, which clears the earlier choice without having to remember it. After
// Red, choosing Blue turns Blue to HIGHLIGHT and the other eight to PLAIN.
void ColorManager::ChooseColor(engine::Color color, ImageField chosen) {
  if (engine::SpriteRenderer* r = BrushRenderer()) r->color = color;
  for (ImageField f : COLOR_IMAGES) Tint(this->*f, f == chosen);
}

void ColorManager::ChooseSize(float scale, ImageField chosen) {
  if (BrushPrefab) {
    engine::Transform& t = BrushPrefab->Root().GetTransform();
    // The scale replaces the old one instead of multiplying it, so pressing the same size twice
    // changes nothing.
    t.SetLocalScale({scale, scale, scale});
    engine::Log::Write(t.localScale().x);
  }
  for (ImageField f : SIZE_IMAGES) Tint(this->*f, f == chosen);
}

// Each flag is compared with the one chosen, so exactly one ends up true. Passing &IsEraser, for
// example, sets IsEraser and clears the other three.
void ColorManager::ChooseTool(bool ColorManager::*tool) {
  IsSpray = tool == &ColorManager::IsSpray;
  IsDecal = tool == &ColorManager::IsDecal;
  IsEraser = tool == &ColorManager::IsEraser;
  IsCrayon = tool == &ColorManager::IsCrayon;
}

void ColorManager::ColorRed() { ChooseColor(RED, &ColorManager::Red); }
void ColorManager::ColorYellow() { ChooseColor(YELLOW, &ColorManager::Yellow); }
void ColorManager::ColorGreen() { ChooseColor(GREEN, &ColorManager::Green); }
void ColorManager::ColorBlue() { ChooseColor(BLUE, &ColorManager::Blue); }
void ColorManager::ColorBlack() { ChooseColor(BLACK, &ColorManager::Black); }
void ColorManager::ColorCyan() { ChooseColor(CYAN, &ColorManager::Cyan); }
void ColorManager::ColorGray() { ChooseColor(GRAY, &ColorManager::Gray); }
void ColorManager::ColorMagenta() { ChooseColor(MAGENTA, &ColorManager::Magenta); }
void ColorManager::ColorWhite() { ChooseColor(WHITE, &ColorManager::White); }

// Five sizes a small hand can see: on a 1280 x 720 screen the stamp runs from about 23 to 120 pixels.
void ColorManager::SizeTooSmall() { ChooseSize(0.04f, &ColorManager::One); }
void ColorManager::SizeSmall() { ChooseSize(0.07f, &ColorManager::Two); }
void ColorManager::Sizemedium() { ChooseSize(0.11f, &ColorManager::Three); }
void ColorManager::SizeLarge() { ChooseSize(0.16f, &ColorManager::Four); }
void ColorManager::SizeTooLarge() { ChooseSize(0.21f, &ColorManager::Five); }

// Spray and decal differ in the sprite they put into the template; if that field is unset, the
// template is left with no sprite.
void ColorManager::BrushSpray() {
  if (engine::SpriteRenderer* r = BrushRenderer()) r->sprite = Spray;
  ChooseTool(&ColorManager::IsSpray);
}

void ColorManager::BrushDecal() {
  if (engine::SpriteRenderer* r = BrushRenderer()) r->sprite = Decal;
  ChooseTool(&ColorManager::IsDecal);
}

// Eraser and crayon leave the template's sprite as it was and change only the flags, so other code
// has to read those to tell the tools apart.
void ColorManager::BrushEraser() { ChooseTool(&ColorManager::IsEraser); }
void ColorManager::BrushCrayon() { ChooseTool(&ColorManager::IsCrayon); }

}  // namespace game
