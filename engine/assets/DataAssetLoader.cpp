// Data assets of the registered data classes.
#include "engine/assets/ContentFileLoader.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/DataAsset.h"

DD_REGISTER_ASSET_LOADER(
    data, ::engine::ContentFileLoader::For(::engine::ContentFile::DATA,
                                           [](const ::engine::CatalogEntry&, const nlohmann::json& doc,
                                              ::engine::LoadContext& ctx) -> std::shared_ptr<::engine::Asset> {
                                             // Runs in the loader's build step, once the file has
                                             // parsed as this kind; a null result makes the loader
                                             // take its error text from ctx.
                                             return ::engine::DataAsset::Build(doc, ctx);
                                           }))
