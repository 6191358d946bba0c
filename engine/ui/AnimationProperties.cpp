// The properties animation states key on user-interface graphics and sprite renderers: "color" and
// "alpha" of whichever of them the object has (alpha also of a canvas group), and "sprite" of images
// and sprite renderers.
#include "engine/anim/AnimationBindings.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIImage.h"

namespace engine {

namespace {

[[maybe_unused]] const bool COLOR =
    AnimationBindings::Add("color", AnimationValue::Kind::Color, [](SceneObject& o, const AnimationValue& v) {
      if (auto* g = o.GetComponent<Graphic>()) g->color = v.color;
      if (auto* s = o.GetComponent<SpriteRenderer>()) s->color = v.color;
    });

[[maybe_unused]] const bool ALPHA =
    AnimationBindings::Add("alpha", AnimationValue::Kind::Float, [](SceneObject& o, const AnimationValue& v) {
      if (auto* group = o.GetComponent<CanvasGroup>()) {
        group->alpha = v.number;
        return;
      }
      if (auto* g = o.GetComponent<Graphic>()) g->color.a = v.number;
      if (auto* s = o.GetComponent<SpriteRenderer>()) s->color.a = v.number;
    });

[[maybe_unused]] const bool SPRITE =
    AnimationBindings::Add("sprite", AnimationValue::Kind::Asset, [](SceneObject& o, const AnimationValue& v) {
      auto sprite = std::dynamic_pointer_cast<Sprite>(v.asset);
      if (v.asset && !sprite) return;  // an asset of another kind
      if (auto* i = o.GetComponent<UIImage>()) i->sprite = sprite;
      if (auto* s = o.GetComponent<SpriteRenderer>()) s->sprite = sprite;
    });

}  // namespace

}  // namespace engine
