/*
 * Finds the folder for the game's saved data and does the file work in it. A write goes to a
 * temporary file beside the target, is flushed and then renamed over it, so a reader finds either
 * the old content or the new, not a mixture. Failures are logged and returned rather than thrown
 * by these functions' own checks. The folder path, the temporary-name counter and the injected
 * faults sit in one shared State, and changes are passed to Persist for the browser build.
 */
#include "engine/storage/PersistentData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* APP_FOLDER = "doodle-drive";

// The mutex guards path and created, which change together; the atomics are read without it, so
// file reads and writes do not wait for each other.
struct State {
  std::mutex mutex;
  std::string path;  // empty until first use
  bool created = false;
  std::atomic<PersistentData::WriteFault> fault{PersistentData::WriteFault::None};
  std::atomic<unsigned> tempCounter{0};
  std::atomic<bool> readDenied{false};
};

State& Shared() {
  // Initialised on the first call, and the language makes that safe when several threads arrive
  // together.
  static State state;
  return state;
}

// Keeps a lone "/" as the root, while "/data//" becomes "/data".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  // An empty HOME counts as unset; the user database is asked next, and the working directory is
  // the last resort.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

// write may take fewer bytes than asked: of 100 bytes it may accept 60, and the next turn offers
// the remaining 40. An interrupted call is repeated with nothing counted.
bool WriteFully(int fd, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// In the browser the folder is in memory, and the page keeps it in the browser's IndexedDB: every
// change asks the page to store the folder, which it does soon after, all changes in one transaction,
// so what is stored is the folder as it stood between two changes, never half a write.
void Persist() {
#if defined(__EMSCRIPTEN__)
  // A page that defines no persistData hook simply stores nothing.
  EM_ASM({
    if (Module['persistData']) Module['persistData']();
  });
#endif
}

// After a rename the new directory entry is only durable once the directory itself is flushed.
void SyncDirectoryOf(const fs::path& file) {
  // Comes first so that the early return below cannot skip it.
  Persist();
  // A bare file name has an empty parent path, which open would refuse, so "." stands in.
  fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The order of directory iteration is unspecified, so the names are sorted to give the same result
// each time. Entries that are neither a regular file nor a folder appear in neither kind of list.
std::vector<std::string> List(const std::string& folder, bool wantDirectories) {
  std::vector<std::string> out;
  std::error_code ec;
  fs::directory_iterator it(folder, ec), end;
  if (ec) {
    Log::Write("PersistentData: cannot list ", folder, ": ", ec.message());
    return out;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    bool isDirectory = it->is_directory(typeError);
    bool isFile = it->is_regular_file(typeError);
    if (wantDirectories ? isDirectory : isFile) out.push_back(it->path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::string PersistentData::DefaultPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The base-directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  if (xdg && xdg[0] == '/') return WithoutTrailingSlash(xdg) + "/" + APP_FOLDER;
  return WithoutTrailingSlash(HomeFolder()) + "/.local/share/" + APP_FOLDER;
}

// If the folder cannot be created, the path is still returned and created stays false, so the next
// call tries again.
std::string PersistentData::Path() {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  if (s.path.empty()) s.path = DefaultPath();
  if (!s.created) {
    std::error_code ec;
    fs::create_directories(s.path, ec);
    if (ec) {
      Log::Write("PersistentData: cannot create ", s.path, ": ", ec.message());
    } else {
      s.created = true;
    }
  }
  return s.path;
}

void PersistentData::SetPath(const std::string& folder) {
  State& s = Shared();
  std::lock_guard lock(s.mutex);
  std::error_code ec;
  // An empty folder clears the path, and the next Path() works out the default again. Otherwise
  // the path is made absolute, so a later change of working directory does not move the data.
  s.path = folder.empty() ? std::string() : WithoutTrailingSlash(fs::absolute(folder, ec).lexically_normal().string());
  if (ec) s.path = WithoutTrailingSlash(folder);
  // The new folder may not exist yet, so Path() has to create it on its next call.
  s.created = false;
}

bool PersistentData::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool PersistentData::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::optional<std::vector<uint8_t>> PersistentData::ReadAllBytes(const std::string& path) {
  return ReadAllBytes(path, SIZE_MAX, nullptr);
}

std::optional<std::vector<uint8_t>> PersistentData::ReadAllBytes(const std::string& path, size_t maxBytes,
                                                                 ReadFailure* why) {
  // Assumes the worst first, so the early returns need not set it; only the size check and a
  // complete read change it.
  if (why) *why = ReadFailure::Unreadable;
  // The injected fault sets errno as a refused open would, so the log line below reads the same in
  // both cases.
  int fd = Shared().readDenied.load() ? (errno = EACCES, -1) : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Write("PersistentData: cannot read ", path, ": ", std::strerror(errno));
    return std::nullopt;
  }
  auto tooLarge = [&] {
    Log::Write("PersistentData: not reading ", path, ": larger than ", maxBytes, " bytes");
    ::close(fd);
    if (why) *why = ReadFailure::TooLarge;
    return std::nullopt;
  };
  struct stat info {};
  // Refuses an oversized file before reading it. Only regular files are judged here, as st_size
  // says nothing useful about a pipe or device; those are caught by the count in the loop.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) > maxBytes)
    return tooLarge();
  // Its size stays at or below maxBytes, so the subtraction in the loop cannot wrap. With a limit
  // of 100 and 90 bytes held, a read of 10 is accepted and a read of 11 is refused.
  std::vector<uint8_t> bytes;
  uint8_t buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Log::Write("PersistentData: cannot read ", path, ": ", std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (static_cast<size_t>(n) > maxBytes - bytes.size()) return tooLarge();
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  if (why) *why = ReadFailure::None;
  return bytes;
}

std::optional<std::string> PersistentData::ReadAllText(const std::string& path) {
  auto bytes = ReadAllBytes(path);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool PersistentData::WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes) {
  State& s = Shared();
  fs::path target(path);
  // The temporary shares the target's folder because rename cannot cross file systems. The process
  // id and counter keep the names of concurrent writes apart.
  std::string temp =
      path + std::string(TEMP_MARKER) + std::to_string(::getpid()) + "-" + std::to_string(s.tempCounter.fetch_add(1));
  WriteFault fault = s.fault.load();
  auto fail = [&](const char* what, int error) {
    Log::Write("PersistentData: cannot write ", path, ": ", what, ": ", std::strerror(error));
    return false;
  };

  // A folder where the file belongs would fail every save; it is set aside as an unusable file is.
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is not set aside here; the rename
  // below replaces the link itself.
  if (fs::is_directory(fs::symlink_status(target, ec))) {
    std::string aside = KeepAside(path);
    if (aside.empty()) return fail("rename", EISDIR);
    Log::Write("PersistentData: a folder stood where ", path, " is written; kept it as ", aside);
  }
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("create", errno);
  bool written = fault != WriteFault::FailWrite && WriteFully(fd, bytes);
  // Saved before close, which may overwrite errno.
  int error = fault == WriteFault::FailWrite ? ENOSPC : errno;
  // The data must reach the disk before the rename, or a power loss could leave the final name on
  // an incomplete file.
  bool flushed = written && ::fsync(fd) == 0;
  if (written && !flushed) error = errno;
  ::close(fd);
  if (!flushed) {
    ::unlink(temp.c_str());
    return fail(written ? "flush" : "write", error);
  }
  // Leaves the temporary file behind and the target untouched, as a crash at this point would;
  // RemoveStaleTemporaries can then clear it.
  if (fault == WriteFault::BeforeRename) {
    Log::Write("PersistentData: write of ", path, " stopped before the rename");
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    return fail("rename", error);
  }
  SyncDirectoryOf(target);
  return true;
}

bool PersistentData::WriteAllText(const std::string& path, std::string_view text) {
  return WriteAllBytes(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool PersistentData::DeleteFile(const std::string& path) {
  std::error_code ec;
  // remove returns false without setting ec when nothing is there, hence the separate message
  // below.
  if (fs::remove(path, ec)) {
    Persist();
    return true;
  }
  Log::Write("PersistentData: cannot delete ", path, ": ", ec ? ec.message() : "no such file");
  return false;
}

bool PersistentData::CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories also returns false when the folder already exists, so success is judged by
  // what stands there afterwards.
  if (!ec && fs::is_directory(path, ec)) return true;
  Log::Write("PersistentData: cannot create ", path, ": ", ec ? ec.message() : "a file is in the way");
  return false;
}

std::vector<std::string> PersistentData::ListFiles(const std::string& folder) { return List(folder, false); }

std::vector<std::string> PersistentData::ListDirectories(const std::string& folder) { return List(folder, true); }

bool PersistentData::DeleteDirectory(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    Log::Write("PersistentData: cannot delete ", path, ": not a folder");
    return false;
  }
  fs::remove_all(path, ec);
  // Called even after an error, since part of the tree may already be gone.
  Persist();
  if (!ec) return true;
  Log::Write("PersistentData: cannot delete ", path, ": ", ec.message());
  return false;
}

std::string PersistentData::KeepAside(const std::string& path) {
  std::string aside = path + ".corrupt";
  std::error_code ec;
  // Looks for a free name because rename would overwrite an earlier copy: "a.json.corrupt", then
  // "a.json.corrupt.1", then "a.json.corrupt.2". Not following links means a dangling link also
  // counts as taken.
  for (int n = 1; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = path + ".corrupt." + std::to_string(n);
  if (std::rename(path.c_str(), aside.c_str()) == 0) {
    Persist();
    return aside;
  }
  Log::Write("PersistentData: cannot move ", path, " aside: ", std::strerror(errno));
  return {};
}

// Goes by the marker in the name alone and cannot tell an abandoned temporary from one in use, so
// call it while no write is under way.
void PersistentData::RemoveStaleTemporaries() {
  std::string folder = Path();
  auto isTemporary = [](const std::string& name) { return name.find(TEMP_MARKER) != std::string::npos; };
  // Every folder below too (the feed cache keeps its files two levels down); links are not followed.
  std::error_code walkError;
  // Names are collected first and deleted after the walk, so the folders do not change under the
  // iterator.
  std::vector<std::string> stale;
  for (fs::recursive_directory_iterator walk(folder, walkError), last; !walkError && walk != last;
       walk.increment(walkError)) {
    std::error_code typeError;
    if (walk->is_regular_file(typeError) && !walk->is_symlink(typeError) &&
        isTemporary(walk->path().filename().string()))
      stale.push_back(walk->path().string());
  }
  for (const std::string& f : stale) DeleteFile(f);
  fs::path beside(folder);
  // Also clears temporaries beside the data folder whose names begin with the folder's own name.
  // The marker must come after that prefix, so a marker within the folder's name does not make
  // every such neighbour match.
  std::string prefix = beside.filename().string();
  if (!beside.has_parent_path() || prefix.empty()) return;
  std::error_code ec;
  fs::directory_iterator it(beside.parent_path(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code typeError;
    if (name.rfind(prefix, 0) == 0 && name.size() > prefix.size() && isTemporary(name.substr(prefix.size())) &&
        it->is_regular_file(typeError))
      DeleteFile(it->path().string());
  }
}

// The fault stays in force for later writes until it is set back to None.
void PersistentData::InjectWriteFault(WriteFault fault) { Shared().fault.store(fault); }

void PersistentData::InjectReadFault(bool permissionDenied) { Shared().readDenied.store(permissionDenied); }

}  // namespace engine
