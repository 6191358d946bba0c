/*
 * Places a sprite's four corners in the world and hands a textured quad to the draw context. Draw
 * picks the picture: the sprite's own texture for the default shader, or the result of Compose for
 * a custom one; Mask may then replace it with a copy cut by the scene's masks. Compose and Mask
 * each keep their last picture beside a key of the inputs that made it, and do the work again only
 * when the key differs. Both build that key in the shared scratch vector _key, so each must start
 * it afresh.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"
#include "engine/render/ShaderProperties.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/Texture2D.h"

namespace engine {

DD_REGISTER_ENUM(SpriteMaskInteraction, {"None", SpriteMaskInteraction::None},
                 {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
                 {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask})
DD_REGISTER_COMPONENT(SpriteRenderer)
void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  t.Base<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("maskInteraction", &SpriteRenderer::maskInteraction);
}

namespace {

// Largest picture a custom sprite shader composes, per side.
constexpr int MAX_COMPOSED_SIZE = 4096;

// The float's exact bit pattern, so keys compare without rounding. 0.0 and -0.0 count as
// different, which costs at most a needless redraw, and an unchanged NaN still equals itself.
uint64_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

bool SpriteRenderer::WorldCorners(std::array<Vec3, 4>& out) const {
  if (!sprite) return false;
  Bounds b = sprite->GetBounds();
  // Flipping mirrors the picture about the pivot: the corner that shows the texture's left edge moves
  // to the right.
  Mat4 m = GetTransform().LocalToWorld();
  // With bounds from -0.25 to 0.75, flipX gives xl = 0.25 and xr = -0.75. The corner order stays
  // tied to the picture, so the texture coordinates need no change.
  float xl = flipX ? -b.min().x : b.min().x, xr = flipX ? -b.max().x : b.max().x;
  float yb = flipY ? -b.min().y : b.min().y, yt = flipY ? -b.max().y : b.max().y;
  out = {m.MultiplyPoint({xl, yb, 0}), m.MultiplyPoint({xr, yb, 0}), m.MultiplyPoint({xr, yt, 0}),
         m.MultiplyPoint({xl, yt, 0})};
  return true;
}

Bounds SpriteRenderer::GetBounds() const {
  std::array<Vec3, 4> c;
  // Without a sprite the bounds shrink to a point at the object's position.
  if (!WorldCorners(c)) return Bounds(GetTransform().position(), {});
  Bounds b(c[0], {});
  for (const Vec3& p : c) b.Encapsulate(p);
  return b;
}

void SpriteRenderer::Draw(DrawContext& context) {
  if (!sprite || !sprite->GetTexture()) return;
  std::array<Vec3, 4> corners;
  WorldCorners(corners);
  if (!context.IsVisibleWorld(corners)) return;
  const Material* material = SharedMaterial().get();
  const Shader* shader = ResolveShader(material);
  const ShaderProperties* block = BlockProperties();
  const Texture* picture = nullptr;
  Rect uv{0, 0, 1, 1};
  Color tint = color;
  if (!shader || shader->IsDefaultSprite()) {
    // Straight from the texture: the default shader's "_Color" and "_MainTex" scale and offset apply.
    Vec4 st{1, 1, 0, 0};
    // The renderer's own property block wins over the material, decided separately for each
    // property.
    const Vec4* v = block ? block->FindVector("_MainTex_ST") : nullptr;
    if (!v && material) v = material->Properties().FindVector("_MainTex_ST");
    if (v) st = *v;
    const Vec4* c = block ? block->FindVector("_Color") : nullptr;
    if (!c && material) c = material->Properties().FindVector("_Color");
    if (c) tint = tint * Color{c->x, c->y, c->z, c->w};
    uv = sprite->TextureRectUV();
    // A rectangle at u 0.5, 0.25 wide, with scale 2 and offset 0.1 becomes u 1.1, 0.5 wide.
    uv = {uv.x * st.x + st.z, uv.y * st.y + st.w, uv.width * st.x, uv.height * st.y};
    picture = sprite->GetTexture().get();
  } else {
    // The composed picture holds just the sprite's rectangle, so uv stays the full 0..1; the
    // renderer's color is still applied as tint when the quad is drawn.
    picture = Compose(*shader, material);
  }
  // Masking comes last because it works on whichever picture was chosen, and it rewrites uv to
  // suit its own copy.
  if (picture && maskInteraction != SpriteMaskInteraction::None) picture = Mask(*picture, uv, corners);
  if (!picture) return;
  MarkDrawn();
  context.DrawQuadWorld(picture, corners, uv, tint);
}

const Texture* SpriteRenderer::Mask(const Texture& picture, Rect& uv, const std::array<Vec3, 4>& corners) {
  RenderSystem* system = Runtime::Get().FindSystem<RenderSystem>();
  std::vector<SpriteMask*> masks = system ? system->Masks() : std::vector<SpriteMask*>{};
  bool inside = maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
  // With no masks nothing is covered: an inside sprite vanishes, an outside one is drawn unmasked
  // from the picture it came with.
  if (masks.empty()) return inside ? nullptr : &picture;
  Rect r = sprite->GetRect();
  int w = std::clamp(static_cast<int>(r.width + 0.5f), 1, MAX_COMPOSED_SIZE);
  int h = std::clamp(static_cast<int>(r.height + 0.5f), 1, MAX_COMPOSED_SIZE);
  struct Placed {
    const SpriteMask* mask;
    Mat4 worldToLocal;
  };
  std::vector<Placed> placed;
  // The key lists what the masked pixels depend on: the picture and its version, the mode, size
  // and uv, then the corners and each mask's sprite, texture, cutoff and transform. An input added
  // to the loop below must be added here too, or stale pixels stay on screen.
  _key.assign({picture.Serial(), picture.Version(), static_cast<uint64_t>(inside), static_cast<uint64_t>(w),
               static_cast<uint64_t>(h), Bits(uv.x), Bits(uv.y), Bits(uv.width), Bits(uv.height)});
  for (const Vec3& c : corners) _key.insert(_key.end(), {Bits(c.x), Bits(c.y)});
  for (SpriteMask* m : masks) {
    Mat4 toLocal = m->GetTransform().WorldToLocal();
    placed.push_back({m, toLocal});
    const Texture* mt = m->sprite ? m->sprite->GetTexture().get() : nullptr;
    _key.insert(_key.end(), {reinterpret_cast<uintptr_t>(m), reinterpret_cast<uintptr_t>(m->sprite.get()),
                             mt ? mt->Serial() : 0, mt ? mt->Version() : 0, Bits(m->alphaCutoff)});
    for (float f : toLocal.m) _key.push_back(Bits(f));
  }
  if (!_masked || _masked->Width() != w || _masked->Height() != h) {
    _masked = std::make_shared<RenderTexture>(w, h);
    _masked->name = sprite->name + " (masked)";
    // A new picture has no valid pixels yet; the emptied key forces the fill below.
    _maskedKey.clear();
  }
  // Set outside the key test, so a changed filter mode takes effect without masking again.
  _masked->filterMode = picture.filterMode;
  if (_key != _maskedKey) {
    TextureSampler source(&picture);
    std::span<Color32> out = _masked->MutablePixels();
    for (int y = 0; y < h; ++y) {
      // Samples are taken at pixel centres: with h = 4 the rows lie at t = 0.125, 0.375, 0.625 and
      // 0.875, from the bottom edge (corners 0 and 1) to the top.
      float t = (y + 0.5f) / h;
      Vec3 left = corners[0] + (corners[3] - corners[0]) * t, right = corners[1] + (corners[2] - corners[1]) * t;
      for (int x = 0; x < w; ++x) {
        float s = (x + 0.5f) / w;
        Vec3 world = left + (right - left) * s;
        bool covered = false;
        // Masks add up: the first one that covers the point settles it.
        for (const Placed& p : placed)
          if ((covered = p.mask->CoversLocal(p.worldToLocal.MultiplyPoint(world)))) break;
        // One test serves both modes: a covered point is kept for inside, an uncovered one for
        // outside, and the rest become Color32{}.
        out[static_cast<size_t>(y) * w + x] =
            covered == inside ? source.SamplePoint({uv.x + s * uv.width, uv.y + t * uv.height}) : Color32{};
      }
    }
    // Swapping rather than copying lets both vectors keep their storage for the next frame.
    _maskedKey.swap(_key);
  }
  uv = {0, 0, 1, 1};
  return _masked.get();
}

const RenderTexture* SpriteRenderer::Compose(const Shader& shader, const Material* material) {
  const Texture2D& texture = *sprite->GetTexture();
  Rect r = sprite->GetRect();
  int w = std::clamp(static_cast<int>(r.width + 0.5f), 1, MAX_COMPOSED_SIZE);
  int h = std::clamp(static_cast<int>(r.height + 0.5f), 1, MAX_COMPOSED_SIZE);
  const ShaderProperties* block = BlockProperties();
  const ShaderProperties* properties = material ? &material->Properties() : nullptr;
  // The key holds every input but the textures' pixel versions; those are kept apart, so that when
  // only pixels changed the textures can tell which.
  _key.clear();
  _key.insert(_key.end(), {reinterpret_cast<uintptr_t>(&shader), reinterpret_cast<uintptr_t>(sprite.get()),
                           texture.Serial(), static_cast<uint64_t>(w), static_cast<uint64_t>(h), Bits(r.x), Bits(r.y),
                           static_cast<uint64_t>(texture.filterMode), static_cast<uint64_t>(texture.wrapMode), 0x5eed});
  static const std::string MAIN = "_MainTex";
  // The sprite's texture comes first, followed by those the property sets add. _versions follows
  // the same order, which ChangedArea relies on to pair them by index.
  _textures.assign(1, {&MAIN, &texture});
  if (block) block->AppendContentKey(_key, &_textures);
  _key.push_back(0x5eed);
  if (properties) properties->AppendContentKey(_key, &_textures);
  _versions.clear();
  for (const ShaderProperties::TextureInput& t : _textures) _versions.push_back(t.texture->Version());

  // The old picture can be built upon only if size and key match; the equal version counts also
  // keep ChangedArea's indexing in range.
  bool reuse = _composed && _composed->Width() == w && _composed->Height() == h && _key == _composedKey &&
               _versions.size() == _composedVersions.size();
  if (reuse && _versions == _composedVersions) return _composed.get();
  if (!_composed || _composed->Width() != w || _composed->Height() != h) {
    _composed = std::make_shared<RenderTexture>(w, h);
    _composed->name = sprite->name + " (composed)";
  }
  Texture::Area area{0, 0, w, h};
  // ChangedArea runs only when reuse holds, and before the swaps below, since it compares against
  // the versions of the last composition.
  if (!reuse || !shader.ComposesByArea() || !ChangedArea(texture, r, w, h, block, properties, area))
    area = {0, 0, w, h};
  _composedKey.swap(_key);
  _composedVersions.swap(_versions);
  // The changed texels all lie outside this sprite's rectangle. The new versions are already
  // stored, so the next draw returns early.
  if (area.Empty()) return _composed.get();
  _composed->filterMode = texture.filterMode;
  _composed->wrapMode = TextureWrapMode::Clamp;
  // The pass is given the full size and uv even for a partial area, so that positions stay those
  // of the whole picture; only the write area is narrowed.
  ShaderPass pass(ShaderPass::Kind::Sprite, _composed->MutablePixels(area), w, h, &texture, block, properties,
                  sprite->TextureRectUV());
  pass.SetWriteArea(area);
  shader.Render(pass);
  ++_composeCount;
  return _composed.get();
}

bool SpriteRenderer::ChangedArea(const Texture& main, Rect r, int w, int h, const ShaderProperties* block,
                                 const ShaderProperties* material, Texture::Area& area) const {
  // Composed pixel (x, y) shows texel (r.x + x, r.y + y) of the sprite's texture, and the same texel of
  // every other texture of its size read at the same coordinates.
  int rx = static_cast<int>(r.x), ry = static_cast<int>(r.y);
  // Needs one composed pixel per texel: a fractional origin or size, or one cut down to
  // MAX_COMPOSED_SIZE, breaks that match and everything is composed.
  if (rx != r.x || ry != r.y || w != r.width || h != r.height) return false;
  area = {};
  for (size_t i = 0; i < _textures.size(); ++i) {
    const Texture& t = *_textures[i].texture;
    if (t.Version() == _composedVersions[i]) continue;
    if (t.Width() != main.Width() || t.Height() != main.Height()) return false;
    std::string stName = *_textures[i].name + "_ST";
    const Vec4* st = block ? block->FindVector(stName) : nullptr;
    if (!st && material) st = material->FindVector(stName);
    // A scale or offset other than the identity shifts which texel a pixel shows, so the changed
    // rectangle could not be carried over.
    if (st && !(*st == Vec4{1, 1, 0, 0})) return false;
    Texture::Area changed;
    if (!t.ChangedSince(_composedVersions[i], changed)) return false;
    area.Include(changed);
  }
  // From texture to sprite coordinates: for a sprite at x 64, changed texels 70 to 80 become
  // pixels 6 to 16. Parts beyond the sprite are clipped away.
  area = Texture::Area{area.x0 - rx, area.y0 - ry, area.x1 - rx, area.y1 - ry}.ClippedTo(w, h);
  return true;
}

// Releases both kept pictures. Their keys go with them, so drawing after being enabled again
// starts from nothing.
void SpriteRenderer::OnDisabled() {
  _composed.reset();
  _composedKey.clear();
  _composedVersions.clear();
  _masked.reset();
  _maskedKey.clear();
}

}  // namespace engine
