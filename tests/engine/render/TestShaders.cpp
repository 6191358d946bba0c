/*
 * Small shaders with results simple enough for tests to predict by hand. Each Render reads its
 * inputs from the ShaderPass by property name, then writes the target, either through a per-pixel
 * callback that returns a colour or row by row. The registrations at the end tie the classes to
 * the names that tests use. The area-composing shader also leaves its write area in a static that
 * outlives the pass.
 */
#include "tests/engine/render/TestShaders.h"

#include <cmath>
#include <memory>

#include "engine/render/Shader.h"
#include "engine/render/ShaderPass.h"

using namespace engine;

namespace render_test {
namespace {

class GradientShader : public Shader {
  void Render(ShaderPass& p) const override {
    float blue = p.GetFloat("_Blue");
    p.ForEachPixel([&](Vec2 uv) { return Color{uv.x, uv.y, blue, 1}; });
  }
};

class SolidShader : public Shader {
  void Render(ShaderPass& p) const override {
    Color c = p.GetColor("_Color");
    p.ForEachPixel([&](Vec2) { return c; });
  }
};

class StampShader : public Shader {
  void Render(ShaderPass& p) const override {
    const Texture* src = p.GetTexture("_MainTex");
    // Texels are copied one for one without scaling, so the source must be at least as large as
    // the target. Without a source the target is cleared.
    for (int y = 0; y < p.Height(); ++y)
      for (int x = 0; x < p.Width(); ++x) p.Row(y)[x] = src ? src->Row(y)[x] : Color32{};
    Vec4 at = p.GetVector("_BrushPosition");
    if (at.x < 0 || at.x >= 1 || at.y < 0 || at.y >= 1) return;
    // Excluding 1 above keeps the index in range: 0.5 across 8 pixels gives 4, and just under 1
    // gives 7.
    int x = static_cast<int>(at.x * p.Width()), y = static_cast<int>(at.y * p.Height());
    p.Row(y)[x] = p.GetFloat("_UseEraser") == 1 ? Color32{} : Color32::FromColor(p.GetColor("_BrushColor"));
  }
};

class OverlayShader : public Shader {
  void Render(ShaderPass& p) const override {
    TextureSampler main = p.Sampler("_MainTex"), overlay = p.Sampler("_OverlayTex");
    float opacity = p.GetFloat("_OverlayOpacity", 1);
    p.ForEachPixel([&](Vec2 uv) {
      Color base = main.Sample(uv), top = overlay.Sample(uv);
      float a = top.a * opacity;
      return Color{base.r + (top.r - base.r) * a, base.g + (top.g - base.g) * a, base.b + (top.b - base.b) * a,
                   std::max(base.a, a)};
    });
  }
};

class MainTexShader : public Shader {
  void Render(ShaderPass& p) const override {
    TextureSampler main = p.Sampler("_MainTex");
    p.ForEachPixel([&](Vec2 uv) { return main.Sample(uv); });
  }
};

class OverlayByAreaShader : public Shader {
  void Render(ShaderPass& p) const override {
    TextureSampler main = p.Sampler("_MainTex"), overlay = p.Sampler("_OverlayTex");
    LastAreaWritten() = p.WriteArea();
    p.ForEachPixel([&](Vec2 uv) {
      Color32 base = main.SamplePoint(uv), top = overlay.SamplePoint(uv);
      // Integer blend, exact at both ends: alpha 0 keeps b and 255 gives t. From 100 to 200 at
      // alpha 128 it adds 12800 / 255 = 50, giving 150.
      auto mix = [&](uint8_t b, uint8_t t) { return static_cast<uint8_t>(b + (t - b) * top.a / 255); };
      return Color32{mix(base.r, top.r), mix(base.g, top.g), mix(base.b, top.b), base.a}.ToColor();
    });
  }
  bool ComposesByArea() const override { return true; }
};

}  // namespace

// Holds its value until the next such pass overwrites it, even across tests.
Texture::Area& LastAreaWritten() {
  static Texture::Area area;
  return area;
}

}  // namespace render_test

DD_REGISTER_SHADER(render_test::GradientShader, render_test::GRADIENT)
DD_REGISTER_SHADER(render_test::SolidShader, render_test::SOLID)
DD_REGISTER_SHADER(render_test::StampShader, render_test::STAMP)
DD_REGISTER_SHADER(render_test::OverlayShader, render_test::OVERLAY)
DD_REGISTER_SHADER(render_test::MainTexShader, render_test::MAIN_TEX)
DD_REGISTER_SHADER(render_test::OverlayByAreaShader, render_test::OVERLAY_BY_AREA)
