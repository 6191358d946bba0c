// Where the game is heard from, and the class-wide master volume and pause of everything it hears.
// Sound is not placed in space, so a scene plays sound with or without a listener.
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class AudioListener : public Component {
  DD_TYPE(AudioListener)

 public:
  // 0 to 1, multiplies the whole mix.
  static float Volume();
  static void SetVolume(float volume);
  // Pausing holds every sound where it is; the mix is silent until unpaused.
  static bool Paused();
  static void SetPaused(bool paused);
};

}  // namespace engine
