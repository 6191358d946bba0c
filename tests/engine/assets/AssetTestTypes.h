// A component and a data asset used only by the asset store's tests: both name sounds (the component
// also a data asset), so loading them resolves asset fields through the store.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetReference.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/TypeRegistry.h"

namespace assets_test {

class Siren : public engine::Behaviour {
  DD_TYPE(Siren)

 public:
  void OnWake() override { ++woken; }
  std::string label;
  std::shared_ptr<engine::AudioClip> sound;
  std::shared_ptr<class Tuning> tuning;
  int woken = 0;
};

class Tuning : public engine::DataAsset {
  DD_TYPE(Tuning)

 public:
  float speed = 0;
  std::shared_ptr<engine::AudioClip> horn;
  engine::AssetReference next;
};

}  // namespace assets_test
