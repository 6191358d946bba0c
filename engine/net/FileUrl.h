// "file://" addresses of the app's own files. They are served only from inside one folder (the
// persistent-data folder), judged after symbolic links and ".." have been resolved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/WebRequest.h"

namespace engine {

class FileUrl {
 public:
  static bool IsFileUrl(std::string_view url);
  // The path named by a "file://" address ("file:///a/b", "file://localhost/a/b"); none if malformed.
  static std::optional<std::filesystem::path> ToPath(std::string_view url);
  // The real location of path if it names a regular file inside folder; otherwise none with *error set.
  static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& path,
                                                            const std::filesystem::path& folder, std::string* error);
  // Reads a "file://" address the way a GET would answer it.
  static WebRequest::Outcome Read(std::string_view url, const std::filesystem::path& folder, int64_t maxBytes);
};

}  // namespace engine
