// Material assets: a material file (the shader's name and its properties). Textures it names resolve
// through the store by address, GUID or catalogued file, or else as a picture file under the content
// root.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/scene/JsonText.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ContentRoot.h"

namespace engine {
namespace {

std::shared_ptr<Texture> ResolveTexture(const std::string& reference) {
  std::string error;
  std::shared_ptr<Asset> asset = AssetStore::Get().LoadNow(reference, error);
  if (auto texture = std::dynamic_pointer_cast<Texture>(asset)) return texture;
  if (auto sprite = std::dynamic_pointer_cast<Sprite>(asset)) return sprite->GetTexture();
  if (asset || !ContentRoot::Exists(reference)) return nullptr;
  std::ifstream in(ContentRoot::Resolve(reference), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Texture2D::LoadFromBytes(bytes, std::filesystem::path(reference).stem().string());
}

AssetTypeLoader MaterialLoader() {
  AssetTypeLoader loader;
  loader.decode = [](const CatalogEntry&, std::vector<uint8_t>& bytes, std::string& error) -> std::shared_ptr<void> {
    auto doc = std::make_shared<nlohmann::json>();
    std::string parseError;
    if (!JsonText::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), *doc, parseError)) {
      error = parseError;
      return nullptr;
    }
    if (!doc->is_object()) {
      error = "not a material file (a JSON object)";
      return nullptr;
    }
    return doc;
  };
  loader.namesAssets = true;
  loader.build = [](const CatalogEntry& entry, std::shared_ptr<void> decoded,
                    std::string& error) -> std::shared_ptr<Asset> {
    const nlohmann::json& doc = *std::static_pointer_cast<nlohmann::json>(decoded);
    // The shader is checked first so that an unknown one is reported once, here.
    auto shader = doc.find("shader");
    if (shader == doc.end() || !shader->is_string()) {
      error = "the material file names no \"shader\"";
      return nullptr;
    }
    if (!Shader::Find(shader->get<std::string>())) {
      error = "no shader is registered as \"" + shader->get<std::string>() + "\"";
      return nullptr;
    }
    auto material = Material::LoadFromJson(doc, ResolveTexture, std::filesystem::path(entry.file).stem().string());
    if (!material) error = "the material file is malformed";
    return material;
  };
  return loader;
}

}  // namespace
}  // namespace engine

DD_REGISTER_ASSET_LOADER(material, ::engine::MaterialLoader())
