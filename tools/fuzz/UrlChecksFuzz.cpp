// The checks on addresses and names that come from outside: links opened outside the app, "file://"
// addresses served only from inside the data folder, and the names of stored pictures. Whatever a
// check lets through must keep its promise.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/net/UrlOpener.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/PersistentData.h"
#include "game/painting/Paintable.h"

namespace fs = std::filesystem;

namespace {

fs::path folder;

bool Inside(const fs::path& path, const fs::path& root) {
  auto rel = path.lexically_relative(root);
  return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  // A fixed place, so that the seed addresses can name files in it.
  fs::path base = "/tmp/dd-fuzz-urls";
  folder = base / "data";
  fs::create_directories(folder / "MoreApps");
  std::ofstream(folder / "MoreApps" / "a.png") << "picture";
  std::ofstream(base / "secret.txt") << "outside";
  std::error_code ec;
  fs::create_symlink(base / "secret.txt", folder / "link.txt", ec);
  folder = fs::canonical(folder);
  engine::PersistentData::SetPath(folder.string());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  if (engine::UrlOpener::IsAllowed(text)) {
    std::string lower;
    for (char c : text.substr(0, 9)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool known = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("market://", 0) == 0;
    if (!known) __builtin_trap();
    for (char c : text)
      if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) __builtin_trap();
  }

  if (auto path = engine::FileUrl::ToPath(text)) {
    std::string error;
    if (auto real = engine::FileUrl::ResolveInside(*path, folder, &error)) {
      if (!Inside(*real, folder) || !fs::is_regular_file(*real)) __builtin_trap();
    }
  }

  std::string picture = game::Paintable::PicturePath(std::string(text));
  if (!picture.empty()) {
    fs::path p(picture);
    if (p.parent_path() != folder || p.filename() != std::string(text) + ".png") __builtin_trap();
  }
  return 0;
}
