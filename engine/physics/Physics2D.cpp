/*
 * Passes settings and queries on to the physics world of the running engine, so no state is kept
 * here. Layer changes end in the world's table of masks, which also refilters existing fixtures.
 * Queries go to the world, which first syncs transforms that game code has moved.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

namespace {

PhysicsWorld2D& W() { return PhysicsWorld2D::Get(); }

}  // namespace

Vec2 Physics2D::Gravity() {
  b2Vec2 g = W().World().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 gravity) {
  b2World& w = W().World();
  w.SetGravity({gravity.x, gravity.y});
  // Resting bodies would not notice otherwise.
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

int Physics2D::VelocityIterations() { return W().velocityIterations; }
int Physics2D::PositionIterations() { return W().positionIterations; }

void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
  // Values below 1 are raised to 1, so the solver runs at least once for velocities and once for
  // positions.
  W().velocityIterations = std::max(1, velocityIterations);
  W().positionIterations = std::max(1, positionIterations);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
    Log::Write("Physics2D: no layer ", layerA < 0 || layerA >= 32 ? layerA : layerB, " for the collision matrix");
    return;
  }
  uint32_t mask = W().LayerMask(layerA);
  // Changes one bit of layerA's mask: with layerB 3, ignoring clears bit value 8 and allowing sets
  // it. SetLayerMask mirrors the result into layerB's mask.
  mask = ignore ? mask & ~(1u << layerB) : mask | (1u << layerB);
  W().SetLayerMask(layerA, mask);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  // Keeps the shift below 32; LayerMask checks the range of layerA itself.
  if (layerB < 0 || layerB >= 32) return false;
  return !(W().LayerMask(layerA) & (1u << layerB));
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) { return W().LayerMask(layer); }
void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) { W().SetLayerMask(layer, mask); }

bool Physics2D::SetCollisionMatrix(const std::vector<std::pair<std::string, std::string>>& ignoredPairs) {
  // Starts from a full matrix, so pairs ignored by an earlier call do not linger.
  W().ResetLayerMasks();
  bool ok = true;
  for (const auto& [a, b] : ignoredPairs) {
    int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
    if (la < 0 || lb < 0) {
      Log::Write("Physics2D: unknown layer \"", la < 0 ? a : b, "\" in the collision matrix");
      ok = false;
      // One unknown name costs only its own pair; the remaining pairs still apply.
      continue;
    }
    IgnoreLayerCollision(la, lb);
  }
  return ok;
}

bool Physics2D::QueriesHitTriggers() { return W().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { W().queriesHitTriggers = on; }
bool Physics2D::QueriesStartInColliders() { return W().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { W().queriesStartInColliders = on; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
  return W().Raycast(origin, direction, distance, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
  return W().OverlapPoint(point, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
  auto all = W().OverlapPoint(point, layerMask);
  // The list is sorted nearest the camera first, so its front is the topmost collider.
  return all.empty() ? nullptr : all.front();
}

void Physics2D::SyncTransforms() { W().SyncTransforms(); }

bool Physics2D::DebugOverlay() { return W().debugOverlay; }
void Physics2D::SetDebugOverlay(bool on) { W().debugOverlay = on; }
void Physics2D::DrawDebug(const DebugLine& line) {
  // Calling an empty std::function would throw.
  if (line) W().DrawDebug(line);
}

}  // namespace engine
