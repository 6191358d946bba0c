#include "engine/assets/AssetReference.h"

namespace engine {

// In content: {"guid": "0b8f4c2e-6a1d-4e57-9c3b-2f7a1e5d8c40"}
DD_REGISTER_RECORD(AssetReference)
void AssetReference::Describe(TypeBuilder<AssetReference>& t) { t.Field("guid", &AssetReference::guid); }

}  // namespace engine
