#include "engine/storage/Preferences.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PreferencesFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct Store {
  bool open = false;
  std::string file;
  json values = json::object();
  // The file exists but could not be read: what it holds is unknown, so no save may replace it.
  bool keepFile = false;
  std::set<std::string> reported;  // keys whose unreadable value was logged already
};

Store& Shared() {
  static Store store;
  return store;
}

// A file that cannot be used is moved out of the way rather than overwritten by the next save,
// so whatever it held can still be looked at.
void KeepAside(const std::string& file) {
  std::string aside = PersistentData::KeepAside(file);
  if (!aside.empty()) {
    Log::Write("Preferences: kept the unusable store as ", aside, "; starting empty");
  } else {
    Log::Write("Preferences: could not move the unusable store ", file, " aside; starting empty");
  }
}

// Temporary files of a save that was cut short hold nothing the store still needs.
void RemoveStaleTemporaries(const std::string& folder, const std::string& file) {
  if (!PersistentData::DirectoryExists(folder)) return;
  std::string prefix = file + std::string(PersistentData::TEMP_MARKER);
  for (const std::string& f : PersistentData::ListFiles(folder))
    if (f.rfind(prefix, 0) == 0) PersistentData::DeleteFile(f);
}

void ReportOnce(Store& s, const std::string& key, const std::string& message) {
  if (s.reported.insert(key).second) Log::Write("Preferences: \"", key, "\" holds ", message);
}

void ReadStore(Store& s) {
  s.values = json::object();
  s.keepFile = false;
  s.reported.clear();
  const std::string& file = s.file;
  if (!PersistentData::FileExists(file)) {
    if (PersistentData::DirectoryExists(file)) KeepAside(file);
    return;
  }
  PersistentData::ReadFailure why = PersistentData::ReadFailure::None;
  auto bytes = PersistentData::ReadAllBytes(file, Preferences::MAX_FILE_BYTES, &why);
  if (!bytes && why == PersistentData::ReadFailure::TooLarge) {
    Log::Write("Preferences: ", file, " is larger than ", Preferences::MAX_FILE_BYTES, " bytes");
    KeepAside(file);
    return;
  }
  if (!bytes) {
    s.keepFile = true;
    Log::Write("Preferences: cannot read ", file,
               "; it is left as it is and not overwritten, and values set "
               "now live only until the game quits");
    return;
  }
  std::string error;
  if (!PreferencesFile::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), s.values,
                              error)) {
    Log::Write("Preferences: ", file, " is not a JSON object of values (", error, ")");
    KeepAside(file);
    return;
  }
  // Kept as written, so a later version or another tool that wrote them still finds them.
  for (auto& [key, value] : s.values.items())
    if (!value.is_number() && !value.is_string())
      ReportOnce(s, key, std::string(PreferencesFile::Describe(value)) + ", which no getter reads; kept as written");
}

Store& Opened() {
  Store& s = Shared();
  if (!s.open) Preferences::Open();
  return s;
}

const json* Find(const std::string& key) {
  Store& s = Opened();
  auto it = s.values.find(key);
  return it == s.values.end() ? nullptr : &*it;
}

// The value under key when it is of the kind asked for; a value of another kind is logged once.
const json* FindAs(const std::string& key, bool (json::*is)() const noexcept, const char* wanted) {
  const json* v = Find(key);
  if (!v || ((*v).*is)()) return v;
  ReportOnce(Shared(), key, std::string(PreferencesFile::Describe(*v)) + ", not " + wanted + "; read as the default");
  return nullptr;
}

}  // namespace

void Preferences::Open(const std::string& folder) {
  Store& s = Shared();
  std::string dir = folder.empty() ? PersistentData::Path() : folder;
  s.file = dir + "/" + FILE_NAME;
  s.open = true;
  RemoveStaleTemporaries(dir, s.file);
  ReadStore(s);
}

std::string Preferences::FilePath() { return Opened().file; }

int Preferences::GetInt(const std::string& key, int defaultValue) {
  const json* v = FindAs(key, &json::is_number_integer, "a whole number");
  if (!v) return defaultValue;
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
  }
  auto i = v->get<int64_t>();
  bool fits = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(i) : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  const json* v = FindAs(key, &json::is_number_float, "a decimal number");
  return v ? static_cast<float>(v->get<double>()) : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  const json* v = FindAs(key, &json::is_string, "a text");
  return v ? v->get<std::string>() : defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) { Opened().values[key] = value; }

void Preferences::SetFloat(const std::string& key, float value) {
  // JSON has no infinities or NaN; such a value would come back as null and read as absent.
  if (!std::isfinite(value)) {
    Log::Write("Preferences: ", key, " cannot hold a non-finite float");
    return;
  }
  Opened().values[key] = static_cast<double>(value);
}

void Preferences::SetString(const std::string& key, const std::string& value) { Opened().values[key] = value; }

bool Preferences::HasKey(const std::string& key) { return Find(key) != nullptr; }

void Preferences::DeleteKey(const std::string& key) { Opened().values.erase(key); }

void Preferences::DeleteAll() { Opened().values = json::object(); }

std::vector<std::string> Preferences::Keys() {
  std::vector<std::string> keys;
  for (const auto& item : Opened().values.items()) keys.push_back(item.key());
  return keys;
}

bool Preferences::Save() {
  Store& s = Opened();
  if (s.keepFile) {
    Log::Write("Preferences: not saved, so that the unreadable ", s.file,
               " is not replaced; values are kept in memory");
    return false;
  }
  std::string folder = s.file.substr(0, s.file.rfind('/'));
  if (!PersistentData::DirectoryExists(folder)) PersistentData::CreateDirectory(folder);
  std::string text = PreferencesFile::Text(s.values);
  if (PersistentData::WriteAllText(s.file, text)) return true;
  Log::Write("Preferences: save failed; values are kept in memory");
  return false;
}

}  // namespace engine
