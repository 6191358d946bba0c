// Which of the two pedals are held down, and which was pressed last: while both are held the one pressed
// last drives, and letting go of it hands the car to the one still held. The level's driving input and
// the distance course's pedals both follow it, so the pedals behave alike everywhere.
#pragma once

namespace game {

class HeldPedals {
 public:
  // dir: positive gas, negative brake.
  void Press(int dir) {
    if (dir == 0) return;
    (dir > 0 ? _gas : _brake) = true;
    _last = dir > 0 ? 1 : -1;
  }
  void Release(int dir) {
    if (dir == 0) return;
    (dir > 0 ? _gas : _brake) = false;
    if (_gas != _brake) _last = _gas ? 1 : -1;
  }
  void Clear() { _gas = _brake = false; }
  // The pedal that drives: 1 gas, -1 brake, 0 when none is held.
  int Current() const {
    if (_gas && _brake) return _last;
    return _gas ? 1 : _brake ? -1 : 0;
  }
  bool Any() const { return _gas || _brake; }

 private:
  bool _gas = false;
  bool _brake = false;
  int _last = 0;
};

}  // namespace game
