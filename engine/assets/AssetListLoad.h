// The pending load of every asset that carries a label: a routine can co_await it; once done it holds
// the assets of the asked type in catalogue order (those that failed to load are left out). Progress
// is the fraction of the label's assets that have arrived.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Pending.h"

namespace engine {

class AssetStore;

template <class T>
class AssetListLoad : public Pending {
 public:
  explicit AssetListLoad(std::string label) : _label(std::move(label)) {}

  const std::string& Label() const { return _label; }
  // Empty until done.
  const std::vector<std::shared_ptr<T>>& Result() const { return _result; }
  float Progress() const override {
    if (IsDone()) return 1;
    return _arrived.empty() ? 0 : static_cast<float>(_count) / static_cast<float>(_arrived.size());
  }

 private:
  friend class AssetStore;
  void Arrive(size_t index, std::shared_ptr<T> asset) {
    _arrived[index] = std::move(asset);
    if (++_count < _arrived.size()) return;
    for (auto& a : _arrived)
      if (a) _result.push_back(std::move(a));
    _arrived.clear();
    Complete();
  }
  void FinishEmpty() { Complete(); }
  std::string _label;
  std::vector<std::shared_ptr<T>> _arrived;  // one place per asset of the label
  size_t _count = 0;
  std::vector<std::shared_ptr<T>> _result;
};

}  // namespace engine
