/*
 * Holds what drawing components have in common: their material slots, property set, sorting layer
 * value and the frame they were last drawn in. Materials start out shared and are swapped for
 * private copies, slot by slot, the first time GetMaterials or GetMaterial is called.
 * SharedMaterial reads the same list without copying, so after that swap it returns the private
 * copy.
 */
#include "engine/render/Renderer.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"

namespace engine {

DD_REGISTER_COMPONENT(Renderer)
void Renderer::Describe(TypeBuilder<Renderer>& t) {
  t.Field("sharedMaterials", &Renderer::sharedMaterials)
      .Field("sortingLayerName", &Renderer::sortingLayerName)
      .Field("sortingOrder", &Renderer::sortingOrder);
}

void Renderer::OnEnabled() { Runtime::Get().System<RenderSystem>(); }

std::shared_ptr<Material> Renderer::SharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

// Replaces slot 0 and leaves further slots alone. The next GetMaterials call sees an unfamiliar
// pointer there and copies the new material.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(material));
  else
    sharedMaterials.front() = std::move(material);
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials() {
  // Guarantees at least one slot, which GetMaterial relies on when it calls front().
  if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
  _ownCopies.resize(sharedMaterials.size(), nullptr);
  for (size_t i = 0; i < sharedMaterials.size(); ++i) {
    std::shared_ptr<Material>& m = sharedMaterials[i];
    // The slot still holds the copy made earlier. The recorded pointers are compared but never
    // dereferenced.
    if (m && m.get() == _ownCopies[i]) continue;
    // m refers to the slot itself, so this swaps the copy in and leaves the shared original
    // unchanged for other renderers. An empty slot gets a default material.
    m = m ? std::make_shared<Material>(*m) : std::make_shared<Material>();
    if (!m->name.empty()) m->name += " (Instance)";
    _ownCopies[i] = m.get();
  }
  return sharedMaterials;
}

Material* Renderer::GetMaterial() { return GetMaterials().front().get(); }

// Copies all slots first, even when index turns out to be outside the list.
Material* Renderer::GetMaterial(int index) {
  const auto& all = GetMaterials();
  return index >= 0 && index < static_cast<int>(all.size()) ? all[index].get() : nullptr;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }

int Renderer::SortingLayerValue() const {
  // sortingLayerName is a public field without a setter, so a changed name is noticed by
  // comparison; the version catches changes to the layers themselves.
  if (_layerVersion != SortingLayer::Version() || _layerName != sortingLayerName) {
    _layerName = sortingLayerName;
    _layerVersion = SortingLayer::Version();
    _layerValue = SortingLayer::GetLayerValueFromName(sortingLayerName);
  }
  return _layerValue;
}

// Drawn in frame 10, it counts as visible in frames 10 and 11 but not 12. The first test is needed
// in frame 0, where the initial -1 would otherwise pass.
bool Renderer::IsVisible() const { return _drawnFrame >= 0 && _drawnFrame >= Time::frameCount() - 1; }

void Renderer::MarkDrawn() { _drawnFrame = Time::frameCount(); }

const Shader* Renderer::ResolveShader(const Material* material) const {
  static const Shader* fallback = Shader::Find(Material::DEFAULT_SHADER);
  if (!material) return fallback;
  if (const Shader* s = material->GetShader()) return s;
  // Remembers shader names already logged, so a missing shader does not add a line on each draw.
  static std::set<std::string> reported;
  if (reported.insert(material->ShaderName()).second)
    Log::Write("Material '", material->name, "' names shader '", material->ShaderName(),
               "', which is not registered; drawing it with ", Material::DEFAULT_SHADER);
  return fallback;
}

}  // namespace engine
