/*
 * Resolves a shader's inputs by name and maps destination pixels to texture coordinates. The typed
 * getters share one templated lookup and return their fallback when neither property set holds a
 * value of that type. Textures follow their own order, since the pass itself may supply the main
 * one. Both sets and the main texture are held as plain pointers, so they must outlive the pass.
 */
#include "engine/render/ShaderPass.h"

#include <algorithm>

#include "engine/render/ShaderProperties.h"
#include "engine/render/Texture.h"

namespace engine {

// A rect starting at 0.25 and 0.5 wide over 100 pixels steps by 0.005, so pixel 0 samples at
// 0.2525. A size of zero gives step 0 instead of dividing by zero.
ShaderPass::ShaderPass(Kind kind, std::span<Color32> destination, int width, int height, const Texture* mainTexture,
                       const ShaderProperties* block, const ShaderProperties* material, Rect mainRect)
    : _kind(kind),
      _dst(destination),
      _width(width),
      _height(height),
      _main(mainTexture),
      _block(block),
      _material(material),
      _uvOrigin(mainRect.x, mainRect.y),
      _uvStep(width > 0 ? mainRect.width / width : 0, height > 0 ? mainRect.height / height : 0),
      _area{0, 0, std::max(width, 0), std::max(height, 0)} {}

template <class T>
const T* ShaderPass::Find(const std::string& name) const {
  const T* v = nullptr;
  if (_block) {
    if constexpr (std::is_same_v<T, float>) v = _block->FindFloat(name);
    if constexpr (std::is_same_v<T, Vec4>) v = _block->FindVector(name);
    if constexpr (std::is_same_v<T, Mat4>) v = _block->FindMatrix(name);
  }
  // A block entry of another type counts as unset, so the material is still asked.
  if (!v && _material) {
    if constexpr (std::is_same_v<T, float>) v = _material->FindFloat(name);
    if constexpr (std::is_same_v<T, Vec4>) v = _material->FindVector(name);
    if constexpr (std::is_same_v<T, Mat4>) v = _material->FindMatrix(name);
  }
  return v;
}

float ShaderPass::GetFloat(const std::string& name, float fallback) const {
  const float* f = Find<float>(name);
  return f ? *f : fallback;
}

int ShaderPass::GetInt(const std::string& name, int fallback) const {
  const float* f = Find<float>(name);
  return f ? static_cast<int>(*f) : fallback;
}

Vec4 ShaderPass::GetVector(const std::string& name, Vec4 fallback) const {
  const Vec4* v = Find<Vec4>(name);
  return v ? *v : fallback;
}

Color ShaderPass::GetColor(const std::string& name, Color fallback) const {
  const Vec4* v = Find<Vec4>(name);
  return v ? Color{v->x, v->y, v->z, v->w} : fallback;
}

Mat4 ShaderPass::GetMatrix(const std::string& name, const Mat4& fallback) const {
  const Mat4* m = Find<Mat4>(name);
  return m ? *m : fallback;
}

const Texture* ShaderPass::GetTexture(const std::string& name) const {
  bool isMain = name == "_MainTex";
  if (isMain && _kind == Kind::Blit) return _main;
  // A texture set to none in the block still wins here and returns nullptr, hiding the sprite's
  // and the material's.
  if (_block && _block->HasTexture(name)) return _block->FindTexture(name);
  if (isMain && _main) return _main;
  return _material ? _material->FindTexture(name) : nullptr;
}

Vec4 ShaderPass::GetTextureST(const std::string& name) const { return GetVector(name + "_ST", {1, 1, 0, 0}); }

}  // namespace engine
