// The thumbnail feed's numbers: whatever a feed holds, the entries read from it keep their priorities
// between 0 and the maximum and their scales inside the screen's bounds, and the rotation table holds
// exactly the sum of the priorities, each slot naming an entry's priority.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/XmlDocument.h"
#include "game/plugin/moreapps/MoreAppsThumb.h"

using game::VorliPlugin::MoreAppsThumb;
using game::VorliPlugin::XmlContent;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = engine::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<XmlContent> entries;
  int32_t total = MoreAppsThumb::ReadEntries(doc, entries);
  int64_t sum = 0;
  for (const XmlContent& e : entries) {
    if (e.priority < 0 || e.priority > MoreAppsThumb::MAX_PRIORITY) std::abort();
    if (!(e.scale >= MoreAppsThumb::MIN_SCALE && e.scale <= MoreAppsThumb::MAX_SCALE)) std::abort();
    sum += e.priority;
  }
  if (sum != total) std::abort();
  std::vector<int32_t> table = MoreAppsThumb::RotationOf(entries);
  if (static_cast<int64_t>(table.size()) != total) std::abort();
  for (int32_t slot : table) {
    bool named = false;
    for (const XmlContent& e : entries) named = named || e.priority == slot;
    if (!named || slot <= 0) std::abort();
  }
  return 0;
}
