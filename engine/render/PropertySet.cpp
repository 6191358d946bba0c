/*
 * Looks named values up in the property store and hands them back by value, with a fallback where
 * the lookup finds nothing. GetColor and GetVector read the same vector entries.
 */
#include "engine/render/PropertySet.h"

namespace engine {

float PropertySet::GetFloat(const std::string& property) const {
  const float* f = _properties.FindFloat(property);
  return f ? *f : 0.0f;
}

Vec4 PropertySet::GetVector(const std::string& property) const {
  const Vec4* v = _properties.FindVector(property);
  return v ? *v : Vec4{};
}

// Components map in order, so the vector (1, 0, 0, 1) reads as opaque red.
Color PropertySet::GetColor(const std::string& property) const {
  const Vec4* v = _properties.FindVector(property);
  return v ? Color{v->x, v->y, v->z, v->w} : Color::Clear();
}

std::shared_ptr<Texture> PropertySet::GetTexture(const std::string& property) const {
  return _properties.FindTextureShared(property);
}

Mat4 PropertySet::GetMatrix(const std::string& property) const {
  const Mat4* m = _properties.FindMatrix(property);
  return m ? *m : Mat4::Identity();
}

}  // namespace engine
