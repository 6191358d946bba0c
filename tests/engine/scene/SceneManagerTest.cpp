/*
 * Drives scene loads frame by frame and checks what they leave behind: the active scene, the
 * objects that survive, the lines logged and the moment a waiting routine resumes. A test asks
 * SceneManager for a load, then steps frames, usually through RunLoad, until the returned handle
 * reports that it is done. The handle tells progress, failure and the resulting scene, while
 * Runtime gives the active scene and finds objects by name. Probes from the content write to the
 * wake log, which shows when activation happens.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFixture.h"

namespace scene_test {
namespace {

using engine::Ref;
using engine::SceneManager;
using engine::SceneObject;

class SceneLoading : public ContentTest {
 protected:
  std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (SceneObject* o : engine::Runtime::Get().ActiveScene().GetRootObjects()) names.push_back(o->name);
    return names;
  }
  // Steps frames until the load is done; the progress seen after each frame.
  std::vector<float> RunLoad(const std::shared_ptr<engine::SceneLoad>& load) {
    std::vector<float> seen;
    // The cap of 20 frames ends the loop for a load that never finishes, so callers still have to
    // check IsDone themselves. A load that is already done on entry gives an empty list.
    for (int i = 0; i < 20 && !load->IsDone(); ++i) {
      Frames(1);
      seen.push_back(load->Progress());
    }
    return seen;
  }
};

// Waits for a load and notes what it found when it resumed.
class Waiter : public engine::Behaviour {
 public:
  engine::Routine Wait(std::shared_ptr<engine::SceneLoad> load) {
    // The handle is taken by value, so the coroutine's own frame shares ownership of the load
    // while it is suspended here.
    co_await load;
    resumedFrame = engine::Time::frameCount();
    sceneAtResume = engine::Runtime::Get().ActiveScene().Name();
  }
  // Stays -1 until the wait is over, which tells "not resumed yet" apart from any real frame
  // number.
  int64_t resumedFrame = -1;
  std::string sceneAtResume;
};

TEST_F(SceneLoading, ProgressRisesOverSeveralFramesToOne) {
  auto load = SceneManager::Get().LoadSceneAsync("Garage");
  EXPECT_FALSE(load->IsDone());
  // The request alone moves nothing forward: progress starts at 0 and waits for the first frame.
  EXPECT_FLOAT_EQ(load->Progress(), 0);
  EXPECT_TRUE(SceneManager::Get().IsLoading());
  std::vector<float> seen = RunLoad(load);
  ASSERT_TRUE(load->IsDone());
  EXPECT_FALSE(load->Failed());
  // Must stop the test when it fails, because the index size() - 2 below would wrap around on a
  // shorter list.
  ASSERT_GE(seen.size(), 3u);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  // The value before the last is still below 1, so full progress shows up only in the frame that
  // completes the load.
  EXPECT_LT(seen[seen.size() - 2], 1.0f);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);

  engine::Scene* scene = load->GetScene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene, &engine::Runtime::Get().ActiveScene());
  EXPECT_TRUE(scene->IsLoaded());
  EXPECT_EQ(scene->Name(), "Garage");
  EXPECT_EQ(scene->BuildIndex(), 0);
  EXPECT_EQ(engine::Runtime::Get().FindScene("Untitled"), nullptr);  // single mode replaced the start scene
  EXPECT_FALSE(SceneManager::Get().IsLoading());
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Manager", "Lamp", "Wiring", "RedCar", "Boss"}));
}

TEST_F(SceneLoading, NothingWakesBeforeActivation) {
  auto load = SceneManager::Get().LoadSceneAsync("Garage");
  // The frame that brings progress to 0.75 is checked as well: even then nothing has woken and the
  // scene cannot be found. The single frame after the loop does the whole activation, waking five
  // probes at once.
  while (load->Progress() < 0.75f) {
    Frames(1);
    EXPECT_TRUE(WakeLog().empty());
    EXPECT_EQ(engine::Runtime::Get().FindScene("Garage"), nullptr);
  }
  Frames(1);
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(WakeLog().size(), 5u);
}

TEST_F(SceneLoading, KeptObjectsSurviveSingleModeLoads) {
  SceneObject& keeper = SceneObject::Create("Keeper");
  keeper.AddComponent<Probe>().label = "keeper";
  engine::KeepAcrossLoads(keeper);
  // Refs do not keep their objects alive; they test false once the object is destroyed, which is
  // how the survivors are told from the rest.
  Ref<SceneObject> kept(keeper);
  Ref<SceneObject> temp(SceneObject::Create("Temp"));

  RunLoad(SceneManager::Get().LoadSceneAsync("Garage"));
  EXPECT_TRUE(kept);
  EXPECT_FALSE(temp);
  // A kept object has moved out of the scene it was created in and into the kept scene, so
  // replacing the active scene does not reach it.
  EXPECT_EQ(kept->GetScene(), &engine::Runtime::Get().KeptScene());
  // Serves as a witness from the first loaded scene: it must be gone after the second load while
  // the keeper is still there.
  Ref<SceneObject> manager(engine::Runtime::FindByName("Manager"));
  ASSERT_TRUE(manager);

  RunLoad(SceneManager::Get().LoadSceneAsync("Track"));
  EXPECT_TRUE(kept);
  EXPECT_TRUE(kept->GetComponent<Probe>()->IsActiveAndEnabled());
  EXPECT_FALSE(manager);
  auto scenes = engine::Runtime::Get().LoadedScenes();
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Track");
  EXPECT_EQ(RootNames(), (std::vector<std::string>{"Road", "Finish"}));
  EXPECT_EQ(engine::Runtime::FindObjectsOfType<Probe>().size(), 3u);  // the keeper, the road, the finish
}

TEST_F(SceneLoading, UnknownSceneFailsAtOnceAndLeavesTheCurrentScene) {
  ASSERT_TRUE(SceneManager::Get().LoadScene("Track"));
  Ref<SceneObject> road(engine::Runtime::FindByName("Road"));
  // Drops the lines of the setup load, so that the checks below see just those of the two refused
  // requests.
  log.Clear();
  auto byName = SceneManager::Get().LoadSceneAsync("Nowhere");
  auto byIndex = SceneManager::Get().LoadSceneAsync(42);
  // The refusal happens inside the request: the handle comes back done and failed with no frame
  // stepped, and nothing is queued.
  EXPECT_TRUE(byName->IsDone());
  EXPECT_TRUE(byName->Failed());
  EXPECT_TRUE(byIndex->Failed());
  EXPECT_EQ(byName->GetScene(), nullptr);
  EXPECT_FALSE(SceneManager::Get().IsLoading());
  EXPECT_TRUE(log.Contains("Scene \"Nowhere\" is not in the build list"));
  EXPECT_TRUE(log.Contains("Scene number 42 is not in the build list"));
  Frames(5);
  // The scene name alone would also match a Track that had been loaded again. The reference to its
  // old road shows that the same objects are still there.
  EXPECT_TRUE(road);
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Track");
}

TEST_F(SceneLoading, UnreadableSceneFilesFailLaterAndLeaveTheCurrentScene) {
  ASSERT_TRUE(SceneManager::Get().LoadScene("Track"));
  Ref<SceneObject> road(engine::Runtime::FindByName("Road"));
  struct Case {
    const char* scene;
    const char* message;
  };
  for (const Case& c : {Case{"Broken", "Content error in scenes/Broken.json: parse error at line 4"},
                        Case{"Lost", "Content error in scenes/Lost.json: cannot read the file (no such file)"}}) {
    SCOPED_TRACE(c.scene);
    log.Clear();
    auto load = SceneManager::Get().LoadSceneAsync(c.scene);
    // These names are accepted, unlike an unknown one. The trouble comes to light when the file is
    // read during the frames that follow, so the handle starts out unfinished.
    EXPECT_FALSE(load->IsDone());
    RunLoad(load);
    EXPECT_TRUE(load->Failed());
    EXPECT_EQ(log.Lines().size(), 1u);
    // The first logged line is printed on a mismatch; the test for an empty log keeps the index
    // valid when nothing was logged.
    EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_TRUE(road);
    EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Track");
  }
}

TEST_F(SceneLoading, LoadsRequestedTogetherRunInOrderAndTheLastWins) {
  auto first = SceneManager::Get().LoadSceneAsync("Garage");
  auto second = SceneManager::Get().LoadSceneAsync("Track");
  RunLoad(first);
  EXPECT_TRUE(first->IsDone());
  EXPECT_FALSE(second->IsDone());
  // The second load saw the same frames pass as the first, yet has not moved. Loads are worked off
  // one at a time in the order requested.
  EXPECT_FLOAT_EQ(second->Progress(), 0);
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Garage");
  RunLoad(second);
  EXPECT_EQ(engine::Runtime::Get().ActiveScene().Name(), "Track");
  EXPECT_EQ(first->GetScene(), nullptr);  // unloaded by the second
  EXPECT_EQ(engine::Runtime::FindByName("Manager"), nullptr);
}

TEST_F(SceneLoading, RoutinesWaitingOnALoadResumeWithTheNewSceneActive) {
  SceneObject& root = SceneObject::Create("Root");
  // Without this the single mode load would destroy the root, and the waiter with its routine,
  // before the routine could resume.
  engine::KeepAcrossLoads(root);
  auto& waiter = root.AddComponent<Waiter>();
  auto load = SceneManager::Get().LoadSceneFileAsync("scenes/Track.json");
  int completions = 0;
  load->OnCompleted([&] { ++completions; });
  waiter.StartRoutine(waiter.Wait(load));
  RunLoad(load);
  int64_t doneFrame = engine::Time::frameCount();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(waiter.resumedFrame, -1);  // completion comes at the end of a frame; the routine resumes in the next
  Frames(1);
  // If the load finishes in frame 5, for example, the callback has run by the end of frame 5 and
  // the routine continues in frame 6.
  EXPECT_EQ(waiter.resumedFrame, doneFrame + 1);
  EXPECT_EQ(waiter.sceneAtResume, "Track");
  // A scene loaded by file path has no place in the build list, hence -1, where Garage loaded by
  // name reports 0.
  EXPECT_EQ(load->GetScene()->BuildIndex(), -1);
}

}  // namespace
}  // namespace scene_test
