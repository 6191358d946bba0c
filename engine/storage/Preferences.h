// The preferences store: integer, float and text values by key, kept in one JSON file in the
// persistent-data folder. Values live in memory; Save writes them (atomically) and the app saves
// again on a clean quit. A file that exists but cannot be read is never overwritten. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class Preferences {
 public:
  static constexpr const char* FILE_NAME = "preferences.json";
  // A store file larger than this is not read: it is kept aside and the store starts empty. A few
  // dozen keys take a few hundred bytes.
  static constexpr size_t MAX_FILE_BYTES = 1 << 20;

  // A value stored under another type reads as the default (and is logged once), as does an absent key.
  // Values of any type in the file are kept and written back as they were.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every key held, sorted.
  static std::vector<std::string> Keys();
  // Writes every value to the file; on failure logs, returns false and keeps the values in memory.
  static bool Save();

  // Drops what is in memory and reads the store again from a folder (the persistent-data folder
  // when empty). The store opens itself on first use; start-up and tests call this to choose when.
  static void Open(const std::string& folder = "");
  // The file behind the store (opening it if needed).
  static std::string FilePath();
};

}  // namespace engine
