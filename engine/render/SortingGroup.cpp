/*
 * Registers the component and binds its layer name and order to named fields.
 */
#include "engine/render/SortingGroup.h"

namespace engine {

DD_REGISTER_COMPONENT(SortingGroup)
void SortingGroup::Describe(TypeBuilder<SortingGroup>& t) {
  t.Field("sortingLayerName", &SortingGroup::sortingLayerName).Field("sortingOrder", &SortingGroup::sortingOrder);
}

}  // namespace engine
