/*
 * Carries a scene load through reading, parsing, building and activation, one stage per call to
 * Step. Asynchronous loads wait in _queue, where OnEndOfFrame steps the front one; the blocking
 * calls bypass the queue and repeat Step until the load is done. What passes between stages lives
 * in the SceneLoad: the text, then the parsed document, then the sleeping root objects. Other
 * scenes are unloaded only in Activate, so a load that fails in an earlier stage leaves them in
 * place.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetResolver.h"
#include "engine/scene/ContentFile.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/ObjectReader.h"

namespace engine {

using nlohmann::json;

// Progress reported after each stage; 1 comes with completion.
static constexpr float PROGRESS_READ = 0.25f, PROGRESS_PARSED = 0.5f, PROGRESS_BUILT = 0.75f;

SceneManager& SceneManager::Get() { return Runtime::Get().System<SceneManager>(); }

BuildList& SceneManager::Builds() {
  if (!_buildsRead) {
    // Set before the read, so Load runs once even if it does not succeed.
    _buildsRead = true;
    _builds.Load();
  }
  return _builds;
}

Scene& SceneManager::ActiveScene() const { return Runtime::Get().ActiveScene(); }

std::shared_ptr<SceneLoad> SceneManager::Start(const BuildList::Entry* entry, const std::string& what) {
  if (!entry) {
    Log::Write("Scene ", what, " is not in the build list; the current scene stays");
    // The caller gets a finished handle rather than null, so it can wait on it or ask Failed() as
    // with any other load. Index -1 marks a load with no build list entry.
    auto failed = std::make_shared<SceneLoad>(what, "", -1);
    failed->Fail();
    return failed;
  }
  return Queue(std::make_shared<SceneLoad>(entry->name, entry->file, entry->index));
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  return Start(Builds().Find(name), "\"" + name + "\"");
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
  return Start(Builds().Find(buildIndex), "number " + std::to_string(buildIndex));
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneFileAsync(const std::string& path, const std::string& sceneName) {
  std::string name = sceneName.empty() ? std::filesystem::path(path).stem().string() : sceneName;
  return Queue(std::make_shared<SceneLoad>(name, path, -1));
}

bool SceneManager::LoadScene(const std::string& name) {
  const BuildList::Entry* entry = Builds().Find(name);
  // entry is null here, so Start only logs and returns a failed handle; nothing is queued and the
  // result is false.
  if (!entry) return !Start(entry, "\"" + name + "\"")->Failed();
  return RunToEnd(std::make_shared<SceneLoad>(entry->name, entry->file, entry->index));
}

bool SceneManager::LoadSceneFile(const std::string& path, const std::string& sceneName) {
  std::string name = sceneName.empty() ? std::filesystem::path(path).stem().string() : sceneName;
  return RunToEnd(std::make_shared<SceneLoad>(name, path, -1));
}

std::shared_ptr<SceneLoad> SceneManager::Queue(std::shared_ptr<SceneLoad> load) {
  _queue.push_back(load);
  return load;
}

// Fetch is off, so the build stage has nothing to wait for and each Step either moves on a stage
// or ends the load.
bool SceneManager::RunToEnd(const std::shared_ptr<SceneLoad>& load) {
  while (!load->IsDone()) Step(*load, false);
  return !load->Failed();
}

void SceneManager::OnEndOfFrame() {
  if (_queue.empty()) return;
  // Hold the handle: completion callbacks may queue further loads.
  std::shared_ptr<SceneLoad> load = _queue.front();
  // Loads behind the front one wait until it is done. A load needs at least four frames, and more
  // when its build stage waits for assets.
  Step(*load, true);
  if (load->IsDone()) _queue.erase(std::find(_queue.begin(), _queue.end(), load));
}

void SceneManager::OnShutdown() {
  // Callers may still hold these handles, so the built objects are released here instead of living
  // as long as the handle does.
  auto queue = std::move(_queue);
  _queue.clear();
  for (auto& load : queue) load->_roots.clear();
}

// Within the switch, return means the stage went well or is still waiting, while break leads to
// the shared failure code at the end, which logs the context's error and marks the load failed.
void SceneManager::Step(SceneLoad& load, bool fetch) {
  LoadContext& ctx = *load._ctx;
  switch (load._stage) {
    case SceneLoad::Stage::Read: {
      std::string error;
      if (!ContentRoot::ReadText(load._file, load._text, error)) {
        ctx.Fail("cannot read the file (" + error + ")");
        break;
      }
      load.Advance(SceneLoad::Stage::Parse, PROGRESS_READ);
      return;
    }
    case SceneLoad::Stage::Parse: {
      load._doc = std::make_unique<json>();
      if (!ContentFile::Parse(load._text, ContentFile::SCENE, *load._doc, ctx)) break;
      // The document replaces the text from here on, so the text is not kept while assets load.
      load._text.clear();
      for (auto it = load._doc->begin(); it != load._doc->end(); ++it)
        if (it.key() != "kind" && it.key() != "objects") ctx.Fail("unknown key \"" + it.key() + "\" in a scene file");
      if (ctx.Failed()) break;
      if (fetch)
        if (AssetResolver* resolver = AssetResolver::Current()) load._fetch = resolver->Fetch(*load._doc);
      load.Advance(SceneLoad::Stage::Build, PROGRESS_PARSED);
      return;
    }
    case SceneLoad::Stage::Build: {
      // Built once what it names has arrived: decoding pictures here would hold the frame up.
      if (load._fetch && !load._fetch->IsDone()) return;
      load._fetch.reset();
      ObjectReader reader(ctx);
      auto objects = load._doc->find("objects");
      // A file without "objects" is valid and gives an empty scene.
      if (objects != load._doc->end() && !reader.ReadObjects(*objects, load._roots)) break;
      if (!ctx.Finish()) break;
      load._doc.reset();
      load.Advance(SceneLoad::Stage::Activate, PROGRESS_BUILT);
      return;
    }
    case SceneLoad::Stage::Activate:
      Activate(load);
      return;
    case SceneLoad::Stage::Done:
      return;
  }
  Log::Line(ctx.Error());
  load.Fail();
}

// The new scene exists before the old ones are unloaded, and all its roots are adopted before it
// is activated, so the whole hierarchy is in place when the first object wakes. Succeed comes last
// because the handle must not report completion before that.
void SceneManager::Activate(SceneLoad& load) {
  Runtime& rt = Runtime::Get();
  Scene& scene = rt.CreateScene(load._sceneName, load._buildIndex);
  // Single mode: every other scene goes, objects kept across loads stay in the kept scene.
  for (Scene* old : rt.LoadedScenes())
    if (old != &scene && old != &rt.KeptScene()) rt.UnloadScene(*old);
  auto roots = std::move(load._roots);
  load._roots.clear();
  for (auto& root : roots) rt.Adopt(std::move(root), &scene);  // asleep until the scene activates
  rt.SetActiveScene(scene);
  rt.ActivateScene(scene);
  load.Succeed(scene);
}

}  // namespace engine
