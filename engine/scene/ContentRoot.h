// The folder that holds the authored content (scenes, templates, data assets, the build list and
// project settings). `--content DIR` sets it; paths in content are relative to it.
#pragma once

#include <string>

namespace engine {

class ContentRoot {
 public:
  // "content" (relative to the working folder) until set.
  static const std::string& Path();
  static void SetPath(std::string folder);
  // A path relative to the content root as a path to open; absolute paths stay as they are.
  static std::string Resolve(const std::string& path);
  // The path as it is shown in messages: relative to the content root when it lies below it.
  static std::string Shown(const std::string& path);
  static bool Exists(const std::string& path);
  // Reads a whole file; on failure returns false with a short reason.
  static bool ReadText(const std::string& path, std::string& text, std::string& error);
};

}  // namespace engine
