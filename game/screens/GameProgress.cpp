/*
 * Tells progress apart from the other stored preferences and wipes it. Reset runs over the keys,
 * deletes those IsProgressKey accepts, saves once after the last deletion and then removes the
 * decorations file, which lives outside the preferences.
 */
#include "game/screens/GameProgress.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "game/driving/GameManagers.h"
#include "game/driving/UpgradeLoader.h"

namespace game {

namespace {
// prefix followed by one or more digits and nothing else.
bool PrefixAndNumber(const std::string& key, const std::string& prefix) {
  // The size test demands at least one digit, since all_of is true for an empty rest: with the
  // prefix "c", "c5001" passes while "c" and "c50x" do not.
  return key.size() > prefix.size() && key.compare(0, prefix.size(), prefix) == 0 &&
         std::all_of(key.begin() + static_cast<std::ptrdiff_t>(prefix.size()), key.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}
}  // namespace

bool GameProgress::IsProgressKey(const std::string& key) {
  if (key == GameManagers::COINS_KEY) return true;
  // Upgrades are stored per car number, the distance records per mark and level ("c5001").
  for (const std::string& upgrade :
       {UpgradeLoader::ENGINE_KEY, UpgradeLoader::SPEED_KEY, UpgradeLoader::SUSPENSION_KEY, std::string("c")})
    if (PrefixAndNumber(key, upgrade)) return true;
  return false;
}

int GameProgress::Reset() {
  int gone = 0;
  for (const std::string& key : engine::Preferences::Keys())
    if (IsProgressKey(key)) {
      engine::Preferences::DeleteKey(key);
      ++gone;
    }
  engine::Preferences::Save();
  std::string decorations = CarDecorations::Path();
  // The file adds one to the count, and only if it existed and was really deleted.
  if (engine::PersistentData::FileExists(decorations) && engine::PersistentData::DeleteFile(decorations)) ++gone;
  engine::Log::Write("Parents' corner: progress reset, ", gone, " stored values removed");
  return gone;
}

}  // namespace game
