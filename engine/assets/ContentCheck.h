// The content check behind `doodle-drive --check-content`: loads every catalogue asset and every
// built-in scene without running them, so broken content is found before it ships.
#pragma once

#include <ostream>

namespace engine {

class ContentCheck {
 public:
  // Writes one line per failure and a summary to out; 0 when everything loaded, 1 otherwise. Uses the
  // running engine's store, or a headless engine of its own when none runs.
  static int Run(std::ostream& out);
};

}  // namespace engine
