// Names one asset of the store by its GUID, as scenes and data assets set it. Its text form (the GUID
// itself) serves as a key wherever references are kept in maps.
#pragma once

#include <compare>
#include <functional>
#include <string>

#include "engine/scene/TypeRegistry.h"

namespace engine {

struct AssetReference {
  DD_TYPE(AssetReference)

 public:
  std::string guid;

  AssetReference() = default;
  explicit AssetReference(std::string guidText) : guid(std::move(guidText)) {}

  bool IsSet() const { return !guid.empty(); }
  const std::string& ToString() const { return guid; }
  // Spelled out: the libc++ of Emscripten 3.1 has no <=> for strings to default to.
  std::strong_ordering operator<=>(const AssetReference& other) const { return guid.compare(other.guid) <=> 0; }
  bool operator==(const AssetReference&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::AssetReference> {
  size_t operator()(const engine::AssetReference& r) const noexcept { return std::hash<std::string>()(r.guid); }
};
