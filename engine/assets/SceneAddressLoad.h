// The pending load of a scene named by its catalogue address. It follows the scene manager's own load
// of the scene's file (progress, completion, the scene); an address the catalogue does not hold as a
// scene fails on the next frame with one log line.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Pending.h"
#include "engine/scene/SceneLoad.h"

namespace engine {

class AssetStore;

class SceneAddressLoad : public Pending {
 public:
  explicit SceneAddressLoad(std::string address) : _address(std::move(address)) {}

  const std::string& Address() const { return _address; }
  float Progress() const override { return IsDone() ? 1 : _load ? _load->Progress() : 0; }
  bool Failed() const { return IsDone() && (!_load || _load->Failed()); }
  // The loaded scene while it stays loaded; nullptr before completion and after a failure.
  Scene* GetScene() const { return _load && IsDone() ? _load->GetScene() : nullptr; }
  // The scene manager's load; nullptr for an unknown address.
  const std::shared_ptr<SceneLoad>& Inner() const { return _load; }

 private:
  friend class AssetStore;
  void Follow(std::shared_ptr<SceneLoad> load) { _load = std::move(load); }
  void Finish() { Complete(); }
  std::string _address;
  std::shared_ptr<SceneLoad> _load;
};

}  // namespace engine
