/*
 * Finds the child's saved pictures on disk, deletes them and copies them out. List gathers the
 * pictures from two folders, and Delete accepts only a path that List returns at that moment.
 * SaveCopy resolves the user's folder from the environment or user-dirs.dirs, then writes the
 * picture's bytes under a free name. No state is kept between calls, so each one sees the disk and
 * environment as they are.
 */
#include "game/screens/PictureGallery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "game/painting/SaveAndShow.h"

namespace game {

namespace fs = std::filesystem;
using engine::PersistentData;

namespace {
// The extension match is case-sensitive, so "a.PNG" is left out, as are hidden files and names
// holding the temp marker.
bool IsPicture(const std::string& path) {
  fs::path p(path);
  std::string name = p.filename().string();
  return p.extension() == ".png" && name.find(PersistentData::TEMP_MARKER) == std::string::npos && name[0] != '.';
}

std::vector<std::string> PicturesIn(const std::string& folder) {
  std::vector<std::string> out;
  if (!PersistentData::DirectoryExists(folder)) return out;
  for (const std::string& file : PersistentData::ListFiles(folder))
    if (IsPicture(file)) out.push_back(file);
  return out;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : "";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs: only absolute paths or paths below $HOME count.
std::string FromUserDirs() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base = config && config[0] == '/' ? config : HomeFolder().empty() ? "" : HomeFolder() + "/.config";
  if (base.empty()) return {};
  std::ifstream in(base + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The prefix test must come first: it rejects empty lines, on which back() would be undefined.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // Dropping five characters removes "$HOME" but keeps the slash, so "$HOME/Pictures" with home
    // "/home/a" gives "/home/a/Pictures".
    if (value.rfind("$HOME/", 0) == 0 && !HomeFolder().empty()) return HomeFolder() + value.substr(5);
    if (!value.empty() && value[0] == '/') return value;
  }
  return {};
}
}  // namespace

std::vector<std::string> PictureGallery::List() {
  std::vector<std::string> stamps = PicturesIn(SaveAndShow::PicturesFolder());
  std::error_code ec;
  std::stable_sort(stamps.begin(), stamps.end(), [&](const std::string& a, const std::string& b) {
    // The error_code overload does not throw; a file whose time cannot be read gets the smallest
    // time and so sorts last.
    return fs::last_write_time(a, ec) > fs::last_write_time(b, ec);
  });
  std::vector<std::string> paint = PicturesIn(PersistentData::Path());
  stamps.insert(stamps.end(), paint.begin(), paint.end());
  return stamps;
}

bool PictureGallery::Delete(const std::string& path) {
  std::vector<std::string> pictures = List();
  // The comparison is by exact string, so path must be spelled as List returns it.
  if (std::find(pictures.begin(), pictures.end(), path) == pictures.end()) {
    engine::Log::Write("Parents' corner: ", path, " is not a saved picture; not deleted");
    return false;
  }
  bool deleted = PersistentData::DeleteFile(path);
  engine::Log::Write("Parents' corner: ", deleted ? "deleted " : "could not delete ", path);
  return deleted;
}

std::string PictureGallery::UserPicturesFolder() {
  const char* xdg = std::getenv("XDG_PICTURES_DIR");
  if (xdg && xdg[0] == '/') return xdg;
  std::string named = FromUserDirs();
  if (!named.empty()) return named;
  return HomeFolder().empty() ? "" : HomeFolder() + "/Pictures";
}

PictureGallery::Copy PictureGallery::SaveCopy(const std::string& path, std::time_t when) {
  Copy copy;
  copy.folder = UserPicturesFolder();
  auto bytes = PersistentData::ReadAllBytes(path);
  // The folder is created last, so an unreadable picture leaves no new folder behind.
  if (copy.folder.empty() || !bytes || !PersistentData::CreateDirectory(copy.folder)) {
    engine::Log::Write("Parents' corner: no copy of ", path, " could be saved in \"", copy.folder, "\"");
    return copy;
  }
  char stamp[32];
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
  // The first try has no number, the second adds " 2", up to " 999"; if all are taken, saved stays
  // false.
  for (int n = 1; n < 1000 && !copy.saved; ++n) {
    copy.file = COPY_PREFIX + stamp + (n > 1 ? " " + std::to_string(n) : "") + ".png";
    std::string target = copy.folder + "/" + copy.file;
    if (fs::exists(target)) continue;
    copy.saved = PersistentData::WriteAllBytes(target, *bytes);
    // A failed write ends the search, since only a taken name is a reason to try the next number.
    if (!copy.saved) break;
  }
  engine::Log::Write("Parents' corner: ", copy.saved ? "saved a copy as " : "could not save a copy as ", copy.folder,
                     "/", copy.file);
  return copy;
}

}  // namespace game
