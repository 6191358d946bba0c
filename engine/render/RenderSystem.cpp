#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/ReusedList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"
#include "engine/storage/PersistentData.h"

namespace engine {
namespace {

// Where an object sits in the loaded hierarchy, into path: scene, then sibling index at every level from
// the root.
void HierarchyPath(const SceneObject& object, std::vector<int>& path) {
  path.clear();
  for (const SceneObject* o = &object; o; o = o->Parent()) path.push_back(o->SiblingIndex());
  int sceneIndex = 0;
  Scene* scene = object.GetScene();
  const Runtime& rt = Runtime::Get();
  for (size_t i = 0; i < rt.LoadedSceneCount(); ++i)
    if (&rt.LoadedSceneAt(i) == scene) sceneIndex = static_cast<int>(i);
  path.push_back(sceneIndex);
  std::reverse(path.begin(), path.end());
}

// The screen's pixels when the software renderer draws them and the raster knows their layout.
std::optional<SoftwareRaster::Target> ScreenPixels(Platform& platform) {
  SDL_Surface* surface = platform.SoftwareSurface();
  if (!surface || SDL_MUSTLOCK(surface)) return std::nullopt;
  SoftwareRaster::Layout layout;
  // A window's surface often has no alpha (XRGB); its fourth byte is then written and never shown.
  if (surface->format->format == SDL_PIXELFORMAT_RGBA32 || surface->format->format == SDL_PIXELFORMAT_XBGR8888)
    layout = SoftwareRaster::Layout::Rgba;
  else if (surface->format->format == SDL_PIXELFORMAT_BGRA32 || surface->format->format == SDL_PIXELFORMAT_XRGB8888)
    layout = SoftwareRaster::Layout::Bgra;
  else
    return std::nullopt;
  return SoftwareRaster::Target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h, layout};
}

// Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The screen's clear colour forces alpha
// to 255, while texture targets keep theirs so they can be transparent.
SDL_Color Opaque(Color c, bool keepAlpha) {
  auto ch = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), keepAlpha ? ch(c.a) : Uint8{255}};
}

void Clear(SDL_Renderer* r, SDL_Color c) {
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_RenderClear(r);
}

}  // namespace

// The world is the pass with id 0 and an empty function, which is how DrawScreen recognises it. A
// pass given to AddPass must therefore hold a function, or it would draw the world again.
RenderSystem::RenderSystem() { _passes.push_back({0, WORLD_ORDER, "World", {}}); }

RenderSystem::~RenderSystem() = default;

int RenderSystem::AddPass(int order, std::string name, DrawPass pass) {
  int id = _nextPassId++;
  // upper_bound lands behind passes of equal order, which preserves the order of adding; the list
  // stays sorted without another sort.
  auto at = std::upper_bound(_passes.begin(), _passes.end(), order, [](int o, const Pass& p) { return o < p.order; });
  _passes.insert(at, {id, order, std::move(name), std::move(pass)});
  return id;
}

void RenderSystem::RemovePass(int id) {
  // Id 0 is the world pass, and added passes start at 1.
  if (id == 0) return;
  std::erase_if(_passes, [id](const Pass& p) { return p.id == id; });
}

// ---- cameras

void RenderSystem::AddCamera(Camera* camera) {
  if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
  // A new version makes MainCamera drop its cached answer, even in the middle of a frame.
  ++_cameraVersion;
}

void RenderSystem::RemoveCamera(Camera* camera) {
  std::erase(_cameras, camera);
  // Forgets the retry frame too, so a later camera at the same address does not inherit the wait.
  _rendererCameras.erase(camera);
  ++_cameraVersion;
}

std::vector<Camera*> RenderSystem::Cameras() const { return CamerasInOrder(); }

const std::vector<Camera*>& RenderSystem::CamerasInOrder() const {
  // Asked several times a frame: the order is worked out once a frame, or when a camera comes or goes.
  if (_orderVersion == _cameraVersion && _orderFrame == Time::frameCount()) return _ordered;
  // The paths keep their storage from frame to frame (sorting moves them, it does not copy them).
  auto& ordered = _cameraPaths;
  ordered.resize(_cameras.size());
  for (size_t i = 0; i < _cameras.size(); ++i) {
    HierarchyPath(_cameras[i]->Owner(), ordered[i].first);
    ordered[i].second = _cameras[i];
  }
  std::sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) { return a.first < b.first; });
  bool same = ordered.size() == _ordered.size();
  for (size_t i = 0; same && i < ordered.size(); ++i) same = ordered[i].second == _ordered[i];
  if (!same) {
    _ordered.clear();
    for (auto& [path, c] : ordered) _ordered.push_back(c);
  }
  _orderVersion = _cameraVersion;
  _orderFrame = Time::frameCount();
  return _ordered;
}

Camera* RenderSystem::MainCamera() {
  // Asked many times a frame (pointer conversions); the answer is kept for the frame.
  if (_mainVersion == _cameraVersion && _mainFrame == Time::frameCount()) return _main;
  _main = nullptr;
  const std::vector<Camera*>& all = CamerasInOrder();
  for (Camera* c : all)
    if (c->Owner().CompareTag(Camera::MAIN_CAMERA_TAG)) {
      _main = c;
      break;
    }
  if (!_main && !all.empty()) _main = all.front();
  _mainVersion = _cameraVersion;
  _mainFrame = Time::frameCount();
  return _main;
}

const std::vector<Camera*>& RenderSystem::CamerasByDepth() {
  // A camera's depth may change from frame to frame; cameras of the same depth keep the hierarchy's order.
  _byDepth = CamerasInOrder();
  StableSortShort(_byDepth.begin(), _byDepth.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return _byDepth;
}

// ---- masks

void RenderSystem::AddMask(SpriteMask* mask) {
  if (std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) _masks.push_back(mask);
}

void RenderSystem::RemoveMask(SpriteMask* mask) { std::erase(_masks, mask); }

// ---- particles

void RenderSystem::AddParticleSystem(ParticleSystem* system) {
  if (std::find(_particles.begin(), _particles.end(), system) == _particles.end()) _particles.push_back(system);
}

void RenderSystem::RemoveParticleSystem(ParticleSystem* system) { std::erase(_particles, system); }

void RenderSystem::OnAnimate(float deltaTime) {
  // A system may remove another (or itself) as it runs.
  std::vector<ParticleSystem*>& live = _liveParticles;
  live.assign(_particles.begin(), _particles.end());
  for (ParticleSystem* p : live)
    if (std::find(_particles.begin(), _particles.end(), p) != _particles.end()) p->Simulate(deltaTime);
}

// ---- collecting renderers

void RenderSystem::Visit(SceneObject& object, const SortLevel* prefix, int levels, uint32_t& counter) {
  // An inactive object hides its whole subtree. Otherwise the walk goes parent first, and the
  // shared counter hands out rising indices that become the hierarchy tie-break in the sort keys.
  if (!object.ActiveSelf()) return;
  uint32_t objectIndex = counter++;
  SortLevel own[MAX_SORT_LEVELS];
  std::copy(prefix, prefix + levels, own);
  int ownLevels = levels;
  const auto& components = object.Components();
  for (const auto& c : components) {
    auto* group = dynamic_cast<SortingGroup*>(c.get());
    // A group adds a level to the key that all renderers below it share, so they sort as one unit
    // against the outside. One slot stays free for the renderer's own level: with 6 levels, at
    // most 5 groups nest, and a deeper group is ignored, its renderers sorting directly within the
    // group around it.
    if (group && group->IsActiveAndEnabled() && ownLevels < MAX_SORT_LEVELS - 1) {
      own[ownLevels++] = {SortingLayer::GetLayerValueFromName(group->sortingLayerName), group->sortingOrder,
                          objectIndex};
      break;
    }
  }
  for (const auto& c : components) {
    auto* r = dynamic_cast<Renderer*>(c.get());
    if (!r || !r->IsActiveAndEnabled()) continue;
    DrawItem item;
    item.renderer = r;
    // Layer 5 gives bit 32. A layer outside 0..31 gives 0, which matches no culling mask, so the
    // renderer is not drawn; the range check also avoids an undefined shift.
    item.layerBit = object.layer >= 0 && object.layer < 32 ? 1u << object.layer : 0;
    std::copy(own, own + ownLevels, item.key);
    item.key[ownLevels] = {r->SortingLayerValue(), r->sortingOrder, counter++};
    item.levels = ownLevels + 1;
    _items.push_back(item);
  }
  for (int i = 0; i < object.ChildCount(); ++i) Visit(object.GetChild(i), own, ownLevels, counter);
}

void RenderSystem::Collect() {
  _items.clear();
  uint32_t counter = 0;
  const Runtime& rt = Runtime::Get();
  for (size_t s = 0; s < rt.LoadedSceneCount(); ++s) {
    const Scene& scene = rt.LoadedSceneAt(s);
    if (!scene.IsLoaded()) continue;
    for (size_t i = 0; i < scene.RootCount(); ++i) Visit(scene.RootAt(i), nullptr, 0, counter);
  }
  std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
    int n = std::min(a.levels, b.levels);
    for (int i = 0; i < n; ++i) {
      const SortLevel &x = a.key[i], &y = b.key[i];
      if (x.layer != y.layer) return x.layer < y.layer;
      if (x.order != y.order) return x.order < y.order;
      if (x.index != y.index) return x.index < y.index;
    }
    return a.levels < b.levels;
  });
  _stats.renderers = static_cast<int>(_items.size());
}

// ---- drawing

void RenderSystem::DrawItems(DrawContext& context, const Camera& camera) {
  for (const DrawItem& item : _items)
    if (camera.cullingMask & item.layerBit) item.renderer->Draw(context);
}

bool RenderSystem::DrawToTextureDirect(SDL_Renderer* renderer, Camera& camera) {
  RenderTexture& target = *camera.targetTexture;
  const int w = target.Width(), h = target.Height();
  const bool clears = camera.clearFlags == CameraClearFlags::SolidColor;
  // A camera that does not clear draws over what is there, which must survive a drawing given up.
  if (!clears) _keptPixels.assign(target.Pixels().begin(), target.Pixels().end());
  std::span<Color32> px = target.MutablePixels();
  // The texture keeps its bottom row first: the raster walks it from the last row up.
  SoftwareRaster raster({reinterpret_cast<uint8_t*>(px.data() + static_cast<size_t>(h - 1) * w), -w * 4, w, h,
                         SoftwareRaster::Layout::Rgba});
  raster.UseCache(&_stretches);
  if (clears) {
    SDL_Color c = Opaque(camera.backgroundColor, true);
    raster.Clear({c.r, c.g, c.b, c.a});
  }
  DrawContext context(renderer, _textures, w, h, &camera);
  context.UseRaster(&raster);
  context.SetRasterOnly(true);
  DrawItems(context, camera);
  _stats.quads += context.QuadCount();
  _stats.sampledPixels += raster.SampledPixels();
  if (!context.MissedRaster()) return true;
  if (!clears) std::copy(_keptPixels.begin(), _keptPixels.end(), px.begin());
  return false;
}

void RenderSystem::DrawToTexture(SDL_Renderer* renderer, Camera& camera) {
  // On a software-drawn screen the camera draws straight into the texture's pixels, unless it shows
  // something only the renderer draws (then the renderer draws it for a while before the next try).
  if (_useRaster && Runtime::Get().GetPlatform().SoftwareSurface()) {
    auto retry = _rendererCameras.find(&camera);
    // A failed try costs a wasted drawing, so it is not repeated at once: a failure at frame 100
    // sets the next try to frame 160, and the frames between go straight to the renderer. A
    // successful try removes the entry.
    bool due = retry == _rendererCameras.end() || Time::frameCount() >= retry->second;
    if (due && DrawToTextureDirect(renderer, camera)) {
      if (retry != _rendererCameras.end()) _rendererCameras.erase(retry);
      return;
    }
    if (due) _rendererCameras[&camera] = Time::frameCount() + RENDERER_CAMERA_FRAMES;
  }
  RenderTexture& target = *camera.targetTexture;
  // Uploading first keeps what was written into the texture under a camera that does not clear.
  SDL_Texture* t = _textures.Get(target, nullptr, true);
  if (!t || SDL_SetRenderTarget(renderer, t) != 0) {
    Log::Write("Camera '", camera.Owner().name, "' cannot draw into its target texture: ", SDL_GetError());
    // Puts the screen back as the render target, so that the cameras and passes that follow do not
    // draw into a texture.
    SDL_SetRenderTarget(renderer, nullptr);
    return;
  }
  int w = target.Width(), h = target.Height();
  if (camera.clearFlags == CameraClearFlags::SolidColor) Clear(renderer, Opaque(camera.backgroundColor, true));
  {
    DrawContext context(renderer, _textures, w, h, &camera);
    DrawItems(context, camera);
    _stats.quads += context.QuadCount();
    _stats.drawCalls += context.DrawCalls();
  }
  // The texture's pixels live on the processor: bring the drawing back (bottom row first).
  _readback.resize(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, _readback.data(), w * 4) == 0) {
    std::span<Color32> px = target.MutablePixels();
    // Flips the rows, since SDL reads the top row first: with a height of 3, row 0 read goes to
    // stored row 2.
    for (int y = 0; y < h; ++y)
      std::memcpy(px.data() + static_cast<size_t>(h - 1 - y) * w, _readback.data() + static_cast<size_t>(y) * w * 4,
                  static_cast<size_t>(w) * 4);
    // Both copies now hold the same picture, and the cache is told so.
    _textures.MarkInSync(target);
  } else {
    Log::Write("Camera '", camera.Owner().name, "': reading its target texture failed: ", SDL_GetError());
  }
  SDL_SetRenderTarget(renderer, nullptr);
}

void RenderSystem::DrawScreen(SDL_Renderer* renderer, int width, int height) {
  std::vector<Camera*>& screenCameras = _screenCameras;
  screenCameras.clear();
  for (Camera* c : CamerasByDepth())
    if (!c->targetTexture) screenCameras.push_back(c);
  // The first camera's clear starts the frame, so passes under the world stay visible.
  bool firstClears = !screenCameras.empty() && screenCameras.front()->clearFlags == CameraClearFlags::SolidColor;
  SDL_Color clear = firstClears ? Opaque(screenCameras.front()->backgroundColor, false) : SDL_Color{0, 0, 0, 255};
  Camera* main = MainCamera();
  DrawContext context(renderer, _textures, width, height, main);
  std::optional<SoftwareRaster::Target> pixels;
  if (_useRaster) pixels = ScreenPixels(Runtime::Get().GetPlatform());
  SoftwareRaster raster(pixels.value_or(SoftwareRaster::Target{}));
  raster.UseCache(&_stretches);
  if (pixels) {
    context.UseRaster(&raster);
    context.DeferClear({clear.r, clear.g, clear.b, clear.a});
  } else {
    Clear(renderer, clear);
  }
  for (const Pass& pass : _passes) {
    if (!pass.draw) {
      for (Camera* camera : screenCameras) {
        if (camera != screenCameras.front() && camera->clearFlags == CameraClearFlags::SolidColor) {
          context.ResolveClear();
          context.Flush();
          Clear(renderer, Opaque(camera->backgroundColor, false));
        }
        context.SetCamera(camera);
        DrawItems(context, *camera);
      }
      context.SetCamera(main);
      continue;
    }
    try {
      pass.draw(context);
    } catch (const std::exception& e) {
      Log::Write("Draw pass '", pass.name, "' failed: ", e.what());
    }
    context.SetCamera(main);
  }
  context.ResolveClear();
  context.Flush();
  _stats.quads += context.QuadCount();
  _stats.drawCalls += context.DrawCalls();
  _stats.sampledPixels += raster.SampledPixels();
}

void RenderSystem::OnDraw() {
  Platform& platform = Runtime::Get().GetPlatform();
  SDL_Renderer* renderer = platform.Renderer();
  if (!renderer) {
    if (!_warnedNoRenderer) Log::Write("Drawing is off: the platform has no renderer");
    _warnedNoRenderer = true;
    return;
  }
  Vec2 size = platform.ScreenSize();
  _textures.Bind(renderer, size, platform.RebuildsRendererOnResize());
  // What a frame needs kept: a few screens of pictures (a background stretched past the screen's
  // edges, the layers over it, the buttons), however many pictures the game has.
  _stretches.SetBudget(std::max(MIN_STRETCH_BUDGET, static_cast<size_t>(size.x * size.y) * 4 * STRETCH_BUDGET_SCREENS));
  for (uint64_t serial : Texture::TakeDestroyedSerials()) _textures.Forget(serial);
  _textures.BeginFrame();
  _stats = {};
  Collect();
  for (Camera* camera : CamerasByDepth())
    if (camera->targetTexture) DrawToTexture(renderer, *camera);
  DrawScreen(renderer, static_cast<int>(size.x), static_cast<int>(size.y));
  // The renderer may hold drawing back until asked: finish it here, so screenshots read the whole
  // frame and presentation is timed on its own.
  SDL_RenderFlush(renderer);
  Capture();
  double presentStart = ProcessInfo::ThreadCpuSeconds();
  platform.Present();
  _stats.presentSeconds = ProcessInfo::ThreadCpuSeconds() - presentStart;
  _stats.uploads = _textures.UploadsThisFrame();
  _stretches.EndFrame();
  _items.clear();
}

void RenderSystem::OnEndOfFrame() { RenderTexture::AgeTemporaries(); }

void RenderSystem::OnShutdown() {
  if (!_captureAtExit.empty()) {
    Platform& platform = Runtime::Get().GetPlatform();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (platform.IsHeadless() && platform.ReadPixels(rgba, w, h))
      WritePng(_captureAtExit, w, h, rgba);
    else if (!_lastFrame.empty())
      WritePng(_captureAtExit, _lastFrameWidth, _lastFrameHeight, _lastFrame);
    else
      Screenshot::Failed("Screenshot '" + _captureAtExit + "' not written: no frame was drawn");
    _captureAtExit.clear();
  }
  _textures.Clear();
  _stretches.Clear();
  RenderTexture::ResetTemporaries();
  _cameras.clear();
  _particles.clear();
  _masks.clear();
}

// ---- screenshots

void RenderSystem::CaptureNextFrame(std::string path) { _captureNext.push_back(std::move(path)); }

void RenderSystem::CaptureEvery(int frames, std::string folder) {
  // Zero or a negative count turns periodic capture off, as does a folder that cannot be created.
  _captureEvery = frames > 0 ? frames : 0;
  _captureFolder = std::move(folder);
  if (_captureEvery && !PersistentData::CreateDirectory(_captureFolder)) {
    Log::Write("Screenshots: folder '", _captureFolder, "' cannot be created");
    _captureEvery = 0;
  }
}

void RenderSystem::CaptureAtExit(std::string path) { _captureAtExit = std::move(path); }

void RenderSystem::Capture() {
  Platform& platform = Runtime::Get().GetPlatform();
  bool every = _captureEvery > 0 && Time::frameCount() % _captureEvery == 0;
  // In a window the frame is read before it is presented (the back buffer is undefined after); the
  // headless surface keeps the last frame, so the exit capture reads it at shutdown instead.
  bool keepLast = !_captureAtExit.empty() && !platform.IsHeadless();
  if (_captureNext.empty() && !every && !keepLast) return;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!platform.ReadPixels(rgba, w, h)) {
    Screenshot::Failed("Screenshot: the frame could not be read back");
    _captureNext.clear();
    return;
  }
  // Encoded and written on the picture writer's thread: the frame pays only for the read-back.
  if (every) {
    char file[32];
    std::snprintf(file, sizeof file, "/frame_%06lld.png", static_cast<long long>(Time::frameCount()));
    _captureNext.push_back(_captureFolder + file);
  }
  for (size_t i = 0; i < _captureNext.size(); ++i) {
    Image image{w, h, {}};
    if (i + 1 == _captureNext.size() && !keepLast)
      image.rgba = std::move(rgba);
    else
      image.rgba = rgba;
    Screenshot::WriteInBackground(_captureNext[i], std::move(image));
  }
  _captureNext.clear();
  if (keepLast) {
    _lastFrame.swap(rgba);
    _lastFrameWidth = w;
    _lastFrameHeight = h;
  }
}

bool RenderSystem::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  return Screenshot::Write(path, Image{width, height, rgba});
}

}  // namespace engine
