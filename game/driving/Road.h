// A stretch of road given as a list of points: the same points make its edge collider (what the wheels
// roll on) and its drawn strip, a band of grass along the line over earth that reaches below the view.
// A course is edited by editing the points.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

class Road : public engine::Renderer {
  DD_TYPE(Road)
 public:
  void OnWake() override;
  engine::Bounds GetBounds() const override;
  void Draw(engine::DrawContext& context) override;

  // The road line, in the object's own coordinates, from left to right.
  std::vector<engine::Vec2> points;
  std::shared_ptr<engine::Texture2D> topTexture;
  std::shared_ptr<engine::Texture2D> fillTexture;
  // The grass band: its height, and how much of it sticks out above the line.
  float topHeight = 1;
  float topRise = 0.25f;
  // World units one repeat of each texture covers.
  float topTileWidth = 4;
  float fillTileSize = 4;
  // How far the earth reaches below the line when the view does not need more.
  float fillDepth = 20;
  engine::Color topColor = engine::Color::White();
  engine::Color fillColor = engine::Color::White();
  float friction = 0.8f;

 private:
  // The road line in world coordinates, into out.
  void WorldPoints(std::vector<engine::Vec3>& out) const;
  std::vector<engine::Vec3> _world;  // kept from frame to frame for drawing
};

}  // namespace game
