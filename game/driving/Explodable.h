// Breaks a prop's sprite into a grid of fragments: each is a piece of the picture with its own body, so
// the pieces fly, fall and fade out, and each is destroyed when its fade has ended. The prop itself
// goes away.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Explodable : public engine::Behaviour {
  DD_TYPE(Explodable)
 public:
  void OnWake() override;

  // Shatters the sprite once; the fragments made (none on a second call or without a sprite).
  std::vector<engine::SceneObject*> Explode();
  bool HasExploded() const { return _exploded; }

  int columns = 3;
  int rows = 3;
  // How long a fragment lives; it fades out over the last fadeDuration seconds of that.
  float fragmentLifetime = 2;
  float fadeDuration = 0.8f;
  float fragmentMass = 0.1f;
  // How fast the pieces spring apart from the picture's centre, in units a second.
  float scatterSpeed = 2;
  std::string shatterSound;

 private:
  bool _exploded = false;
};

}  // namespace game
