/*
 * Simulates a small particle effect on the processor and draws it as textured quads. Play starts a
 * cycle, and Simulate then moves the living particles, drops the expired ones and, while playing,
 * adds new ones through Emit and Spawn. Draw turns the surviving list into camera-visible quads.
 * The particle list, the cycle clock and the fraction of a particle still owed are the state these
 * steps share. Being enabled registers the component with RenderSystem, whose animation step calls
 * Simulate.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

namespace engine {

DD_REGISTER_ENUM(ParticleSystemSimulationSpace, {"Local", ParticleSystemSimulationSpace::Local},
                 {"World", ParticleSystemSimulationSpace::World})
DD_REGISTER_COMPONENT(ParticleSystem)
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Base<Renderer>()
      .Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnWake", &ParticleSystem::playOnWake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("endSize", &ParticleSystem::endSize)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

namespace {
// Emission catches up on at most this much time in one step, so a long hitch does not burst.
constexpr float MAX_EMIT_STEP = 0.25f;
}  // namespace

void ParticleSystem::OnWake() {
  if (playOnWake) Play();
}

void ParticleSystem::OnEnabled() {
  Renderer::OnEnabled();
  Runtime::Get().System<RenderSystem>().AddParticleSystem(this);
}

void ParticleSystem::OnDisabled() {
  if (RenderSystem* s = Runtime::Get().FindSystem<RenderSystem>()) s->RemoveParticleSystem(this);
}

// Resuming from a pause keeps the clock, the emission debt and the burst flag, so the cycle goes
// on where it stopped. Calling it while already playing changes nothing; only a stopped system
// starts a fresh cycle.
void ParticleSystem::Play() {
  if (_paused) {
    _paused = false;
    return;
  }
  if (_playing) return;
  _playing = true;
  _time = 0;
  _emitDebt = 0;
  _burstDone = false;
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  _paused = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (_playing) _paused = true;
}

void ParticleSystem::Clear() { _particles.clear(); }

bool ParticleSystem::IsEmitting() const {
  return _playing && !_paused && emissionEnabled && (looping || _time < duration);
}

// Seeds on the first draw, so randomSeed must be set before the first particle is born; later
// changes have no effect. A fixed nonzero seed repeats the same sequence, and neither Play nor
// Clear rewinds it.
float ParticleSystem::Draw01() {
  if (!_seeded) {
    _random.seed(randomSeed ? randomSeed : static_cast<uint32_t>(Random::Range(1, 0x7fffffff)));
    _seeded = true;
  }
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random);
}

float ParticleSystem::Range(Vec2 minMax) { return minMax.x + (minMax.y - minMax.x) * Draw01(); }

void ParticleSystem::Spawn() {
  if (static_cast<int>(_particles.size()) >= maxParticles) return;
  const Transform& t = GetTransform();
  // Maps a draw of 0..1 to -shapeAngle..shapeAngle: with 25, a draw of 0.5 goes straight up and 0
  // goes 25 degrees to one side. The fan is flat, in the local XY plane.
  float angle = (Draw01() * 2 - 1) * shapeAngle * DEG2RAD;
  Vec3 dir{-std::sin(angle), std::cos(angle), 0};  // around local up
  // The square root spreads births evenly over the disc, since area grows with the square of the
  // radius: a draw of 0.25 lands at half the radius. Without it they would crowd the centre.
  float r = shapeRadius * std::sqrt(Draw01());
  float around = Draw01() * 2 * PI;
  Vec3 offset{r * std::cos(around), r * std::sin(around), 0};
  Particle p;
  // The floor keeps age / lifetime in Draw from dividing by zero.
  p.lifetime = std::max(1e-3f, Range(startLifetime));
  float speed = Range(startSpeed);
  p.size = Range(startSize);
  p.color = startColor;
  if (simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = t.TransformPoint(offset);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  _particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Simulate(float dt) {
  if (_paused || dt <= 0) return;
  Vec3 gravity{0, -GRAVITY * gravityModifier, 0};
  // Local particles store velocity in the emitter's axes, so world-down has to be turned into
  // them, or gravity would tilt with the emitter.
  if (simulationSpace == ParticleSystemSimulationSpace::Local)
    gravity = GetTransform().InverseTransformDirection(gravity);
  for (Particle& p : _particles) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
  // Motion and expiry come before this return, so particles left after Stop, or made by a direct
  // Emit, still live out their time.
  if (!_playing) return;
  if (!_burstDone) {
    if (emissionEnabled) Emit(burstCount);
    _burstDone = true;
  }
  // Only emission is capped; ageing and the clock use the whole dt. A 1 s hitch at rate 10 owes
  // 0.25 * 10 = 2.5 particles: 2 are emitted now and 0.5 stays in the debt.
  float step = std::min(dt, MAX_EMIT_STEP);
  _time += dt;
  // Tests the clock as it was before this step, so the step that crosses the end of a one-shot
  // cycle still emits.
  if (emissionEnabled && (looping || _time - dt < duration)) {
    _emitDebt += rateOverTime * step;
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= n;
    Emit(n);
  }
  if (_time >= duration) {
    if (looping) {
      // Keeps the overshoot, so 5.02 s of a 5 s cycle continues at 0.02. The floor avoids fmod by
      // zero, which would give NaN.
      _time = std::fmod(_time, std::max(duration, 1e-3f));
      _burstDone = false;
    } else if (_particles.empty()) {
      // A one-shot effect counts as playing until its last particle has died.
      _playing = false;
    }
  }
}

Bounds ParticleSystem::GetBounds() const {
  const Transform& t = GetTransform();
  Bounds b(t.position(), {});
  bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  for (const Particle& p : _particles) {
    Vec3 w = local ? t.TransformPoint(p.position) : p.position;
    // Uses the larger of the start and end size, since Draw moves between them: endSize 3 gives a
    // half-edge of 1.5 times the size.
    float h = p.size * std::max(1.0f, endSize) * 0.5f;
    b.Encapsulate(w - Vec3{h, h, 0});
    b.Encapsulate(w + Vec3{h, h, 0});
  }
  return b;
}

const Texture2D& ParticleSystem::DefaultDot() {
  static const std::shared_ptr<Texture2D> dot = [] {
    constexpr int N = 32;
    auto t = std::make_shared<Texture2D>(N, N);
    t->name = "ParticleDot";
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        // Samples pixel centres on a -1..1 scale: column 0 gives -0.96875 and column 31 gives
        // 0.96875.
        float dx = (x + 0.5f) / N * 2 - 1, dy = (y + 0.5f) / N * 2 - 1;
        float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
        // Opaque out to half the radius, then fading linearly to the rim: at distance 0.75, a is
        // 0.25 and alpha 0.5.
        t->SetPixel(x, y, {1, 1, 1, std::min(1.0f, a * 2)});
      }
    t->wrapMode = TextureWrapMode::Clamp;
    t->Apply();
    return t;
  }();
  return *dot;
}

void ParticleSystem::Draw(DrawContext& context) {
  if (_particles.empty()) return;
  const Material* material = SharedMaterial().get();
  const Texture* texture = material ? material->Properties().FindTexture("_MainTex") : nullptr;
  if (!texture) texture = &DefaultDot();
  const Transform& t = GetTransform();
  bool local = simulationSpace == ParticleSystemSimulationSpace::Local;
  Mat4 m = local ? t.LocalToWorld() : Mat4::Identity();
  bool any = false;
  for (const Particle& p : _particles) {
    float life = p.age / p.lifetime;
    float h = p.size * Mathf::LerpUnclamped(1, endSize, life) * 0.5f;
    // Only the centre goes through the emitter's matrix; the corners are added afterwards in world
    // axes, so the emitter's rotation and scale do not affect the quad itself.
    Vec3 c = local ? m.MultiplyPoint(p.position) : p.position;
    std::array<Vec3, 4> q{c + Vec3{-h, -h, 0}, c + Vec3{h, -h, 0}, c + Vec3{h, h, 0}, c + Vec3{-h, h, 0}};
    if (!context.IsVisibleWorld(q)) continue;
    Color tint = p.color * Color::Lerp(Color::White(), endColor, life);
    context.DrawQuadWorld(texture, q, {0, 0, 1, 1}, tint);
    any = true;
  }
  if (any) MarkDrawn();
}

}  // namespace engine
