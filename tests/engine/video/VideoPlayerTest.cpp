// The video player: preparing, playing frames into a render texture at the clip's rate, looping,
// stopping, web sources, and the error callback for sources that cannot be played.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/render/RenderTexture.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/ClipWriter.h"
#include "tests/support/EngineFixture.h"
#include "tools/feedserver/FeedServer.h"

using namespace engine;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::FrameOfGrey;
using testing_support::GreyOfFrame;

namespace {

// Gives each test a real clip of twelve grey frames at 10 frames a second, a player on an object
// named "Screen", and counters fed by the player's callbacks. Tests drive playback with Step or
// StepUntil and compare the player's frame number with the one read back from the target's grey.
class VideoPlayerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id and the test name keep runs side by side from sharing or deleting each
    // other's files.
    folder = fs::temp_directory_path() / ("dd-video-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    clip = (folder / "clip.mp4").string();
    std::string error;
    // The default options set the numbers the tests count on: 64x48, and 12 frames at 10 a second,
    // so 1.2 s.
    ASSERT_TRUE(testing_support::WriteClip(clip, {}, &error)) << error;
    player = &SceneObject::Create("Screen").AddComponent<VideoPlayer>();
    player->prepareCompleted.Add([this](VideoPlayer&) { ++prepared; });
    player->errorReceived.Add([this](VideoPlayer&, const std::string& e) { errors.push_back(e); });
    player->loopPointReached.Add([this](VideoPlayer&) { ++loopPoints; });
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(folder);
  }

  // Steps frames until the condition holds, giving the decoder real time in between.
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    // The limit is wall-clock time, not engine time, because decoding takes real time however many
    // frames are stepped.
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) Step();
    // Asked once more, so a condition met by the very last step still counts after the limit has
    // passed.
    return done();
  }
  void Step() {
    // Engine frames take hardly any real time when headless; without this sleep the decoder could
    // fall behind and hold the clock, which would upset the step counts.
    std::this_thread::sleep_for(2ms);
    Frames(1);
  }
  // The frame number the target's centre pixel shows.
  int ShownFrame(const RenderTexture& t) {
    // Row Height/2, column Width/2: in a 32x24 target that is 12 * 32 + 16 = pixel 400. The frames
    // are grey, so one channel is enough.
    Color32 c = t.Pixels()[static_cast<size_t>(t.Height() / 2) * t.Width() + t.Width() / 2];
    return FrameOfGrey(c.g);
  }

  fs::path folder;
  std::string clip;
  VideoPlayer* player = nullptr;
  // Counts over the whole test, so preparing again after a Stop brings it to 2.
  int prepared = 0;
  int loopPoints = 0;
  std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, PrepareReadsTheClipOffTheMainThread) {
  player->url = clip;
  player->Prepare();
  EXPECT_FALSE(player->IsPrepared());  // never within the call
  ASSERT_TRUE(StepUntil([&] { return player->IsPrepared(); })) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(player->Width(), 64);
  EXPECT_EQ(player->Height(), 48);
  EXPECT_DOUBLE_EQ(player->FrameRate(), 10.0);
  // 12 frames / 10 per second = 1.2 s; the tolerance lets the container's length be off by one
  // frame of 0.1 s.
  EXPECT_NEAR(player->Length(), 1.2, 0.11);
  EXPECT_FALSE(player->IsPlaying());
  // -1 stands for no picture shown: preparing alone does not put up the first frame.
  EXPECT_EQ(player->Frame(), -1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPlayerTest, PlaysEveryFrameIntoTheTargetAtTheClipsRate) {
  // A target smaller than the clip: frames are scaled to it.
  auto target = std::make_shared<RenderTexture>(32, 24);
  player->url = clip;
  player->targetTexture = target;
  player->Prepare();
  ASSERT_TRUE(StepUntil([&] { return player->IsPrepared(); }));
  player->Play();
  // Headless frames are 1/60 s apart and the clip runs at 10 frames a second: six frames each.
  std::vector<int> shown, expected;
  // 12 pictures of 6 steps each make 72: step 0 shows frame 0, step 6 frame 1 and step 71 frame
  // 11.
  for (int s = 0; s < 72; ++s) {
    Step();
    shown.push_back(static_cast<int>(player->Frame()));
    expected.push_back(s / 6);
    ASSERT_EQ(ShownFrame(*target), player->Frame()) << "step " << s;
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(player->FramesShown(), 12);
  // The time is that of the picture shown, 11 / 10 = 1.1 s, although 71 steps of 1/60 s have
  // brought the clock to about 1.18 s.
  EXPECT_NEAR(player->Time(), 1.1, 1e-3);
  // The last picture is shown for its full time, then the clip ends.
  Step();
  // This step brings the clock to 72 / 60 = 1.2 s, the clip's end. The loop point is reported
  // without looping too, but just once, and the last picture stays in the target.
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(loopPoints, 1);
  EXPECT_EQ(ShownFrame(*target), 11);
  Step();
  EXPECT_EQ(loopPoints, 1);
}

TEST_F(VideoPlayerTest, PlayBeforePrepareStartsOnceReady) {
  auto target = std::make_shared<RenderTexture>(64, 48);
  player->url = clip;
  player->targetTexture = target;
  player->Play();
  // StepUntil returns on the very frame playback starts, so the steps counted below begin at time
  // 0.
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); }));
  EXPECT_EQ(player->Frame(), 0);  // the first picture on the frame playback starts
  EXPECT_EQ(target->Pixels()[0].a, 255);
  EXPECT_EQ(ShownFrame(*target), 0);
  // 12 steps are 0.2 s, which is exactly where frame 2 begins.
  for (int s = 0; s < 12; ++s) Step();
  EXPECT_EQ(player->Frame(), 2);
}

TEST_F(VideoPlayerTest, LoopingStartsOverAndReportsEachLoop) {
  auto target = std::make_shared<RenderTexture>(64, 48);
  player->url = clip;
  player->isLooping = true;
  player->targetTexture = target;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); }));
  std::vector<int> shown;
  // 150 steps are 2.5 s, more than two rounds of 72 steps, which leaves slack for a clock that was
  // held.
  for (int s = 1; s <= 150; ++s) {
    Step();
    shown.push_back(static_cast<int>(player->Frame()));
  }
  // At 1.2 s (step 72) the clip starts over at its first frame. A decoder that falls behind on a busy
  // machine holds the clock, so the loop can come later, but never earlier and never elsewhere.
  size_t wrap = 1;
  while (wrap < shown.size() && shown[wrap] >= shown[wrap - 1]) ++wrap;
  ASSERT_LT(wrap, shown.size());
  // shown[0] is taken after step 1, so the loop at step 72 is index 71 at the earliest.
  EXPECT_GE(wrap, 71u);
  EXPECT_EQ(shown[wrap - 1], 11);
  EXPECT_EQ(shown[wrap], 0);
  // A second loop fits in at step 144 when the decoder keeps up, so the count may be 1 or 2.
  EXPECT_GE(loopPoints, 1);
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndStopStartsOver) {
  auto target = std::make_shared<RenderTexture>(64, 48);
  player->url = clip;
  player->targetTexture = target;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); }));
  // 18 steps are 0.3 s, the start of frame 3.
  for (int s = 0; s < 18; ++s) Step();
  EXPECT_EQ(player->Frame(), 3);
  player->Pause();
  // Half a second, in which a running clock would have moved on five pictures.
  for (int s = 0; s < 30; ++s) Step();
  EXPECT_EQ(player->Frame(), 3);
  player->Play();  // the frame playback resumes on shows the held picture; time runs from the next
  // One step for the held picture and six of 1/60 s take the time from 0.3 s to 0.4 s, the start
  // of frame 4.
  for (int s = 0; s < 7; ++s) Step();
  EXPECT_EQ(player->Frame(), 4);

  // Unlike Pause, Stop gives up the prepared video at once, so the next Play prepares again and
  // begins at frame 0.
  player->Stop();
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_EQ(player->Frame(), -1);
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); }));
  EXPECT_EQ(player->Frame(), 0);
  EXPECT_EQ(prepared, 2);
}

TEST_F(VideoPlayerTest, DisablingReleasesTheVideo) {
  player->url = clip;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); }));
  player->SetEnabled(false);
  EXPECT_FALSE(player->IsPrepared());
  EXPECT_FALSE(player->IsPlaying());
  // A few more frames show that nothing still under way brings a picture back after disabling.
  Frames(3);
  EXPECT_EQ(player->Frame(), -1);
}

TEST_F(VideoPlayerTest, ClipsInOtherFormatsPlay) {
  std::string mjpeg = (folder / "clip.avi").string();
  std::string error;
  ASSERT_TRUE(
      testing_support::WriteClip(mjpeg, {.width = 32, .height = 32, .fps = 20, .frames = 5, .codec = "mjpeg"}, &error))
      << error;
  auto target = std::make_shared<RenderTexture>(32, 32);
  player->url = "file://" + mjpeg;
  player->targetTexture = target;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); })) << (errors.empty() ? "" : errors[0]);
  EXPECT_DOUBLE_EQ(player->FrameRate(), 20.0);
  // At 20 frames a second a picture lasts three steps, so nine steps lead to frame 3 of the five.
  for (int s = 0; s < 9; ++s) Step();
  EXPECT_EQ(player->Frame(), 3);
  EXPECT_EQ(ShownFrame(*target), 3);
}

TEST_F(VideoPlayerTest, SourcesThatCannotPlayReportThroughTheErrorCallback) {
  // Each of these streams is a temporary, closed at the end of its statement, so the file is
  // complete before the player opens it.
  std::ofstream(folder / "garbage.mp4", std::ios::binary) << std::string(4096, '\x5a');
  std::ofstream(folder / "empty.mp4", std::ios::binary);
  std::ofstream(folder / "page.mp4") << "<html><body>not a video</body></html>";
  struct Case {
    std::string url;
    const char* fragment;
  };
  // The last two name FFmpeg protocols, one reading standard input and one joining inputs. They
  // must fail like a file that cannot be opened, even though the joined clip itself exists.
  Case cases[] = {
      {(folder / "missing.mp4").string(), "Cannot open"},
      {(folder / "garbage.mp4").string(), "Cannot open"},
      {(folder / "empty.mp4").string(), "Cannot open"},
      {(folder / "page.mp4").string(), ""},
      {folder.string(), ""},
      {"", "No video source set"},
      {"pipe:0", "Cannot open"},
      {"concat:" + clip + "|" + clip, "Cannot open"},
  };
  // One player takes all the cases in turn, so a failed source must also leave it ready for the
  // next url.
  for (auto& c : cases) {
    SCOPED_TRACE(c.url);
    errors.clear();
    log.Clear();
    player->url = c.url;
    player->Play();
    EXPECT_TRUE(errors.empty());  // reported in a later frame, not within the call
    ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
    EXPECT_TRUE(log.Contains("VideoPlayer Screen: " + errors[0]));
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    // Further frames must not report the same failure again.
    Frames(2);
    EXPECT_EQ(errors.size(), 1u);
  }
  EXPECT_EQ(prepared, 0);
}

TEST_F(VideoPlayerTest, WebSourcesPlayAndASilentServerTimesOut) {
  tools::FeedServer server;
  server.ServeFolder("/videos/", folder);
  server.Route("/silent.mp4", [&](auto&, httplib::Response& r) {
    // Far longer than the 0.3 s open timeout set below, so the player has to give up by itself.
    server.Stall(5s);
    r.set_content("", "video/mp4");
  });
  auto target = std::make_shared<RenderTexture>(64, 48);
  player->url = server.Url("/videos/clip.mp4");  // moov atom at the end: read with range requests
  player->targetTexture = target;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); })) << (errors.empty() ? "" : errors[0]);
  for (int s = 0; s < 12; ++s) Step();
  EXPECT_EQ(player->Frame(), 2);
  EXPECT_EQ(ShownFrame(*target), 2);

  struct Case {
    std::string path;
    const char* fragment;
  };
  Case cases[] = {{"/silent.mp4", "Cannot open"}, {"/videos/none.mp4", "Cannot open"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    errors.clear();
    player->Stop();
    player->url = server.Url(c.path);
    player->openTimeoutSeconds = 0.3f;
    auto start = std::chrono::steady_clock::now();
    player->Prepare();
    ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
    // The bound lies between the 0.3 s timeout and the server's 5 s stall: passing it means the
    // open ended without waiting for the answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_NE(errors[0].find(c.fragment), std::string::npos) << errors[0];
  }
}

TEST_F(VideoPlayerTest, ShutdownDuringASilentOpenDoesNotWait) {
  tools::FeedServer server;
  server.Route("/silent.mp4", [&](auto&, httplib::Response& r) {
    server.Stall(5s);
    r.set_content("", "video/mp4");
  });
  player->url = server.Url("/silent.mp4");
  player->Prepare();
  Frames(2);
  auto start = std::chrono::steady_clock::now();
  // Destroys the engine while the open may still be waiting on the server; joining that wait would
  // take most of the 5 s and break the bound.
  runtime.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
}

}  // namespace

namespace {

TEST_F(VideoPlayerTest, AVideoFetchedBeforehandPlaysFromMemory) {
  std::ifstream in(clip, std::ios::binary);
  // The whole file is handed over as shared, read-only bytes, which the player uses in place of
  // fetching the url.
  player->data =
      std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  player->url = "https://promo.example.com/clip.mp4";  // names it only: nothing is asked of the web
  auto target = std::make_shared<RenderTexture>(64, 48);
  player->targetTexture = target;
  player->Play();
  ASSERT_TRUE(StepUntil([&] { return player->Frame() >= 2; })) << (errors.empty() ? "" : errors[0]);
  EXPECT_EQ(ShownFrame(*target), player->Frame());
  EXPECT_EQ(player->Width(), 64);
}

TEST_F(VideoPlayerTest, APipeIsRefusedAndStoppingNeverWaitsOnTheDecoder) {
  std::string fifo = (folder / "video.fifo").string();
  // Opening a pipe for reading blocks until someone opens it for writing, and nobody does so until
  // the helper thread wakes.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader stuck in opening the pipe is set free after a while, so a player that waits for it
  // fails this test instead of hanging it.
  std::thread unblock([fifo] {
    // Well above the 500 ms allowed for Stop, so a Stop that waits for the blocked reader is
    // measured as too slow.
    std::this_thread::sleep_for(2s);
    for (int i = 0; i < 100; ++i) {
      // Opened without blocking, this fails at once when no reader is there, so the helper itself
      // cannot hang. It tries for about a second to catch a late reader.
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(10ms);
    }
  });
  player->url = fifo;
  player->Prepare();
  Frames(3);
  auto start = std::chrono::steady_clock::now();
  player->Stop();
  auto took = std::chrono::steady_clock::now() - start;
  // Joined before any check that can leave the test, since destroying a thread that is still
  // joinable ends the program. The time was taken before, so this wait is not counted.
  unblock.join();
  EXPECT_LT(took, 500ms);
  player->url = fifo;
  player->Prepare();
  // The helper is gone by now, so nothing would free a blocked open: the error has to come from
  // refusing the pipe.
  ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
  EXPECT_NE(errors[0].find("not a plain file"), std::string::npos) << errors[0];
}

}  // namespace
