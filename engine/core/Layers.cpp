/*
 * Keeps one table of layer names, indexed by layer number, and looks it up both ways; the table
 * gets the built-in names on first use, and unnamed slots stay empty.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, Layers::COUNT>& Layers::Names() {
  static std::array<std::string, COUNT> names = [] {
    std::array<std::string, COUNT> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

void Layers::ResetToBuiltIn() {
  auto& n = Names();
  n.fill("");
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
}

int Layers::NameToLayer(const std::string& name) {
  auto& n = Names();
  // Unnamed slots hold an empty string, so an empty name must not match one.
  for (int i = 0; i < COUNT; ++i)
    if (!name.empty() && n[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  // Static because a reference to it is returned.
  static const std::string empty;
  return layer >= 0 && layer < COUNT ? Names()[layer] : empty;
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < COUNT) Names()[layer] = name;
}

uint32_t Layers::GetMask(std::initializer_list<std::string> names) {
  uint32_t mask = 0;
  for (auto& n : names) {
    int l = NameToLayer(n);
    // Unknown names add nothing; with the built-in names, Water and UI give 16 + 32 = 48.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
