// The XML documents of the cross-promotion feeds: any text parses into a document or an error, and the
// feeds' selections and attribute reads run on whatever it holds.
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/XmlDocument.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = engine::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!doc) return 0;
  for (const char* path : {"LOAD/Img", "LOAD/Icon/Bottom", "LOAD/Link"}) {
    for (const pugi::xpath_node& n : doc.Select(path)) {
      for (const char* name :
           {"priority", "scale", "Align", "Imagelink", "ImageClicklink", "AppName", "VideoLink", "AppLink"}) {
        engine::XmlDocument::Attribute(n.node(), name);
        engine::XmlDocument::IntAttribute(n.node(), name);
        engine::XmlDocument::NumberAttribute(n.node(), name);
      }
    }
  }
  doc.SelectNode("LOAD");
  return 0;
}
