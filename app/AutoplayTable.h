// What the automatic player does on each of the game's screens: the objects it looks for by name and
// what it does with them. A new scene or overlay joins with one entry.
#pragma once

#include "engine/platform/AutoPlayer.h"

class AutoplayTable {
 public:
  static engine::AutoPlayer::Table ForDoodleDrive();
};
