// The game's one way to open an address outside the app: a grown-up solves the parental gate first,
// and only then is the address handed to the platform.
#pragma once

#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace game {

class OutsideLink {
 public:
  // How links introduce themselves to the parental gate: a link gate failed three times holds every
  // link off for a while.
  static inline const std::string GATE_CALLER = "OutsideLink";
  // Starts OpenAsync on the root object without waiting.
  static void Open(const std::string& url);
  // Shows the parental gate and opens url once it is solved; done (may be empty) is told whether the
  // address was opened. While one link waits for its gate, another is refused at once.
  static engine::Routine OpenAsync(std::string url, std::function<void(bool opened)> done = {});
  static bool IsBusy() { return _busy; }

 private:
  static inline bool _busy = false;
};

}  // namespace game
