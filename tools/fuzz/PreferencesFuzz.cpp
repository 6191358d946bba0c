// The preferences file: any text is either read into values or refused; values read are written back
// to a text that reads into the same values, so a save never changes what it did not set. The store
// itself then opens a file holding the text and saves it again.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesFile.h"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  folder = (std::filesystem::temp_directory_path() / ("dd-fuzz-preferences-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json values;
  std::string error;
  if (!engine::PreferencesFile::Parse(text, values, error)) return 0;
  nlohmann::json again;
  if (!engine::PreferencesFile::Parse(engine::PreferencesFile::Text(values), again, error) || again != values)
    __builtin_trap();
  // One input in 32 also goes through the store and its file, which is slow (a save flushes to disk).
  if (size % 32 == 0) {
    std::ofstream(folder + "/" + engine::Preferences::FILE_NAME, std::ios::binary | std::ios::trunc) << text;
    engine::Preferences::Open(folder);
    for (auto& [key, value] : values.items()) {
      engine::Preferences::GetInt(key);
      engine::Preferences::GetFloat(key);
      engine::Preferences::GetString(key);
    }
    engine::Preferences::SetInt("LAUNCH_COUNT", engine::Preferences::GetInt("LAUNCH_COUNT") + 1);
    engine::Preferences::Save();
  }
  return 0;
}
