/*
 * Draws sums, collects and judges the typed keys, and remembers per caller when a gate was failed;
 * the time comes in as an argument.
 */
#include "game/screens/ParentalGateRules.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace game {

void ParentalGateRules::NewQuestion() {
  _a = engine::Random::Range(0, MAX_TERM + 1);
  // The lower bound lifts the sum to MIN_SUM: _a = 3 draws _b from 7 to 11, while _a = 11 allows
  // 0.
  _b = engine::Random::Range(std::max(0, MIN_SUM - _a), MAX_TERM + 1);
  _answer = std::to_string(_a + _b);
  _typed.clear();
}

std::string ParentalGateRules::Question() const { return std::to_string(_a) + " + " + std::to_string(_b) + " = "; }

bool ParentalGateRules::Type(const std::string& key) {
  if (_answer.empty() || Complete()) return false;
  _typed += key;
  return Complete();
}

ParentalGateRules::Verdict ParentalGateRules::Judge() {
  if (!Complete()) return Verdict::Typing;
  if (_typed == _answer) return Verdict::Right;
  if (++_wrong >= MAX_WRONG_ANSWERS) {
    _typed.clear();
    return Verdict::Failed;
  }
  NewQuestion();
  return Verdict::Wrong;
}

bool ParentalGateWait::MustWait(const std::string& caller, float now) {
  auto it = _failedAt.find(caller);
  if (it == _failedAt.end()) return false;
  // A clock that reads earlier than the failure, as after a restart of time, ends the wait instead
  // of stretching it.
  if (now - it->second < WAIT_SECONDS && now >= it->second) return true;
  _failedAt.erase(it);
  return false;
}

}  // namespace game
