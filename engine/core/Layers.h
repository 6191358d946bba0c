// Named layers (0..31) and layer masks. The project's content names the user layers.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace engine {

class Layers {
 public:
  static constexpr int COUNT = 32;
  // -1 when no layer has that name.
  static int NameToLayer(const std::string& name);
  static const std::string& LayerToName(int layer);
  static void SetName(int layer, const std::string& name);
  static uint32_t GetMask(std::initializer_list<std::string> names);
  static void ResetToBuiltIn();

 private:
  static std::array<std::string, COUNT>& Names();
};

}  // namespace engine
