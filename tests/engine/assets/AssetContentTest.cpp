// Templates, data assets and scenes through the store: asset fields resolve through the same cache,
// instances wake, scenes load by address, failures give an empty result and one line, and the content
// check finds every broken asset and built-in scene.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/assets/AssetTypeLoaders.h"
#include "engine/assets/ContentCheck.h"
#include "engine/assets/SceneAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/assets/AssetTestTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using assets_test::Siren;
using assets_test::Tuning;

namespace {

// Runs each test on the engine that EngineTest sets up, with the fixture content as the root, so
// the tests can compare exact counts of files read and log lines.
class AssetContentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ContentRoot::SetPath(DD_FIXTURES "/content");
  }
  AssetStore& Store() { return AssetStore::Get(); }
  // Steps up to 500 frames with a 1 ms sleep before each: the sleep gives the worker time, and the
  // frame lets a finished load be reported. A failed ASSERT here leaves only this helper, so the
  // calling test carries on.
  void WaitFor(const std::shared_ptr<Pending>& pending) {
    for (int i = 0; i < 500 && !pending->IsDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    ASSERT_TRUE(pending->IsDone());
  }
  // Goes through the asynchronous Load and steps frames until it is done, unlike the store's own
  // LoadNow, which returns within the call. A load that fails comes back as null.
  template <class T>
  std::shared_ptr<T> LoadNow(const std::string& address) {
    auto load = Store().Load<T>(address);
    WaitFor(load);
    return load->Result();
  }
};

// An empty behaviour, there to give a routine something to run on.
struct Host : Behaviour {};

}  // namespace

TEST_F(AssetContentTest, ATemplateLoadsAsleepWithItsSoundsFromTheSameCache) {
  auto siren = LoadNow<ObjectTemplate>("Siren");
  ASSERT_TRUE(siren);
  EXPECT_EQ(siren->address, "Siren");
  const SceneObject& root = siren->Root();
  EXPECT_TRUE(root.IsPrototype());
  Siren* top = root.GetComponent<Siren>();
  Siren* low = root.Find("Low")->GetComponent<Siren>();
  ASSERT_TRUE(top && low);
  // The objects of a template are prototypes, so loading one must leave its components asleep.
  EXPECT_EQ(top->woken, 0);
  ASSERT_TRUE(top->sound);
  // Compares pointers, not contents: the template's sound has to be the very object the store
  // hands out for that address.
  EXPECT_EQ(top->sound, LoadNow<AudioClip>("Beep"));
  EXPECT_EQ(low->sound, LoadNow<AudioClip>("Horn"));
  // The template, Beep and Horn. The two LoadNow calls above were served from the cache; had they
  // read again, this would be 5.
  EXPECT_EQ(Store().FilesRead(), 3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetContentTest, InstantiatingByAddressWakesALiveCopyOnALaterFrame) {
  auto& parent = SceneObject::Create("Parent");
  // All three requests start before a frame runs, so they overlap while the template is still
  // loading.
  auto first = Store().InstantiateAsync("Siren");
  auto under = Store().InstantiateAsync("Siren", &parent);
  auto placed = Store().InstantiateAsync("Siren", Vec3{7, 8, 0}, Quat{});
  EXPECT_FALSE(first->IsDone());
  WaitFor(first);
  WaitFor(under);
  WaitFor(placed);
  SceneObject* a = first->Result();
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->IsPrototype());
  EXPECT_EQ(a->GetScene(), &runtime->ActiveScene());
  EXPECT_EQ(a->GetComponent<Siren>()->woken, 1);
  EXPECT_EQ(a->Find("Low")->GetComponent<Siren>()->woken, 1);
  // No position was given for this one, so it keeps the template's own (1, 2, 0); the placed
  // instance below has it replaced by (7, 8, 0).
  EXPECT_EQ(a->GetTransform().position(), (Vec3{1, 2, 0}));
  ASSERT_TRUE(under->Result());
  EXPECT_EQ(under->Result()->Parent(), &parent);
  ASSERT_TRUE(placed->Result());
  EXPECT_EQ(placed->Result()->GetTransform().position(), (Vec3{7, 8, 0}));
  EXPECT_NE(a, placed->Result());
  // One template file and its two sounds, whatever the number of instances.
  EXPECT_EQ(Store().FilesRead(), 3);

  // The handle does not keep the instance alive: after the frame that carries out the Destroy, its
  // result reads null, and the raw pointer must not be used again.
  Destroy(a);
  Frames(1);
  EXPECT_EQ(first->Result(), nullptr);
}

TEST_F(AssetContentTest, AnInstanceWhoseParentWentWhileItLoadedIsNotMade) {
  auto& parent = SceneObject::Create("Parent");
  auto load = Store().InstantiateAsync("Siren", &parent);
  // No frame has run since the request, so it is still pending when the parent goes.
  DestroyImmediate(&parent);
  WaitFor(load);
  EXPECT_EQ(load->Result(), nullptr);
  EXPECT_EQ(log.Count("Asset \"Siren\" was not instantiated: its parent was destroyed while it loaded"), 1u);
  // The instance must not turn up without a parent either, so no Siren may exist anywhere.
  EXPECT_EQ(Runtime::FindObjectsOfType<Siren>().size(), 0u);
}

TEST_F(AssetContentTest, BrokenTemplatesGiveNoInstanceAndOneLineNamingAddressAndFile) {
  struct Case {
    const char* address;
    const char* line;
  };
  // Four ways to fail: a template naming a sound that does not exist, a file that does not parse,
  // an asset of another type and an address outside the catalogue. The first two lines stop before
  // the reason, which is left open here.
  for (Case c : {Case{"Dangling", "Asset \"Dangling\" (file templates/Dangling.json) could not be loaded: "},
                 Case{"Cut", "Asset \"Cut\" (file templates/Cut.json) could not be loaded: "},
                 Case{"Beep", "Asset \"Beep\" (file sounds/beep.wav) is of type audio, not engine::ObjectTemplate"},
                 Case{"Nothing", "Asset address \"Nothing\" is not in the catalogue catalog.json"}}) {
    SCOPED_TRACE(c.address);
    // Cleared for each case, so the count of one line below belongs to this address alone.
    log.Clear();
    auto load = Store().InstantiateAsync(c.address);
    WaitFor(load);
    EXPECT_EQ(load->Result(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(log.Lines()[0].rfind(c.line, 0), 0u) << log.Lines()[0];
  }
  EXPECT_EQ(Runtime::FindObjectsOfType<Siren>().size(), 0u);
}

TEST_F(AssetContentTest, ADanglingReferenceIsNamedInTheLine) {
  // A plain load with no instance, so the reason has to come from loading the template itself.
  auto load = Store().Load<ObjectTemplate>("Dangling");
  WaitFor(load);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("NoSuchSound"), std::string::npos) << log.Lines()[0];
}

TEST_F(AssetContentTest, DataAssetsLoadWithTheirSoundsAndReferences) {
  auto fast = LoadNow<Tuning>("Fast");
  ASSERT_TRUE(fast);
  EXPECT_EQ(fast->name, "Fast");
  EXPECT_FLOAT_EQ(fast->speed, 3.5f);
  EXPECT_EQ(fast->horn, LoadNow<AudioClip>("Horn"));
  // A reference read from content is a key for the store.
  auto next = Store().Load<AudioClip>(fast->next);
  WaitFor(next);
  EXPECT_EQ(next->Result(), LoadNow<AudioClip>("Beep"));
  // Asking for the base type is accepted for a derived asset and gives the same object, not a
  // second copy.
  EXPECT_EQ(LoadNow<DataAsset>("Fast"), fast);
}

TEST_F(AssetContentTest, ALabelOfTemplatesGivesThoseThatLoad) {
  int each = 0;
  // The label also carries Dangling, which fails. The callback runs only for what loaded, so it is
  // called once and the result has one entry.
  auto obstacles = Store().LoadAll<ObjectTemplate>("Obstacles", [&](const auto&) { ++each; });
  WaitFor(obstacles);
  ASSERT_EQ(obstacles->Result().size(), 1u);
  EXPECT_EQ(obstacles->Result()[0]->address, "Siren");
  EXPECT_EQ(each, 1);
  EXPECT_EQ(log.Count("Asset \"Dangling\""), 1u);
  // The failed member's own line is the only one; the label request adds none.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AssetContentTest, ScenesLoadByAddress) {
  auto yard = Store().LoadSceneAsync("Yard");
  EXPECT_FALSE(yard->IsDone());
  WaitFor(yard);
  EXPECT_FALSE(yard->Failed());
  ASSERT_TRUE(yard->GetScene());
  EXPECT_EQ(yard->GetScene()->Name(), "Yard");
  // By the time the handle is done, the new scene is already the active one and its components
  // have woken.
  EXPECT_EQ(&runtime->ActiveScene(), yard->GetScene());
  SceneObject* siren = Runtime::FindByName("YardSiren");
  ASSERT_TRUE(siren);
  EXPECT_EQ(siren->GetComponent<Siren>()->label, "yard");
  EXPECT_EQ(siren->GetComponent<Siren>()->woken, 1);
  EXPECT_EQ(siren->GetComponent<Siren>()->sound, LoadNow<AudioClip>("Beep"));
  EXPECT_TRUE(log.Lines().empty());
}

// Which files were decoded and whether on the main thread, for the types wrapped while it lives.
class DecodeWatch {
 public:
  // Swaps each type's registered loader for a copy whose decode notes the address and the thread,
  // then calls the original. The original is captured by value, so the wrapper needs no lookup. It
  // also captures this, so the watch must outlive every decode that started under it.
  explicit DecodeWatch(std::initializer_list<const char*> types) {
    for (const char* type : types) {
      // The result of Find is dereferenced unchecked, so each type named must already be
      // registered.
      AssetTypeLoader original = *AssetTypeLoaders::Find(type);
      AssetTypeLoader watched = original;
      watched.decode = [this, original](const CatalogEntry& e, std::vector<uint8_t>& bytes, std::string& error) {
        {
          // The lock covers only the note, not the decoding, so decodes on different threads do
          // not hold each other up.
          std::lock_guard lock(_mutex);
          (MainThread::IsMainThread() ? onMain : onWorker).push_back(e.address);
        }
        return original.decode(e, bytes, error);
      };
      AssetTypeLoaders::Register(type, watched);
      _originals.emplace_back(type, original);
    }
  }
  // The registrations outlast the watch, so the originals go back here; otherwise later decodes
  // would call into a destroyed object.
  ~DecodeWatch() {
    for (auto& [type, loader] : _originals) AssetTypeLoaders::Register(type, loader);
  }
  // Addresses in the order their decoding began. The test reads them without the lock, once its
  // load is done.
  std::vector<std::string> onMain, onWorker;

 private:
  std::mutex _mutex;
  std::vector<std::pair<std::string, AssetTypeLoader>> _originals;
};

// A template asked for, a scene whose object is made from it, and a scene whose component names a data
// asset in an asset field: what they name (and what that names in turn) is all read and decoded on
// the worker before anything is built on the main thread.
TEST_F(AssetContentTest, WhatContentNamesIsDecodedOnTheWorkerBeforeItIsBuilt) {
  // The random number keeps test runs at the same time from writing to the same file.
  const std::string tuned =
      (std::filesystem::temp_directory_path() / ("dd-tuned-" + std::to_string(std::random_device{}()) + ".json"))
          .string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before anything reads it.
  std::ofstream(tuned) << R"({"kind": "scene", "objects": [
      {"name": "Tuned", "components": [{"type": "Siren", "fields": {"tuning": "Fast"}}]}]})";
  const std::string empty = tuned + ".empty.json";
  std::ofstream(empty) << R"({"kind": "scene", "objects": []})";
  struct Case {
    const char* what;
    // Returns the common base, so template loads and scene loads, whose handles differ in type,
    // fit in one table.
    std::function<std::shared_ptr<Pending>(AssetStore&)> start;
    std::vector<std::string> decoded;
  };
  // The decoded lists are in sorted order. Fast brings in Horn through its horn field and Beep
  // through its next reference. The tuned scene must stay last, because the checks after the loop
  // look for its object in the scene left active.
  const Case cases[] = {
      {"a template", [](AssetStore& s) { return s.Load<ObjectTemplate>("Siren"); }, {"Beep", "Horn", "Siren"}},
      {"a scene", [](AssetStore& s) { return s.LoadSceneAsync("Yard"); }, {"Beep", "Horn", "Siren"}},
      {"a data asset in a field",
       [&](AssetStore&) { return SceneManager::Get().LoadSceneFileAsync(tuned); },
       {"Beep", "Fast", "Horn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Nothing of the last case stays: its scene gives way to an empty one, and the store lets go.
    ASSERT_TRUE(SceneManager::Get().LoadSceneFile(empty));
    Store().ReleaseUnused();
    // If Beep were still cached, the load would have no need to decode it and the watch would miss
    // it. The previous round's handle ended with the loop body, so it holds nothing back.
    ASSERT_FALSE(Store().IsLoaded("Beep"));
    // Scene files have a type that is not watched, which is why Yard is missing from its own list.
    // Declared before the load, the watch is destroyed after the handle.
    DecodeWatch watch{"audio", "template", "data"};
    std::shared_ptr<Pending> load = c.start(Store());
    WaitFor(load);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(watch.onMain.empty()) << watch.onMain.front();
    // The order of decoding is not part of the promise, so the names are sorted before they are
    // compared.
    std::sort(watch.onWorker.begin(), watch.onWorker.end());
    EXPECT_EQ(watch.onWorker, c.decoded);
  }
  std::filesystem::remove(tuned);
  std::filesystem::remove(empty);
  SceneObject* siren = Runtime::FindByName("Tuned");
  ASSERT_TRUE(siren);
  ASSERT_TRUE(siren->GetComponent<Siren>()->tuning);
  EXPECT_EQ(siren->GetComponent<Siren>()->tuning->horn->name, "Horn");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetContentTest, AScenesThatCannotLoadByAddressFailWithOneLine) {
  struct Case {
    const char* address;
    const char* line;
  };
  // Muddy is in the catalogue and is a scene, but its content cannot be built. Its line is matched
  // by file path only, and the match below may lie anywhere in the line.
  for (Case c : {Case{"Nowhere", "Asset address \"Nowhere\" is not in the catalogue"},
                 Case{"Beep", "Asset \"Beep\" (file sounds/beep.wav) is of type audio, not a scene"},
                 Case{"Muddy", "scenes/Muddy.json"}}) {
    SCOPED_TRACE(c.address);
    log.Clear();
    // A failed scene load must leave the scene that was active in place, so its address is kept
    // for comparison.
    Scene* before = &runtime->ActiveScene();
    auto load = Store().LoadSceneAsync(c.address);
    WaitFor(load);
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(load->GetScene(), nullptr);
    EXPECT_EQ(&runtime->ActiveScene(), before);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(c.line), std::string::npos) << log.Lines()[0];
  }
}

TEST_F(AssetContentTest, ASceneAssetIsCheckedWithoutBeingLoaded) {
  // Loading a scene as an asset checks its content but builds none of its objects: YardSiren is
  // not found afterwards, yet the broken Muddy still comes back null.
  auto yard = LoadNow<SceneAsset>("Yard");
  ASSERT_TRUE(yard);
  EXPECT_EQ(yard->File(), "scenes/Yard.json");
  EXPECT_EQ(Runtime::FindByName("YardSiren"), nullptr);
  EXPECT_EQ(LoadNow<SceneAsset>("Muddy"), nullptr);
  EXPECT_EQ(log.Count("Asset \"Muddy\" (file scenes/Muddy.json) could not be loaded: "), 1u);
}

TEST_F(AssetContentTest, ARoutineWaitsForAnInstance) {
  auto& host = SceneObject::Create("Host").AddComponent<Host>();
  Ref<SceneObject> made;
  bool done = false;
  // A coroutine copies its parameters into its own frame, while captures would stay in the lambda
  // object. The lambda therefore captures nothing and takes pointers to locals that outlive the
  // loop below.
  auto body = [](AssetStore* store, Ref<SceneObject>* out, bool* flag) -> Routine {
    auto load = store->InstantiateAsync("Siren");
    // Suspends the routine until the handle is done, so the result can be read straight after.
    co_await load;
    *out = load->Result();
    *flag = true;
  };
  host.StartRoutine(body(&Store(), &made, &done));
  for (int i = 0; i < 500 && !done; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(done);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetComponent<Siren>()->woken, 1);
}

TEST_F(AssetContentTest, TheContentCheckReportsEveryBrokenAssetAndScene) {
  std::ostringstream out;
  // Returns 1 when something failed and 0 when nothing did, not the number of failures. It goes on
  // after a failure, so a single run lists them all.
  EXPECT_EQ(ContentCheck::Run(out), 1);
  std::string text = out.str();
  for (const char* expected :
       {"FAILED audio \"Broken\" (file sounds/broken.wav): Sound \"Broken\" could not be decoded",
        "FAILED audio \"Gone\" (file sounds/gone.wav): no such file",
        "FAILED template \"Dangling\" (file templates/Dangling.json): object \"Dangling\", field \"Siren.sound\": "
        "no asset \"NoSuchSound\"",
        "FAILED template \"Cut\" (file templates/Cut.json): parse error",
        "FAILED scene \"Muddy\" (file scenes/Muddy.json): object \"Mud\": unknown component type",
        "FAILED scene \"Nowhere\" (file scenes/Nowhere.json): no such file",
        "Content check: 23 assets and 3 built-in scenes, 13 failures\n"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  // One line for each of the 13 failures plus the summary line makes 14.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14) << text;
  // Checked once as a catalogue asset and once as a built-in scene.
  std::string muddy = "FAILED scene \"Muddy\"";
  // The inner search finds the first mention and the outer one starts a character later, so it
  // succeeds only if there is a second.
  EXPECT_NE(text.find(muddy, text.find(muddy) + 1), std::string::npos) << text;
  // Checking runs nothing.
  EXPECT_EQ(Runtime::FindObjectsOfType<Siren>().size(), 0u);
}

TEST_F(AssetContentTest, CleanContentPassesTheCheck) {
  // Replaces the content root that SetUp chose, before the check reads anything.
  ContentRoot::SetPath(DD_FIXTURES "/clean");
  std::ostringstream out;
  EXPECT_EQ(ContentCheck::Run(out), 0);
  EXPECT_EQ(out.str(), "Content check: 2 assets and 1 built-in scenes, 0 failures\n");
}

// A plain TEST without the fixture, so no engine is set up for it. The check has to bring up its
// own and take it down again, which the last line confirms.
TEST(ContentCheckTest, RunsOnAnEngineOfItsOwnWhenNoneRuns) {
  ContentRoot::SetPath(DD_FIXTURES "/clean");
  std::ostringstream out;
  EXPECT_EQ(ContentCheck::Run(out), 0);
  EXPECT_FALSE(Runtime::Exists());
}
