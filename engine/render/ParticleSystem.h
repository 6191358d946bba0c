// A small particle effect (dust, smoke, paint drops): particles are born at the emitter, within
// shapeRadius of it, and fly off within shapeAngle degrees of the emitter's up direction; they fall
// with gravityModifier times the standard gravity, change size and colour over their life and die
// after their lifetime. The ranges (startLifetime, startSpeed, startSize) are (min, max): each
// particle draws uniformly between them. Particles are drawn as the material's "_MainTex" (a soft
// round dot without one), tinted by their colour.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

// World: particles stay where they were born when the emitter moves. Local: they move with it.
enum class ParticleSystemSimulationSpace { Local, World };

class ParticleSystem final : public Renderer {
  DD_TYPE(ParticleSystem)

 public:
  float duration = 5;  // seconds of one emission cycle
  bool looping = true;
  bool playOnWake = true;
  Vec2 startLifetime{5, 5};
  Vec2 startSpeed{5, 5};
  Vec2 startSize{1, 1};
  Color startColor = Color::White();
  float gravityModifier = 0;
  int maxParticles = 1000;
  bool emissionEnabled = true;
  float rateOverTime = 10;  // particles per second while emitting
  int burstCount = 0;       // particles emitted at once at the start of every cycle
  float shapeAngle = 25;    // half-angle of the emission cone, degrees
  float shapeRadius = 0;
  float endSize = 1;                // size at the end of life, relative to the start size
  Color endColor = Color::White();  // multiplies the colour by the end of life (alpha 0 fades out)
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::World;
  uint32_t randomSeed = 0;  // 0 draws a seed from the engine's Random

  struct Particle {
    Vec3 position;  // world or local, after simulationSpace
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color;
  };

  void Play();
  // Stops emitting; living particles play out unless cleared.
  void Stop(bool clear = false);
  void Pause();
  void Clear();
  // Emits count particles now, whether playing or not.
  void Emit(int count);
  bool IsPlaying() const { return _playing; }
  bool IsPaused() const { return _paused; }
  // Playing with emission on and its cycle not over.
  bool IsEmitting() const;
  bool IsAlive() const { return IsEmitting() || !_particles.empty(); }
  int ParticleCount() const { return static_cast<int>(_particles.size()); }
  const std::vector<Particle>& Particles() const { return _particles; }
  // Seconds into the current cycle.
  float CycleTime() const { return _time; }

  // Advances the effect; the drawing system calls it in the animation phase.
  void Simulate(float deltaTime);

  Bounds GetBounds() const override;
  void Draw(DrawContext& context) override;

  void OnWake() override;
  void OnEnabled() override;
  void OnDisabled() override;

  static constexpr float GRAVITY = 9.81f;

 private:
  void Spawn();
  float Draw01();
  float Range(Vec2 minMax);
  static const Texture2D& DefaultDot();

  std::vector<Particle> _particles;
  std::mt19937 _random;
  bool _seeded = false;
  bool _playing = false;
  bool _paused = false;
  bool _burstDone = false;
  float _time = 0;
  float _emitDebt = 0;
};

}  // namespace engine
