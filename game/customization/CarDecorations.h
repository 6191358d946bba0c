// What the child put on each car in the garage, kept on the device so the car comes back decorated
// after a drive, a replay or a restart: the props with their places and the design on each wheel. The
// paint (with the stickers stamped into it) is the body's own picture, kept beside it by the painter.
// One file, "<data>/decorations.json", holds every car:
//   {"version": 1, "cars": {"2": {"props": [{"id": 3, "x": 0.1, "y": 0.9}], "frontWheel": 4, "backWheel": 4}}}
// A file that is missing, cut short, not ours or of another version gives a plain car and a log line;
// an unusable file is moved aside (as "<name>.corrupt") rather than overwritten by the next save.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

class CarDecorations {
 public:
  static constexpr int VERSION = 1;
  static constexpr const char* FILE_NAME = "decorations.json";

  struct Prop {
    int32_t id = 0;
    engine::Vec2 place;  // in the props parent's space, which rides on the car body
    bool operator==(const Prop&) const = default;
  };
  struct Car {
    std::vector<Prop> props;
    int32_t frontWheel = 0;  // wheel design ids; 0 is the car's own wheel
    int32_t backWheel = 0;
    bool Plain() const { return props.empty() && frontWheel == 0 && backWheel == 0; }
    bool operator==(const Car&) const = default;
  };

  static std::string Path();
  // The car's decorations; a plain car when none are stored or the file cannot be used.
  static Car Load(int32_t carId);
  // Replaces the car's entry and writes the whole file atomically (temporary file, then rename);
  // false (logged) when it could not be written.
  static bool Store(int32_t carId, const Car& car);
};

}  // namespace game
