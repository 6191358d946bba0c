// Headless drawing tests: a 640x360 screen with a camera of half-height 5 at (0, 0, -10), so one world
// unit is 36 pixels and the screen shows x from -8.9 to 8.9 and y from -5 to 5.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace render_test {

inline constexpr float PIXELS_PER_UNIT = 36;

inline std::shared_ptr<engine::Texture2D> SolidTexture(int w, int h, engine::Color32 c) {
  auto t = std::make_shared<engine::Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel32(x, y, c);
  t->filterMode = engine::FilterMode::Point;
  t->Apply();
  return t;
}

// A sprite one world unit square (36 pixels at 36 pixels per unit), pivot in the centre.
inline std::shared_ptr<engine::Sprite> UnitSprite(std::shared_ptr<engine::Texture2D> t,
                                                  engine::Vec2 pivot = {0.5f, 0.5f}) {
  return engine::Sprite::Create(t, {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())}, pivot,
                                static_cast<float>(t->Width()), "unit");
}

inline engine::SpriteRenderer& AddSprite(const char* name, std::shared_ptr<engine::Sprite> s, engine::Vec3 at,
                                         int order = 0, engine::SceneObject* parent = nullptr) {
  engine::SceneObject& o = engine::SceneObject::Create(name, parent);
  o.GetTransform().SetPosition(at);
  auto& r = o.AddComponent<engine::SpriteRenderer>();
  r.sprite = std::move(s);
  r.sortingOrder = order;
  return r;
}

class RenderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject& o = engine::SceneObject::Create("Main Camera");
    o.tag = "MainCamera";
    o.GetTransform().SetPosition({0, 0, -10});
    camera = &o.AddComponent<engine::Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = {0, 0, 0, 1};
  }

  // Draws one frame and keeps what was presented.
  void Draw() {
    Frames(1);
    ASSERT_TRUE(runtime->GetPlatform().ReadPixels(_screen, _w, _h));
  }
  // Screen pixel with the origin at the bottom left, as screen points are given.
  engine::Color32 At(int x, int yFromBottom) const {
    int row = _h - 1 - yFromBottom;
    const uint8_t* p = _screen.data() + (static_cast<size_t>(row) * _w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel under a world point.
  engine::Color32 AtWorld(engine::Vec2 world) const {
    engine::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  engine::Camera* camera = nullptr;
  std::vector<uint8_t> _screen;
  int _w = 0, _h = 0;
};

inline constexpr engine::Color32 RED{255, 0, 0, 255};
inline constexpr engine::Color32 GREEN{0, 255, 0, 255};
inline constexpr engine::Color32 BLUE{0, 0, 255, 255};
inline constexpr engine::Color32 WHITE{255, 255, 255, 255};
inline constexpr engine::Color32 BLACK{0, 0, 0, 255};

}  // namespace render_test

namespace engine {
inline std::ostream& operator<<(std::ostream& os, Color32 c) {
  return os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace engine
