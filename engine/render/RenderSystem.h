// The drawing phase of the frame. Every frame it draws, for each enabled camera with a target texture
// and then for the screen, the enabled renderers of the loaded scenes in drawing order (sorting layer,
// sorting order, hierarchy order; sorting groups as units), runs the other modules' draw passes (the
// user interface draws above the world this way), takes requested screenshots and presents. It also
// advances particle systems with the animation phase.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/render/Color32.h"
#include "engine/render/GpuTextureCache.h"
#include "engine/render/StretchCache.h"

struct SDL_Renderer;

namespace engine {

class Camera;
class DrawContext;
class ParticleSystem;
class Renderer;
class SceneObject;
class SpriteMask;

struct RenderStats {
  int renderers = 0;  // enabled renderers in the loaded scenes
  int quads = 0;      // quads sent to the renderer (screen and camera targets)
  int drawCalls = 0;
  int uploads = 0;            // textures whose pixels went to the renderer
  int64_t sampledPixels = 0;  // pixels the raster stretched or sampled afresh (not laid over from kept pictures)
  double presentSeconds = 0;  // handing the frame to the screen, in processor time (part of the drawing phase)
};

class RenderSystem final : public EngineSystem {
 public:
  RenderSystem();
  ~RenderSystem() override;

  // ---- draw passes
  // The world (every screen camera, in depth order) is drawn as the pass of order WORLD_ORDER; passes
  // with a lower order draw under it, higher ones over it (the user interface uses UI_ORDER). Passes of
  // equal order run in the order they were added. The context draws on the screen with the main camera.
  static constexpr int WORLD_ORDER = 0;
  static constexpr int UI_ORDER = 1000;
  using DrawPass = std::function<void(DrawContext&)>;
  int AddPass(int order, std::string name, DrawPass pass);
  void RemovePass(int id);

  // ---- cameras (kept by Camera itself)
  Camera* MainCamera();
  // Enabled cameras in hierarchy order.
  std::vector<Camera*> Cameras() const;
  void AddCamera(Camera* camera);
  void RemoveCamera(Camera* camera);

  // ---- particle systems (kept by ParticleSystem itself)
  void AddParticleSystem(ParticleSystem* system);
  void RemoveParticleSystem(ParticleSystem* system);

  // ---- sprite masks (kept by SpriteMask itself)
  void AddMask(SpriteMask* mask);
  void RemoveMask(SpriteMask* mask);
  const std::vector<SpriteMask*>& Masks() const { return _masks; }

  // ---- screenshots (see Screenshot)
  void CaptureNextFrame(std::string path);
  void CaptureEvery(int frames, std::string folder);
  void CaptureAtExit(std::string path);

  const RenderStats& LastFrameStats() const { return _stats; }
  // The pictures drawing keeps from frame to frame: the renderer's copies of textures and the
  // stretched and tinted pictures (bounded), for memory figures.
  size_t KeptPictureBytes() const { return _textures.Bytes() + _stretches.Bytes(); }

  // On a software-drawn screen, rectangles and texture copies are drawn by the engine's own raster
  // rather than through SDL (on by default; the two show the same picture).
  void UseEngineRaster(bool use) { _useRaster = use; }
  bool UsesEngineRaster() const { return _useRaster; }

  void OnAnimate(float deltaTime) override;
  void OnDraw() override;
  void OnEndOfFrame() override;
  void OnShutdown() override;

 private:
  struct SortLevel {
    int layer;
    int order;
    uint32_t index;
  };
  static constexpr int MAX_SORT_LEVELS = 6;
  struct DrawItem {
    Renderer* renderer;
    uint32_t layerBit;
    int levels;
    SortLevel key[MAX_SORT_LEVELS];
  };
  struct Pass {
    int id;
    int order;
    std::string name;
    DrawPass draw;  // empty for the world
  };
  void Collect();
  void Visit(SceneObject& object, const SortLevel* prefix, int levels, uint32_t& counter);
  void DrawItems(DrawContext& context, const Camera& camera);
  void DrawToTexture(SDL_Renderer* renderer, Camera& camera);
  // The camera drawn by the engine raster into its texture's pixels; false (pixels as before) when
  // it shows something the raster does not draw.
  bool DrawToTextureDirect(SDL_Renderer* renderer, Camera& camera);
  void DrawScreen(SDL_Renderer* renderer, int width, int height);
  // Enabled cameras in hierarchy order (what Cameras() returns), kept for the frame.
  const std::vector<Camera*>& CamerasInOrder() const;
  const std::vector<Camera*>& CamerasByDepth();
  void Capture();
  bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

  static constexpr size_t STRETCH_BUDGET_SCREENS = 5;
  static constexpr size_t MIN_STRETCH_BUDGET = size_t{8} << 20;
  GpuTextureCache _textures;
  StretchCache _stretches;
  std::vector<Camera*> _cameras;
  mutable std::vector<Camera*> _ordered, _byDepth;
  mutable std::vector<std::pair<std::vector<int>, Camera*>> _cameraPaths;  // worked out in CamerasInOrder
  mutable uint64_t _orderVersion = 0;
  mutable int64_t _orderFrame = -1;
  std::vector<Camera*> _screenCameras;
  std::vector<ParticleSystem*> _liveParticles;
  uint64_t _cameraVersion = 1;
  Camera* _main = nullptr;
  uint64_t _mainVersion = 0;
  int64_t _mainFrame = -1;
  std::vector<ParticleSystem*> _particles;
  std::vector<SpriteMask*> _masks;
  std::vector<Pass> _passes;
  int _nextPassId = 1;
  std::vector<DrawItem> _items;
  std::vector<uint8_t> _readback;
  std::vector<Color32> _keptPixels;
  // Cameras whose texture the renderer draws, with the frame of the next try with the raster.
  static constexpr int RENDERER_CAMERA_FRAMES = 60;
  std::unordered_map<const Camera*, int64_t> _rendererCameras;
  RenderStats _stats;
  bool _warnedNoRenderer = false;
  bool _useRaster = true;

  std::vector<std::string> _captureNext;
  int _captureEvery = 0;
  std::string _captureFolder;
  std::string _captureAtExit;
  std::vector<uint8_t> _lastFrame;
  int _lastFrameWidth = 0, _lastFrameHeight = 0;
};

}  // namespace engine
