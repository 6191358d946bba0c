// The 2D physics world's settings and queries: gravity, solver iterations, the layer collision matrix,
// ray casts and point overlaps, and the debug overlay. Everything here acts on the running engine's
// world (created on first use); settings last as long as the runtime.
//
// The world steps once per fixed step of the frame loop (Time::fixedDeltaTime()), after every
// behaviour's OnPhysicsStep; contact hooks follow the step (see Collider2D.h for their order and the
// rule for disabled colliders). Queries see transforms moved by game code since the last step.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
  // Every layer but "Ignore Raycast" (layer 2).
  static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << 2);
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
  // An unlimited ray is cast this far.
  static constexpr float MAX_RAY_DISTANCE = 100000;

  static Vec2 Gravity();
  static void SetGravity(Vec2 gravity);
  // Solver iterations per step; the defaults (8 and 4) keep a car on sprung wheel joints steady at rest.
  static int VelocityIterations();
  static int PositionIterations();
  static void SetIterations(int velocityIterations, int positionIterations);

  // Layer collision matrix: by default every layer meets every layer. It filters contacts of solid
  // colliders and triggers alike (queries use their own layer masks).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, uint32_t mask);
  // Resets the matrix so that every layer meets every layer except the named pairs (the project
  // settings). Unknown layer names are logged and skipped; returns false if there were any.
  static bool SetCollisionMatrix(const std::vector<std::pair<std::string, std::string>>& ignoredPairs);

  // Whether queries report triggers (default true) and rays report colliders they start in (default
  // true: distance 0, normal against the ray).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static bool QueriesStartInColliders();
  static void SetQueriesStartInColliders(bool on);

  // The nearest collider on a layer of the mask along the ray. The direction need not be unit length;
  // a zero direction tests the origin point only. Distance may be INFINITE_DISTANCE.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = INFINITE_DISTANCE,
                              uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);
  // Colliders containing the point, nearest the camera first: ascending world z, then the collider
  // enabled last first. Edge colliders contain no points.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = ALL_LAYERS);
  static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = ALL_LAYERS);

  // Pushes transforms moved by game code into the bodies now (queries and steps do it themselves).
  static void SyncTransforms();

  // Debug overlay of colliders and joints, toggled with F3. The drawing module calls DrawDebug while it
  // is on and draws the world-space lines it is handed.
  static bool DebugOverlay();
  static void SetDebugOverlay(bool on);
  using DebugLine = std::function<void(Vec2 from, Vec2 to, Color color)>;
  static void DrawDebug(const DebugLine& line);
};

}  // namespace engine
