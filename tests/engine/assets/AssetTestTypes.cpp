/*
 * Registers the component and data asset used by the asset tests and ties the field names in
 * content to their members.
 */
#include "tests/engine/assets/AssetTestTypes.h"

namespace assets_test {

DD_REGISTER_COMPONENT(Siren)
void Siren::Describe(engine::TypeBuilder<Siren>& t) {
  t.Field("label", &Siren::label).Field("sound", &Siren::sound).Field("tuning", &Siren::tuning);
}

DD_REGISTER_DATA_ASSET(Tuning)
void Tuning::Describe(engine::TypeBuilder<Tuning>& t) {
  t.Field("speed", &Tuning::speed).Field("horn", &Tuning::horn).Field("next", &Tuning::next);
}

}  // namespace assets_test
