// The built-in scenes: names, build indices and files ("build.json" under the content root):
//   {"scenes": [{"name": "HomeScene", "index": 0, "file": "scenes/HomeScene.json"}, ...]}
// An entry without "index" takes its place in the list.
#pragma once

#include <string>
#include <vector>

namespace engine {

class BuildList {
 public:
  static constexpr const char* FILE = "build.json";

  struct Entry {
    std::string name;
    int index = 0;
    std::string file;  // under the content root
  };

  // Reads the list; on failure logs one line and leaves the list empty.
  bool Load(const std::string& path = FILE);
  // The same, with the failure's line also handed back in error.
  bool Load(const std::string& path, std::string& error);
  void Add(Entry entry) { _entries.push_back(std::move(entry)); }
  void Clear() { _entries.clear(); }

  const Entry* Find(const std::string& name) const;
  const Entry* Find(int index) const;
  // The scene the game starts with: the lowest index.
  const Entry* First() const;
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
};

}  // namespace engine
