// A scene file in the catalogue, checked by building its objects (which never wake) and then letting
// them go. Loading it does not load the scene: AssetStore::LoadSceneAsync does that.
#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace engine {

class SceneAsset : public Asset {
 public:
  explicit SceneAsset(std::string file) : _file(std::move(file)) {}
  // Under the content root.
  const std::string& File() const { return _file; }

 private:
  std::string _file;
};

}  // namespace engine
