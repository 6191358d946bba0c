// Base of the components that draw in the world (sprites, lines, particles): their materials, their
// per-renderer property set and their place in the drawing order (sorting layer, then sorting order,
// then hierarchy order; a SortingGroup above them sorts them as one unit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class DrawContext;
class Material;
class Shader;
class ShaderProperties;

class Renderer : public Component {
  DD_TYPE(Renderer)

 public:
  // Materials shared with other renderers (content sets them).
  std::vector<std::shared_ptr<Material>> sharedMaterials;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // The first shared material, or nullptr.
  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of its first material, made on first use (a default sprite material
  // when it has none): changing it changes only this renderer.
  Material* GetMaterial();
  // Own copies of every material (made on first use); index i replaces sharedMaterials[i].
  const std::vector<std::shared_ptr<Material>>& GetMaterials();
  // nullptr when index is outside the list.
  Material* GetMaterial(int index);

  // Copies the set into the renderer; its values override the material's for this renderer only.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // Copies the renderer's set out (empty when none was given).
  void GetPropertyBlock(MaterialPropertyBlock& block) const;
  bool HasPropertyBlock() const { return !_block.IsEmpty(); }

  int SortingLayerValue() const;
  // World-space box around what it draws.
  virtual Bounds GetBounds() const = 0;
  // Whether a camera drew it in the last frame that was drawn.
  bool IsVisible() const;

  // Draws through the context's camera. Called by the drawing system in drawing order.
  virtual void Draw(DrawContext& context) = 0;

  // Makes sure the drawing system runs once a renderer is live.
  void OnEnabled() override;

 protected:
  const ShaderProperties* BlockProperties() const { return _block.IsEmpty() ? nullptr : &_block.Properties(); }
  // The first material's shader, the default sprite shader when there is none or it is unknown.
  const Shader* ResolveShader(const Material* material) const;
  void MarkDrawn();

 private:
  MaterialPropertyBlock _block;
  std::vector<const Material*> _ownCopies;  // which slots of sharedMaterials hold this renderer's copies
  mutable std::string _layerName;
  mutable uint64_t _layerVersion = 0;
  mutable int _layerValue = 0;
  int64_t _drawnFrame = -1;
};

}  // namespace engine
