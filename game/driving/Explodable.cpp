/*
 * Cuts the object's sprite into a grid of pieces, each a new scene object with its own picture,
 * body and box collider, thrown outwards from the sprite's centre. The pieces fade and are
 * destroyed when their lifetime ends, while the original object stays, hidden and with its
 * colliders off.
 */
#include "game/driving/Explodable.h"

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/AudioSystem.h"

namespace game {

DD_REGISTER_COMPONENT(Explodable)
void Explodable::Describe(engine::TypeBuilder<Explodable>& t) {
  t.Field("columns", &Explodable::columns)
      .Field("rows", &Explodable::rows)
      .Field("fragmentLifetime", &Explodable::fragmentLifetime)
      .Field("fadeDuration", &Explodable::fadeDuration)
      .Field("fragmentMass", &Explodable::fragmentMass)
      .Field("scatterSpeed", &Explodable::scatterSpeed)
      .Field("shatterSound", &Explodable::shatterSound);
}

void Explodable::OnWake() {
  AudioSystem* audio = AudioSystem::Instance();
  if (!audio || shatterSound.empty()) return;
  engine::Ref<Explodable> self(this);
  audio->LoadAudioClip(shatterSound, [self](const std::string& key) {
    if (self) self->shatterSound = key;
  });
}

// Works once: later calls return an empty list. The returned pointers are good only until the
// fragments' lifetime ends.
std::vector<engine::SceneObject*> Explodable::Explode() {
  std::vector<engine::SceneObject*> fragments;
  auto* renderer = GetComponent<engine::SpriteRenderer>();
  // The flag is set only after these checks, so a call made without a textured sprite does not use
  // up the one explosion.
  if (_exploded || !renderer || !renderer->sprite || !renderer->sprite->GetTexture()) return fragments;
  _exploded = true;
  const engine::Sprite& sprite = *renderer->sprite;
  // Zero or negative counts are treated as one, which also keeps the divisions below valid.
  const int cols = std::max(1, columns), rowCount = std::max(1, rows);
  const float ppu = sprite.PixelsPerUnit();
  const engine::Rect rect = sprite.GetRect();
  const float pw = rect.width / cols, ph = rect.height / rowCount;
  engine::Transform& own = GetTransform();
  const engine::Vec3 scale = own.lossyScale();
  const float lifetime = std::max(0.0f, fragmentLifetime);
  // The fade is kept within the lifetime so that its delay cannot be negative: lifetime 3 and fade
  // 1 start fading after 2, while fade 5 is cut to 3 and starts at once.
  const float fade = std::clamp(fadeDuration, 0.0f, lifetime);
  engine::Vec3 centre =
      own.TransformPoint({(rect.width / 2 - sprite.Pivot().x) / ppu, (rect.height / 2 - sprite.Pivot().y) / ppu, 0});
  for (int j = 0; j < rowCount; ++j) {
    for (int i = 0; i < cols; ++i) {
      engine::Rect piece{rect.x + i * pw, rect.y + j * ph, pw, ph};
      auto pieceSprite = engine::Sprite::Create(sprite.GetTexture(), piece, {0.5f, 0.5f}, ppu, sprite.name + " piece");
      if (!pieceSprite) continue;
      // The middle of the piece, measured from the pivot in pixels and then turned into units:
      // with pieces 25 wide, pivot 50 and 100 pixels per unit, the first column lies at -0.375. A
      // flipped picture is mirrored about the pivot, so that column moves to 0.375.
      engine::Vec2 local{((i + 0.5f) * pw - sprite.Pivot().x) / ppu, ((j + 0.5f) * ph - sprite.Pivot().y) / ppu};
      if (renderer->flipX) local.x = -local.x;
      if (renderer->flipY) local.y = -local.y;
      engine::SceneObject& fragment = engine::SceneObject::Create(Owner().name + " fragment");
      fragment.layer = Owner().layer;
      engine::Transform& t = fragment.GetTransform();
      t.SetPosition(own.TransformPoint({local.x, local.y, 0}));
      t.SetRotation(own.rotation());
      // The piece is not made a child of this object, so it takes the full world scale as its own.
      t.SetLocalScale(scale);
      auto& picture = fragment.AddComponent<engine::SpriteRenderer>();
      picture.sprite = pieceSprite;
      picture.color = renderer->color;
      picture.flipX = renderer->flipX;
      picture.flipY = renderer->flipY;
      picture.sortingLayerName = renderer->sortingLayerName;
      picture.sortingOrder = renderer->sortingOrder;
      auto& body = fragment.AddComponent<engine::RigidBody2D>();
      body.SetMass(fragmentMass);
      // The boxes are a tenth smaller than the pieces, so neighbours start with a gap and do not
      // shove each other apart at birth.
      fragment.AddComponent<engine::BoxCollider2D>().SetSize({pw / ppu * 0.9f, ph / ppu * 0.9f});
      engine::Vec3 p = t.position();
      engine::Vec2 away = engine::Vec2{p.x - centre.x, p.y - centre.y}.Normalized();
      body.SetVelocity(away * scatterSpeed);
      // Pieces on either side of the centre spin opposite ways: one straight to the right gets
      // -180, one straight to the left 180.
      body.SetAngularVelocity(-away.x * 180);
      engine::Ref<engine::SpriteRenderer> fading(&picture);
      // Copied by value, so the fade starts from the sprite's own colour and alpha whatever
      // happens to the renderer later.
      engine::Color from = renderer->color;
      engine::Tween::Value(
          from.a, 0, fade,
          [fading, from](float a) {
            if (fading) fading->color = {from.r, from.g, from.b, a};
          },
          &fragment)
          .SetDelay(lifetime - fade);
      engine::Destroy(fragment, lifetime);
      fragments.push_back(&fragment);
    }
  }
  renderer->SetEnabled(false);
  // With these off, the pieces, which start inside the old outline, do not collide with the hidden
  // object.
  for (auto* collider : Owner().GetComponents<engine::Collider2D>()) collider->SetEnabled(false);
  if (AudioSystem* audio = AudioSystem::Instance(); audio && !shatterSound.empty()) audio->PlayOneShot(shatterSound);
  return fragments;
}

}  // namespace game
