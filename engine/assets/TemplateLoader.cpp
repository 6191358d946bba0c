// Object template assets: the prototype hierarchy is built on the main thread, never woken.
#include "engine/assets/ContentFileLoader.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ObjectTemplate.h"

DD_REGISTER_ASSET_LOADER(
    template, ::engine::ContentFileLoader::For(::engine::ContentFile::TEMPLATE,
                                               [](const ::engine::CatalogEntry&, const nlohmann::json& doc,
                                                  ::engine::LoadContext& ctx) -> std::shared_ptr<::engine::Asset> {
                                                 return ::engine::ObjectTemplate::Build(doc, ctx);
                                               }))
