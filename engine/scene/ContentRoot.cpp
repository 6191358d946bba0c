/*
 * Maps content paths to files below one root folder, shared by the whole program, and back to
 * short names for messages and comparison. Relative paths follow the root set at the time of the
 * call.
 */
#include "engine/scene/ContentRoot.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
std::string& Folder() {
  static std::string folder = "content";
  return folder;
}
}  // namespace

const std::string& ContentRoot::Path() { return Folder(); }

// "data//" becomes "data", "/" stays as it is, and an empty folder means the current directory.
void ContentRoot::SetPath(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  Folder() = folder.empty() ? "." : std::move(folder);
}

std::string ContentRoot::Resolve(const std::string& path) {
  if (path.empty() || fs::path(path).is_absolute()) return path;
  return (fs::path(Folder()) / path).lexically_normal().string();
}

// Both sides are made canonical so that links and ".." do not matter: "scenes/../a.json" gives
// "a.json". A path outside the root comes back as given.
std::string ContentRoot::Shown(const std::string& path) {
  std::error_code ec;
  fs::path root = fs::weakly_canonical(fs::path(Folder()), ec);
  if (ec) return path;
  fs::path full = fs::weakly_canonical(fs::path(Resolve(path)), ec);
  if (ec) return path;
  fs::path rel = full.lexically_relative(root);
  if (rel.empty() || *rel.begin() == "..") return path;
  return rel.generic_string();
}

bool ContentRoot::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(Resolve(path), ec);
}

bool ContentRoot::ReadText(const std::string& path, std::string& text, std::string& error) {
  std::string full = Resolve(path);
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) {
    error = "no such file";
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  if (!in) {
    error = "cannot be opened";
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  // Tests the input, not s: an empty file sets the fail bit on s but is a valid, empty text.
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  text = s.str();
  return true;
}

}  // namespace engine
