/*
 * Provides pixel buffers that drawing writes into, and recycles scratch ones through a pool shared
 * by the whole process. GetTemporary takes a matching texture out of the pool or builds one,
 * ReleaseTemporary puts it back with an idle count of zero, and AgeTemporaries drops those left
 * unused too long. The pool and the active target live in one static state, which ResetTemporaries
 * empties. Writers reach the pixels through MutablePixels, which marks the change before handing
 * them out.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/JsonText.h"

namespace engine {
namespace {

struct PoolEntry {
  std::shared_ptr<RenderTexture> texture;
  int idleFrames = 0;
};

// Class-wide state of render textures (the pool and the active target), reset when the drawing
// system shuts down with its runtime.
struct TargetState {
  std::shared_ptr<RenderTexture> active;
  std::vector<PoolEntry> free;
};
TargetState& State() {
  static TargetState s;
  return s;
}

// The drawing system owns the reset; make sure one exists in a running engine.
void TouchSystem() {
  if (Runtime::Exists()) Runtime::Get().System<RenderSystem>();
}

// Leaves out untouched and returns true when the key is missing, so the caller's default stands. A
// value that is not a string, or that matches no name, sets error; LoadFromJson relies on that
// text, as it ignores the returned bool.
template <class E>
bool ReadEnum(const nlohmann::json& j, const char* key, std::initializer_list<std::pair<const char*, E>> names, E& out,
              std::string& error) {
  if (!j.contains(key)) return true;
  if (j[key].is_string()) {
    for (auto& [n, v] : names)
      if (j[key].get<std::string>() == n) {
        out = v;
        return true;
      }
  }
  error = std::string("unknown ") + key + " " + JsonText::Quote(j[key]);
  return false;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : _depth(depth), _format(format) {
  Allocate(std::clamp(width, 1, MAX_SIZE), std::clamp(height, 1, MAX_SIZE));
  wrapMode = TextureWrapMode::Clamp;
}

std::shared_ptr<RenderTexture> RenderTexture::LoadFromJson(const nlohmann::json& j, std::string name) {
  std::string error;
  int w = 0, h = 0, depth = 0;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  if (!j.is_object() || !j.contains("width") || !j.contains("height") || !j["width"].is_number_integer() ||
      !j["height"].is_number_integer()) {
    error = "needs integer width and height";
  } else {
    w = j["width"].get<int>();
    h = j["height"].get<int>();
    if (j.contains("depth") && j["depth"].is_number_integer()) depth = j["depth"].get<int>();
    // Checked here because the constructor would clamp a width of 9000 to 8192 without reporting
    // it.
    if (w < 1 || h < 1 || w > MAX_SIZE || h > MAX_SIZE) error = "size out of range";
    ReadEnum<FilterMode>(
        j, "filterMode",
        {{"Point", FilterMode::Point}, {"Bilinear", FilterMode::Bilinear}, {"Trilinear", FilterMode::Trilinear}},
        filter, error);
    ReadEnum<TextureWrapMode>(j, "wrapMode",
                              {{"Repeat", TextureWrapMode::Repeat},
                               {"Clamp", TextureWrapMode::Clamp},
                               {"Mirror", TextureWrapMode::Mirror},
                               {"MirrorOnce", TextureWrapMode::MirrorOnce}},
                              wrap, error);
  }
  if (!error.empty()) {
    Log::Write("Render texture '", name, "': ", error);
    return nullptr;
  }
  auto rt = std::make_shared<RenderTexture>(w, h, depth);
  rt->name = std::move(name);
  rt->filterMode = filter;
  rt->wrapMode = wrap;
  return rt;
}

std::span<Color32> RenderTexture::MutablePixels() {
  MarkChanged();
  return WritablePixels();
}

std::span<Color32> RenderTexture::MutablePixels(const Area& area) {
  // The span still covers the whole texture, so a write outside area would go unmarked.
  MarkChanged(area);
  return WritablePixels();
}

void RenderTexture::Fill(Color32 color) {
  std::span<Color32> px = MutablePixels();
  std::fill(px.begin(), px.end(), color);
}

std::shared_ptr<RenderTexture> RenderTexture::Active() { return State().active; }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
  if (target) TouchSystem();
  State().active = std::move(target);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format) {
  TouchSystem();
  // Clamped before the search, because pooled textures carry clamped sizes: a request for 0 x 9000
  // looks for 1 x 8192.
  width = std::clamp(width, 1, MAX_SIZE);
  height = std::clamp(height, 1, MAX_SIZE);
  auto& pool = State().free;
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    RenderTexture& t = *it->texture;
    if (t.Width() == width && t.Height() == height && t._depth == depth && t._format == format) {
      // Moved out before the erase, which destroys the entry; the pool then keeps no reference to
      // a texture in use.
      std::shared_ptr<RenderTexture> found = std::move(it->texture);
      pool.erase(it);
      found->filterMode = FilterMode::Bilinear;
      found->wrapMode = TextureWrapMode::Clamp;
      return found;
    }
  }
  auto t = std::make_shared<RenderTexture>(width, height, depth, format);
  t->name = "TempBuffer";
  t->_temporary = true;
  return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture || !texture->_temporary) return;
  auto& pool = State().free;
  // A second release of the same texture is dropped: two entries for it would let two GetTemporary
  // calls hand out the same pixels.
  for (auto& e : pool)
    if (e.texture == texture) return;
  pool.push_back({texture, 0});
}

void RenderTexture::AgeTemporaries() {
  auto& pool = State().free;
  // A texture released with count 0 reaches 30 after thirty calls and is still kept; the
  // thirty-first makes it 31 and drops the pool's reference, which frees it unless someone else
  // holds one.
  for (auto& e : pool) ++e.idleFrames;
  std::erase_if(pool, [](const PoolEntry& e) { return e.idleFrames > POOL_FRAMES; });
}

void RenderTexture::ResetTemporaries() {
  State().free.clear();
  State().active.reset();
}

size_t RenderTexture::FreeTemporaryCount() { return State().free.size(); }

}  // namespace engine
