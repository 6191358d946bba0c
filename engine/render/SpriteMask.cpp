/*
 * Lists the mask with the render system while it is enabled and tests points against its sprite. A
 * world point is brought into local space, scaled to pixels of the sprite's rectangle and looked
 * up in the texture.
 */
#include "engine/render/SpriteMask.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

DD_REGISTER_COMPONENT(SpriteMask)
void SpriteMask::Describe(TypeBuilder<SpriteMask>& t) {
  t.Field("sprite", &SpriteMask::sprite).Field("alphaCutoff", &SpriteMask::alphaCutoff);
}

void SpriteMask::OnEnabled() { Runtime::Get().System<RenderSystem>().AddMask(this); }

void SpriteMask::OnDisabled() {
  if (RenderSystem* s = Runtime::Get().FindSystem<RenderSystem>()) s->RemoveMask(this);
}

bool SpriteMask::Covers(Vec3 world) const { return CoversLocal(GetTransform().InverseTransformPoint(world)); }

bool SpriteMask::CoversLocal(Vec3 local) const {
  if (!sprite || !sprite->GetTexture()) return false;
  Rect r = sprite->GetRect();
  float px = local.x * sprite->PixelsPerUnit() + sprite->Pivot().x;
  float py = local.y * sprite->PixelsPerUnit() + sprite->Pivot().y;
  // Tested before the casts below, which round towards zero and would count -0.5 as pixel 0.
  if (px < 0 || py < 0 || px >= r.width || py >= r.height) return false;
  const Texture2D& t = *sprite->GetTexture();
  int x = static_cast<int>(r.x + px), y = static_cast<int>(r.y + py);
  if (x < 0 || y < 0 || x >= t.Width() || y >= t.Height()) return false;
  // Alpha runs from 0 to 255, so the default cutoff of 0.2 becomes 51 and a pixel covers from 52
  // up.
  return t.Row(y)[x].a > alphaCutoff * 255.0f;
}

}  // namespace engine
