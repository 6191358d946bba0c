// The application's persistent-data folder and the file helpers the game uses inside it (and beside it:
// some callers append a name to the folder path without a separator). Failures are logged and reported
// as false or an empty result; nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PersistentData {
 public:
  // The folder, without a trailing "/". Created on first use.
  static std::string Path();
  // Overrides the folder (the command line's --data-dir); an empty path returns to the default.
  static void SetPath(const std::string& folder);
  // $XDG_DATA_HOME/doodle-drive when that is an absolute path, else ~/.local/share/doodle-drive.
  static std::string DefaultPath();

  static bool FileExists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
  static std::optional<std::string> ReadAllText(const std::string& path);
  // Reads at most maxBytes: a larger file is not read at all. *why tells a file that is too large
  // from one that cannot be read.
  enum class ReadFailure { None, Unreadable, TooLarge };
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path, size_t maxBytes,
                                                          ReadFailure* why);
  // Atomic: writes a temporary file beside the target, flushes it to disk and renames it over the
  // target, so the target holds either the old or the new bytes, never a mix or nothing. A folder in
  // the target's place is kept aside first (KeepAside), as an unusable file is.
  static bool WriteAllBytes(const std::string& path, std::span<const uint8_t> bytes);
  static bool WriteAllText(const std::string& path, std::string_view text);
  static bool DeleteFile(const std::string& path);

  // Creates the folder and any missing parents; true when it exists afterwards.
  static bool CreateDirectory(const std::string& path);
  // Full paths of the files (or the sub-folders) directly inside a folder, sorted by name.
  static std::vector<std::string> ListFiles(const std::string& folder);
  static std::vector<std::string> ListDirectories(const std::string& folder);
  // Deletes a folder with everything in it.
  static bool DeleteDirectory(const std::string& path);

  // Moves a file (or folder) that cannot be used out of the way as "<path>.corrupt" (".corrupt.1", ...
  // when taken), so the next save does not destroy whatever it held. Returns the new name, or empty.
  static std::string KeepAside(const std::string& path);
  // Removes what interrupted atomic writes left behind, in the folder and its sub-folders and, for the callers that
  // name files by appending to the folder's path, beside it. Only at start, before anything writes.
  static void RemoveStaleTemporaries();

  // Marks the temporary files WriteAllBytes leaves behind only when a write was cut short.
  static constexpr std::string_view TEMP_MARKER = ".tmp-";

  // Test hook: makes atomic writes stop where a crash or a full disk would stop them. BeforeRename
  // leaves the flushed temporary file in place, as a crash between flush and rename does.
  enum class WriteFault { None, FailWrite, BeforeRename };
  static void InjectWriteFault(WriteFault fault);
  // Test hook: makes every read fail as a file without read permission does, even for root.
  static void InjectReadFault(bool permissionDenied);
};

}  // namespace engine
