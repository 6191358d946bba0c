// The parental gate's rules apart from its look: the sum asked, the keys typed, the verdicts, and the
// wait a caller is given after a gate was failed. The screen plays them out; a test can ask thousands
// of gates without frames.
#pragma once

#include <map>
#include <string>

namespace game {

class ParentalGateRules {
 public:
  // Each number of the sum is drawn from 0 to MAX_TERM, so that the sum lies between MIN_SUM and
  // 2 * MAX_TERM: every answer has two digits.
  static constexpr int MAX_TERM = 11;
  static constexpr int MIN_SUM = 10;
  // The wrong answer that closes the gate.
  static constexpr int MAX_WRONG_ANSWERS = 3;

  enum class Verdict { Typing, Right, Wrong, Failed };

  // Draws a new sum and clears what was typed.
  void NewQuestion();
  // "a + b = "
  std::string Question() const;
  const std::string& Answer() const { return _answer; }
  const std::string& Typed() const { return _typed; }
  int WrongAnswers() const { return _wrong; }
  // Appends a key; true once as many keys are typed as the answer has digits (time for the verdict).
  bool Type(const std::string& key);
  bool Complete() const { return !_answer.empty() && _typed.size() >= _answer.size(); }
  // The verdict on what was typed. A wrong answer asks a new sum; the MAX_WRONG_ANSWERS-th one fails
  // the gate. Typing while incomplete.
  Verdict Judge();

 private:
  int _a = 0;
  int _b = 0;
  std::string _answer;
  std::string _typed;
  int _wrong = 0;
};

// Callers that failed a gate, and when. A caller's next gate within WAIT_SECONDS of its failure asks
// nothing: it shows a clock and closes by itself.
class ParentalGateWait {
 public:
  static constexpr float WAIT_SECONDS = 30;

  static void Failed(const std::string& caller, float now) { _failedAt[caller] = now; }
  static bool MustWait(const std::string& caller, float now);
  static void Clear() { _failedAt.clear(); }

 private:
  static inline std::map<std::string, float> _failedAt;
};

}  // namespace game
