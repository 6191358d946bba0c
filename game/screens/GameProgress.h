// What a child has earned and built in the game, as stored: coins, bought upgrades, distance records
// and the garage's decorations. Settings (sound levels, the consent) and pictures are not progress.
#pragma once

#include <string>

#include "game/customization/CarDecorations.h"

namespace game {

class GameProgress {
 public:
  // The garage's stored decorations, in the persistent-data folder.
  static inline const std::string DECORATIONS_FILE = CarDecorations::FILE_NAME;

  // A preferences key that holds progress.
  static bool IsProgressKey(const std::string& key);
  // Forgets all progress and saves at once; returns how many stored values went.
  static int Reset();
};

}  // namespace game
