#include "engine/storage/Preferences.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct Store {
  bool open = false;
  std::string file;
  json values = json::object();
};

Store& Shared() {
  static Store store;
  return store;
}

// A file that cannot be used is moved out of the way rather than overwritten by the next save,
// so whatever it held can still be looked at.
void KeepAside(const std::string& file) {
  std::string aside = file + ".corrupt";
  for (int n = 1; PersistentData::FileExists(aside) || PersistentData::DirectoryExists(aside); ++n)
    aside = file + ".corrupt." + std::to_string(n);
  if (std::rename(file.c_str(), aside.c_str()) == 0) {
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

json ReadStore(const std::string& file) {
  if (!PersistentData::FileExists(file)) {
    if (PersistentData::DirectoryExists(file)) KeepAside(file);
    return json::object();
  }
  std::optional<std::string> text = PersistentData::ReadAllText(file);
  if (!text) {
    Log::Write("Preferences: cannot read ", file);
    KeepAside(file);
    return json::object();
  }
  json parsed = json::parse(*text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Write("Preferences: ", file, " is not a JSON object of values");
    KeepAside(file);
    return json::object();
  }
  json values = json::object();
  for (auto& [key, value] : parsed.items())
    if (value.is_number() || value.is_string()) values[key] = value;
  return values;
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

}  // namespace

void Preferences::Open(const std::string& folder) {
  Store& s = Shared();
  std::string dir = folder.empty() ? PersistentData::Path() : folder;
  s.file = dir + "/" + FILE_NAME;
  s.open = true;
  RemoveStaleTemporaries(dir, s.file);
  s.values = ReadStore(s.file);
}

std::string Preferences::FilePath() { return Opened().file; }

int Preferences::GetInt(const std::string& key, int defaultValue) {
  const json* v = Find(key);
  if (!v || !v->is_number_integer()) return defaultValue;
  if (v->is_number_unsigned()) {
    auto u = v->get<uint64_t>();
    return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
  }
  auto i = v->get<int64_t>();
  bool fits = i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(i) : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) {
  const json* v = Find(key);
  return v && v->is_number_float() ? static_cast<float>(v->get<double>()) : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  const json* v = Find(key);
  return v && v->is_string() ? v->get<std::string>() : defaultValue;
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

bool Preferences::Save() {
  Store& s = Opened();
  std::string folder = s.file.substr(0, s.file.rfind('/'));
  if (!PersistentData::DirectoryExists(folder)) PersistentData::CreateDirectory(folder);
  // Replacement characters keep a save from failing over text that is not valid UTF-8.
  std::string text = s.values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  if (PersistentData::WriteAllText(s.file, text)) return true;
  Log::Write("Preferences: save failed; values are kept in memory");
  return false;
}

}  // namespace engine
