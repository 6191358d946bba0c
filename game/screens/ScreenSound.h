// The overlay screens' sounds: each screen keeps the keys its sounds were stored under class-wide, so
// only the first screen of a run asks the audio system to load them.
#pragma once

#include <string>

namespace game {

class ScreenSound {
 public:
  // Loads id unless key is set already; the reported key (empty on failure) is written to key, which
  // must live for the run (a class-wide field).
  static void Preload(const std::string& id, std::string* key);
  // Plays a loaded sound once; an empty key plays nothing.
  static void Play(const std::string& key);
};

}  // namespace game
