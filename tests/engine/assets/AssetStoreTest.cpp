// The asset store's requests: by address, GUID and label, shared loads, completion on a later frame
// on the main thread, failures that give an empty result and one log line, and routines that wait.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MainThread.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ContentRoot.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Written with dashes; the loaded clip reports the same digits without them.
constexpr const char* BEEP_GUID = "0b8f4c2e-6a1d-4e57-9c3b-2f7a1e5d8c40";

// Sets up the engine on the fixture content for each test, so counts of files read and bytes
// loaded start from nothing.
class AssetStoreTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ContentRoot::SetPath(DD_FIXTURES "/content");
  }
  AssetStore& Store() { return AssetStore::Get(); }
  // Steps frames until the handle is done (the worker thread runs at its own pace).
  void WaitFor(const std::shared_ptr<Pending>& pending) {
    // The limit of 500 rounds turns a load that never finishes into a failure instead of a hang.
    for (int i = 0; i < 500 && !pending->IsDone(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    ASSERT_TRUE(pending->IsDone());
  }
};

// An empty behaviour for the routine test to start its routine on.
struct Host : Behaviour {};

// A type that no asset requested here has, used to ask for an existing asset or label by the wrong
// type.
class OtherAsset : public Asset {};

}  // namespace

TEST_F(AssetStoreTest, LoadsByAddressAndReportsOnALaterFrameOnTheMainThread) {
  auto load = Store().Load<AudioClip>("Beep");
  bool called = false, onMain = false;
  // Added before any frame has run, so the completion cannot have passed already.
  load->OnCompleted([&] {
    called = true;
    onMain = MainThread::IsMainThread();
  });
  // Even if the worker has finished by now, completion is reported by a frame, and none has run.
  EXPECT_FALSE(load->IsDone());
  EXPECT_EQ(load->Progress(), 0);
  WaitFor(load);
  EXPECT_TRUE(called);
  EXPECT_TRUE(onMain);
  ASSERT_TRUE(load->Result());
  const AudioClip& clip = *load->Result();
  EXPECT_EQ(clip.name, "Beep");  // named after its address, not its file
  EXPECT_EQ(clip.address, "Beep");
  EXPECT_EQ(clip.guid, "0b8f4c2e6a1d4e579c3b2f7a1e5d8c40");
  EXPECT_EQ(clip.Frequency(), 8000);
  // 400 frames at 8000 per second, a twentieth of a second of sound.
  EXPECT_EQ(clip.Frames(), 400);
  EXPECT_EQ(load->Progress(), 1);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetStoreTest, RequestsForOneAssetShareOneLoadAndOneAsset) {
  auto first = Store().Load<AudioClip>("Horn");
  auto second = Store().Load<AudioClip>("Horn");
  // Upper case with dashes still finds Horn, so the spelling of a GUID does not matter in these
  // respects.
  auto byGuid = Store().Load<AudioClip>(AssetReference("7D2E9A41-C5B3-4F08-A6E1-D3C7B9F20A55"));
  WaitFor(first);
  WaitFor(second);
  WaitFor(byGuid);
  // Three requests, two by address and one by GUID, joined a single read.
  EXPECT_EQ(Store().FilesRead(), 1);
  ASSERT_TRUE(first->Result());
  EXPECT_EQ(first->Result(), second->Result());
  EXPECT_EQ(first->Result(), byGuid->Result());
  EXPECT_TRUE(Store().IsLoaded("Horn"));

  // Once loaded it stays loaded; a new request still reports on a later frame, not inside the call.
  auto again = Store().Load<AudioClip>("Horn");
  bool called = false;
  again->OnCompleted([&] { called = true; });
  EXPECT_FALSE(again->IsDone());
  EXPECT_FALSE(called);
  // One frame is enough here, as there is no file to wait for.
  Frames(1);
  EXPECT_TRUE(called);
  EXPECT_EQ(again->Result(), first->Result());
  EXPECT_EQ(Store().FilesRead(), 1);
}

TEST_F(AssetStoreTest, CompletionCallbacksGetTheHandleAndRunOnce) {
  auto load = Store().Load<AudioClip>("Beep");
  int calls = 0;
  AssetLoad<AudioClip>* seen = nullptr;
  // This overload passes the handle itself, which must be the object the caller holds and not a
  // copy.
  load->OnCompleted([&](AssetLoad<AudioClip>& h) {
    ++calls;
    seen = &h;
  });
  WaitFor(load);
  // Further frames after completion must not call it again.
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, load.get());
  // Added after completion: still called once, on the next frame.
  load->OnCompleted([&](AssetLoad<AudioClip>&) { ++calls; });
  EXPECT_EQ(calls, 1);
  Frames(2);
  EXPECT_EQ(calls, 2);
}

TEST_F(AssetStoreTest, LabelsLoadEveryAssetCarryingThemInCatalogueOrder) {
  // Collects addresses as the assets finish, an order that is not fixed. That is why it is sorted
  // before the comparison, while the result list is checked as it stands, in catalogue order.
  std::vector<std::string> arrived;
  auto ui =
      Store().LoadAll<AudioClip>("UI", [&](const std::shared_ptr<AudioClip>& c) { arrived.push_back(c->address); });
  EXPECT_FALSE(ui->IsDone());
  EXPECT_TRUE(arrived.empty());
  WaitFor(ui);
  // Fatal, because the next two lines index the list.
  ASSERT_EQ(ui->Result().size(), 2u);
  EXPECT_EQ(ui->Result()[0]->address, "Beep");
  EXPECT_EQ(ui->Result()[1]->address, "Horn");
  std::sort(arrived.begin(), arrived.end());
  EXPECT_EQ(arrived, (std::vector<std::string>{"Beep", "Horn"}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AssetStoreTest, ALabelLeavesOutWhatFailsAndWhatIsOfAnotherType) {
  // Car is carried by Horn and by Broken, whose file cannot be decoded, so one clip is left.
  auto car = Store().LoadAll<AudioClip>("Car");
  // The UI assets are clips and none is an OtherAsset. The request still completes, with an empty
  // list.
  auto others = Store().LoadAll<OtherAsset>("UI");
  WaitFor(car);
  WaitFor(others);
  ASSERT_EQ(car->Result().size(), 1u);
  EXPECT_EQ(car->Result()[0]->address, "Horn");
  EXPECT_EQ(log.Count("\"Broken\" (file sounds/broken.wav) could not be loaded"), 1u);
  EXPECT_TRUE(others->Result().empty());
}

TEST_F(AssetStoreTest, UnknownKeysGiveAnEmptyResultAndOneLine) {
  auto address = Store().Load<AudioClip>("NoSuchSound");
  auto guid = Store().Load<AudioClip>(AssetReference("ffffffffffffffffffffffffffffffff"));
  // A default reference has an empty GUID. It is treated as an unknown key and logged with empty
  // quotes.
  auto empty = Store().Load<AudioClip>(AssetReference());
  auto label = Store().LoadAll<AudioClip>("Nobody");
  // Single loads and label loads share this base, so one loop can check them all.
  std::vector<std::shared_ptr<Pending>> all = {address, guid, empty, label};
  for (auto& p : all) EXPECT_FALSE(p->IsDone());
  // No file has to be read for an unknown key, so the very next frame reports all four.
  Frames(1);
  for (auto& p : all) EXPECT_TRUE(p->IsDone());
  EXPECT_FALSE(address->Result());
  EXPECT_FALSE(guid->Result());
  EXPECT_FALSE(empty->Result());
  EXPECT_TRUE(label->Result().empty());
  EXPECT_EQ(log.Count("Asset address \"NoSuchSound\" is not in the catalogue catalog.json"), 1u);
  EXPECT_EQ(log.Count("Asset GUID \"ffffffffffffffffffffffffffffffff\" is not in the catalogue"), 1u);
  EXPECT_EQ(log.Count("Asset GUID \"\" is not in the catalogue"), 1u);
  EXPECT_EQ(log.Count("Asset label \"Nobody\" is not in the catalogue"), 1u);
  // One line for each of the four requests and nothing besides.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(AssetStoreTest, UnreadableFilesGiveAnEmptyResultAndOneLineNamingAddressAndFile) {
  struct Case {
    const char* address;
    const char* line;
  };
  for (Case c : {Case{"Broken", "Asset \"Broken\" (file sounds/broken.wav) could not be loaded: "},
                 Case{"Gone", "Asset \"Gone\" (file sounds/gone.wav) could not be loaded: no such file"}}) {
    SCOPED_TRACE(c.address);
    log.Clear();
    // Two requests for the same failing file share one load, so both come back empty but only one
    // line is logged.
    auto a = Store().Load<AudioClip>(c.address);
    auto b = Store().Load<AudioClip>(c.address);
    WaitFor(a);
    WaitFor(b);
    EXPECT_FALSE(a->Result());
    EXPECT_FALSE(b->Result());
    EXPECT_EQ(log.Count(c.line), 1u) << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(log.Lines().size(), 1u);
    // A failure is not kept as a loaded asset.
    EXPECT_FALSE(Store().IsLoaded(c.address));
  }
}

TEST_F(AssetStoreTest, AnAssetOfAnotherTypeGivesAnEmptyResultAndSaysWhatItIs) {
  auto wrong = Store().Load<OtherAsset>("Beep");
  WaitFor(wrong);
  EXPECT_FALSE(wrong->Result());
  EXPECT_EQ(log.Count("Asset \"Beep\" (file sounds/beep.wav) is of type audio, not "), 1u);
  // The asset itself loaded fine and serves requests of its own type.
  auto right = Store().Load<Asset>("Beep");
  WaitFor(right);
  EXPECT_TRUE(std::dynamic_pointer_cast<AudioClip>(right->Result()));
}

TEST_F(AssetStoreTest, ARoutineWaitsForALoad) {
  auto& host = SceneObject::Create("Host").AddComponent<Host>();
  std::shared_ptr<AudioClip> got;
  bool resumed = false;
  // The store and both outputs go in as pointer parameters, copied into the coroutine's frame;
  // what they point to must live until the routine ends.
  auto body = [](AssetStore* store, std::shared_ptr<AudioClip>* out, bool* flag) -> Routine {
    auto load = store->Load<AudioClip>("Horn");
    co_await load;
    *out = load->Result();
    *flag = true;
  };
  host.StartRoutine(body(&Store(), &got, &resumed));
  // Starting the routine runs it no further than its wait, so the flag is still unset.
  EXPECT_FALSE(resumed);
  for (int i = 0; i < 500 && !resumed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(resumed);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->name, "Horn");
  EXPECT_EQ(got->Channels(), 1);
}

TEST_F(AssetStoreTest, LoadNowAndTheResolverShareTheCache) {
  std::string error;
  // LoadNow returns the asset within the call, with no frame in between, and here it is given the
  // file's path instead of an address.
  auto now = Store().LoadNow("sounds/beep.wav", error);
  ASSERT_TRUE(now) << error;
  EXPECT_EQ(AssetResolver::Current(), &Store());
  // The resolver is the store itself seen through another interface. It takes an address or a
  // GUID, and both give the clip loaded above.
  EXPECT_EQ(AssetResolver::Current()->Resolve("Beep", typeid(AudioClip), error), now);
  EXPECT_EQ(AssetResolver::Current()->Resolve(BEEP_GUID, typeid(AudioClip), error), now);
  auto later = Store().Load<AudioClip>("Beep");
  WaitFor(later);
  EXPECT_EQ(later->Result(), now);
  // Path, address, GUID and the asynchronous request all ended at one read.
  EXPECT_EQ(Store().FilesRead(), 1);

  EXPECT_FALSE(Store().LoadNow("Nothing", error));
  // A synchronous failure returns its reason through the string instead of logging it.
  EXPECT_EQ(error, "not in the catalogue catalog.json");
  EXPECT_FALSE(Store().LoadNow("Broken", error));
  EXPECT_NE(error.find("file sounds/broken.wav: "), std::string::npos) << error;
  EXPECT_TRUE(log.Lines().empty());  // the caller reports, with its own place in the content
}

// Memory checks of long runs leave out what the store keeps, so its figure must follow every asset
// that holds pixels or samples, each picture once, and nothing for what failed to load.
TEST_F(AssetStoreTest, LoadedBytesAreThePixelsAndSamplesOfWhatIsLoaded) {
  EXPECT_EQ(Store().LoadedBytes(), 0u);
  std::string error;
  auto beep = std::dynamic_pointer_cast<AudioClip>(Store().LoadNow("Beep", error));
  auto flag = std::dynamic_pointer_cast<Texture2D>(Store().LoadNow("Flag", error));
  auto sprite = std::dynamic_pointer_cast<Sprite>(Store().LoadNow("WholeFlag", error));
  // A failed load must add nothing to the byte count below.
  EXPECT_FALSE(Store().LoadNow("Broken", error));
  ASSERT_TRUE(beep && flag && sprite);
  // Four bytes to a pixel, so the 4x2 flag takes 32 bytes. The widening cast comes first, so the
  // whole product is computed as size_t.
  size_t picture = static_cast<size_t>(flag->Width()) * flag->Height() * 4;
  // Flag and WholeFlag come from the same file but with different texture settings, so each has
  // its own picture and 2 * 32 = 64 bytes are counted beside the samples.
  EXPECT_EQ(Store().LoadedBytes(), beep->Samples().size() * sizeof(float) + 2 * picture);
  // A picture made for the sprite is the sprite's; a catalogued texture it shows is counted as itself.
  auto shown = Sprite::Create(flag, Rect{0, 0, 2, 2}, Vec2{0, 0});
  EXPECT_EQ(shown->HeapBytes(), 0u);
  EXPECT_EQ(sprite->HeapBytes(), picture);
}

TEST_F(AssetStoreTest, ALoadStartedAsynchronouslyKeepsWhatASynchronousLoadMadeMeanwhile) {
  auto async = Store().Load<AudioClip>("Horn");
  std::string error;
  // No frame has run since the request, so it is still open when the synchronous load puts Horn in
  // the cache. When the request completes it must hand out that object and not replace it with its
  // own.
  auto now = Store().LoadNow("Horn", error);
  ASSERT_TRUE(now);
  WaitFor(async);
  EXPECT_EQ(async->Result(), now);
}

TEST_F(AssetStoreTest, TheStoreShutsDownWithLoadsInFlight) {
  std::vector<std::shared_ptr<AssetLoad<AudioClip>>> loads;
  for (const char* a : {"Beep", "Horn", "Broken", "Gone"}) loads.push_back(Store().Load<AudioClip>(a));
  // Destroys the engine while the worker may still be busy. The handles are held by the test and
  // outlive the store, so they must stay readable. No frame delivered anything, so even the good
  // sounds are empty.
  runtime.reset();
  for (auto& l : loads) EXPECT_FALSE(l->Result());
}

TEST_F(AssetStoreTest, LetsGoOfWhatNothingElseHoldsAndLoadsItAgainWhenAsked) {
  std::string error;
  auto beep = std::dynamic_pointer_cast<AudioClip>(Store().LoadNow("Beep", error));
  auto sprite = std::dynamic_pointer_cast<Sprite>(Store().LoadNow("WholeFlag", error));
  auto flag = std::dynamic_pointer_cast<Texture2D>(Store().LoadNow("Flag", error));
  ASSERT_TRUE(beep && sprite && flag);
  const size_t soundBytes = beep->Samples().size() * sizeof(float);
  // Watches the texture without holding it, so it can tell whether the memory was really freed.
  std::weak_ptr<Texture2D> flagSeen = flag;
  // The sound is still held (a sound kept by key); the sprite and the texture are not.
  sprite.reset();
  flag.reset();
  // The return value counts what was let go: the sprite and the texture. Beep stays because the
  // test still holds a pointer to it.
  EXPECT_EQ(Store().ReleaseUnused(), 2u);
  EXPECT_TRUE(flagSeen.expired()) << "freed once the store let go";
  EXPECT_TRUE(Store().IsLoaded("Beep"));
  EXPECT_FALSE(Store().IsLoaded("Flag"));
  EXPECT_FALSE(Store().IsLoaded("WholeFlag"));
  // With both pictures gone, only the samples of the held sound are counted.
  EXPECT_EQ(Store().LoadedBytes(), soundBytes);
  EXPECT_EQ(Store().ReleaseUnused(), 0u) << "what is held stays, however often asked";
  EXPECT_TRUE(Store().IsLoaded("Beep"));

  // Asked for again, by address: loaded afresh, and shared again.
  auto again = Store().Load<Texture2D>("Flag");
  WaitFor(again);
  ASSERT_TRUE(again->Result());
  EXPECT_EQ(again->Result()->Width(), 4);
  // The synchronous call finds the reloaded texture, so the new object has taken the old one's
  // place in the cache.
  EXPECT_EQ(std::dynamic_pointer_cast<Texture2D>(Store().LoadNow("Flag", error)), again->Result());
}
