// Input scripts: the line format, its errors, and when the input reaches the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/InputScript.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Kind = InputScript::Action::Kind;

TEST(InputScriptParseTest, GoodLines) {
  // A step is timed either by frame or by seconds; the unused one is expected to be 0. The file
  // comes last with a default, so that only the screenshot row has to give it.
  struct Case {
    const char* line;
    bool atFrame;
    int64_t frame;
    double seconds;
    Kind kind;
    Vec2 position;
    const char* object;
    Key key;
    const char* file = "";
  };
  // An object or file name runs to the end of the line or to a comment, inner spaces kept and
  // outer ones trimmed: "@Pedal # gas" gives "Pedal". Key names ignore case, and a carriage return
  // at the end is dropped. "key down" with nothing after it names the arrow, while "key down
  // Right" presses a key. Positions are kept as written; they are not turned over to a bottom-left
  // origin until playback.
  const Case cases[] = {
      {"at 1.5s tap 640 360", false, 0, 1.5, Kind::Tap, {640, 360}, "", Key::Unknown},
      {"at 0s press 0.5 -3", false, 0, 0, Kind::Press, {0.5f, -3}, "", Key::Unknown},
      {"  at frame 90   move 1 2  # trailing comment", true, 90, 0, Kind::Move, {1, 2}, "", Key::Unknown},
      {"at 2s release @Play Button", false, 0, 2, Kind::Release, {}, "Play Button", Key::Unknown},
      {"at frame 1 tap @Pedal # gas", true, 1, 0, Kind::Tap, {}, "Pedal", Key::Unknown},
      {"at 3s key down Right", false, 0, 3, Kind::KeyDown, {}, "", Key::Right},
      {"at 3s key up escape", false, 0, 3, Kind::KeyUp, {}, "", Key::Escape},
      {"at 4s key Space", false, 0, 4, Kind::KeyTap, {}, "", Key::Space},
      {"at 4s key R\r", false, 0, 4, Kind::KeyTap, {}, "", Key::R},
      {"at 4s key down", false, 0, 4, Kind::KeyTap, {}, "", Key::Down},  // the Down arrow
      {"at 4s key up  # arrow", false, 0, 4, Kind::KeyTap, {}, "", Key::Up},
      {"at 10s quit", false, 0, 10, Kind::Quit, {}, "", Key::Unknown},
      {"at 5s expect shown @Back Button", false, 0, 5, Kind::ExpectShown, {}, "Back Button", Key::Unknown},
      {"at frame 9 expect hidden @Gate", true, 9, 0, Kind::ExpectHidden, {}, "Gate", Key::Unknown},
      {"at 2s wait shown @Car Strip", false, 0, 2, Kind::WaitShown, {}, "Car Strip", Key::Unknown},
      {"at frame 3 wait hidden @Loading", true, 3, 0, Kind::WaitHidden, {}, "Loading", Key::Unknown},
      {"at 6s screenshot shots/car selection.png # cars", false, 0, 6, Kind::Screenshot, {}, "", Key::Unknown,
       "shots/car selection.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto script = InputScript::Parse(c.line, &error);
    // Stops the test here on failure, because the lines below dereference the script.
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Steps().size(), 1u);
    const InputScript::Step& s = script->Steps()[0];
    EXPECT_EQ(s.line, 1);
    EXPECT_EQ(s.atFrame, c.atFrame);
    EXPECT_EQ(s.frame, c.frame);
    EXPECT_DOUBLE_EQ(s.seconds, c.seconds);
    EXPECT_EQ(s.action.kind, c.kind);
    EXPECT_EQ(s.action.position, c.position);
    EXPECT_EQ(s.action.objectName, c.object);
    EXPECT_EQ(s.action.key, c.key);
    EXPECT_EQ(s.action.file, c.file);
  }
}

TEST(InputScriptParseTest, CommentsAndBlankLinesCountTowardsLineNumbers) {
  std::string error;
  auto script = InputScript::Parse("# start\n\nat 1s tap 1 1\n   \n# more\nat frame 3 quit\n", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Steps().size(), 2u);
  EXPECT_EQ(script->Steps()[0].line, 3);
  EXPECT_EQ(script->Steps()[1].line, 6);
  EXPECT_TRUE(InputScript::Parse("", &error));
}

TEST(InputScriptParseTest, MalformedLinesNameTheirLine) {
  struct Case {
    // A std::string rather than a C string, because one of the texts contains a zero byte and
    // needs its length, 11, given.
    std::string text;
    const char* error;
  };
  // A time needs its s and must not be negative; a frame must be a whole number from 1 up. In the
  // byte order mark row the literal is split in two because the a of "at" is a hex digit and would
  // be read as part of the escape before it.
  const Case cases[] = {
      {"tap 1 2", "line 1: expected 'at <seconds>s' or 'at frame <N>'"},
      {"at 1 tap 1 2", "line 1: bad time '1'"},
      {"at -1s tap 1 2", "line 1: bad time '-1s'"},
      {"at 1.5x tap 1 2", "line 1: bad time '1.5x'"},
      {"at s tap 1 2", "line 1: bad time 's'"},
      {"at frame 0 quit", "line 1: bad frame '0'"},
      {"at frame 2.5 quit", "line 1: bad frame '2.5'"},
      {"at frame quit", "line 1: bad frame 'quit'"},
      {"at 1s", "line 1: missing action"},
      {"at 1s jump", "line 1: unknown action 'jump'"},
      {"at 1s tap 10", "line 1: tap needs X Y or @ObjectName"},
      {"at 1s press ten 20", "line 1: press needs X Y"},
      {"at 1s move 1 nan", "line 1: move needs X Y"},
      {"at 1s release @", "line 1: release @ needs an object name"},
      {"at 1s tap 1 2 3", "line 1: unexpected '3'"},
      {"at 1s key", "line 1: key needs a key name"},
      {"at 1s key Hyper", "line 1: unknown key 'Hyper'"},
      {"at 1s key down Left Right", "line 1: unexpected 'Right'"},
      {"at 1s quit now", "line 1: unexpected 'now'"},
      {"at 1s screenshot", "line 1: screenshot needs a file name"},
      {"at 1s expect @Gate", "line 1: expect needs 'shown @Name' or 'hidden @Name'"},
      {"at 1s expect visible @Gate", "line 1: expect needs 'shown @Name' or 'hidden @Name'"},
      {"at 1s expect shown 10 20", "line 1: expect shown needs @ObjectName"},
      {"at 1s expect hidden @", "line 1: expect @ needs an object name"},
      {"at 1s wait @Gate", "line 1: wait needs 'shown @Name' or 'hidden @Name'"},
      {"at 1s wait hidden 3 4", "line 1: wait hidden needs @ObjectName"},
      {"# fine\nat 1s tap 1 1\nat 2s tap 1", "line 3: tap needs X Y"},
      // Bytes that a terminal would act on are shown, not echoed.
      {std::string("at 1s ju\0mp", 11), "line 1: unknown action 'ju\\x00mp'"},
      {"at 1s key \x1b[2J", "line 1: unknown key '\\x1b[2J'"},
      {"\xEF\xBB\xBF" "at 1s jump", "line 1: unknown action 'jump'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, &error));
    // Matches the start of the message only, so "press needs X Y" also accepts a longer ending.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  // A huge token is quoted only in part, with the message's length.
  std::string error;
  EXPECT_FALSE(InputScript::Parse("at 1s " + std::string(10 * 1024 * 1024, 'w'), &error));
  EXPECT_EQ(error.rfind("line 1: unknown action 'wwww", 0), 0u);
  EXPECT_LT(error.size(), 300u) << error.size();
  EXPECT_NE(error.find("... (10485777 bytes)"), std::string::npos) << error.substr(error.size() - 40);
}

TEST(InputScriptParseTest, AByteOrderMarkIsSkipped) {
  std::string error;
  auto script = InputScript::Parse("\xEF\xBB\xBF# saved by an editor\nat 1s quit\n", &error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Steps().size(), 1u);
  // The mark takes up no line of its own, and the comment right behind it is still recognised as
  // one.
  EXPECT_EQ(script->Steps()[0].line, 2);
}

TEST(InputScriptParseTest, MissingFileIsAnError) {
  std::string error;
  EXPECT_FALSE(InputScript::Load(std::string(DD_FIXTURES) + "/absent.txt", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

namespace {

std::vector<std::string> gSeen;

// Writes down the input the game sees in each frame's every-frame hook.
struct InputWatcher : Behaviour {
  // The frame number is the one being run, so an entry shows exactly when a step took effect.
  void OnFrame() override {
    std::string f = "f" + std::to_string(Time::frameCount()) + " ";
    Vec2 p = Input::mousePosition();
    std::string at = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    if (Input::GetMouseButtonDown(0)) gSeen.push_back(f + "down " + at);
    if (Input::GetMouseButtonUp(0)) gSeen.push_back(f + "up " + at);
    // A plain move is written only when the whole-pixel position changed and no press or release
    // entry already tells it.
    if (at != _lastAt && !Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0)) gSeen.push_back(f + "at " + at);
    _lastAt = at;
    // Other keys leave no trace in the list, so scripts that check it must use one of these two.
    for (Key k : {Key::Space, Key::Right}) {
      if (Input::GetKeyDown(k)) gSeen.push_back(f + "keydown " + std::to_string(static_cast<int>(k)));
      if (Input::GetKeyUp(k)) gSeen.push_back(f + "keyup " + std::to_string(static_cast<int>(k)));
    }
  }
  // Matches the pointer's starting place, so a pointer that has not moved writes nothing.
  std::string _lastAt = "0,0";
};

class InputScriptPlaybackTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gSeen.clear();
    auto proto = SceneObject::CreatePrototype("Watcher");
    proto->AddComponent<InputWatcher>();
    SceneObject& watcher = runtime->Adopt(std::move(proto), &runtime->ActiveScene());
    // The inner call runs first and hangs Eye under the watcher, then Pupil goes under Eye. This
    // gives the path Watcher/Eye/Pupil that the expectations look up.
    SceneObject::Create("Pupil", &SceneObject::Create("Eye", &watcher));
  }
  // Steps like the app does until the script quits, at most a number of frames.
  int64_t Play(InputScript& script, int maxFrames) {
    // A quit step is raised in BeforeFrame, but its frame is still run before the loop looks
    // again. The returned count is therefore the frame of the quit, and a later call carries on
    // from there.
    for (int i = 0; i < maxFrames && !runtime->QuitRequested(); ++i) {
      script.BeforeFrame();
      runtime->Step();
    }
    return Time::frameCount();
  }
};

// Writes a key as the watcher does, so that expected entries follow the enum's values.
std::string Key_(Key k) { return std::to_string(static_cast<int>(k)); }

}  // namespace

TEST_F(InputScriptPlaybackTest, StepsReachTheGameInTheirFrame) {
  std::string error;
  // Frame n begins at (n - 1)/60 s, so 0.1 s falls on frame 7, 0.5 s on frame 31 and 1 s on frame
  // 61. A tap lasts one frame: it goes down when due and up in the next.
  auto script = InputScript::Parse(
      "at frame 3 press 100 50\n"
      "at frame 5 move 120 60\n"
      "at frame 6 release 120 60\n"
      "at 0.1s tap 10 20\n"  // frame 7 begins at 6/60 s
      "at 0.5s key down Right\n"
      "at frame 40 key up Right\n"
      "at frame 45 tap @Pedal\n"
      "at frame 46 tap @Missing\n"
      "at frame 47 tap @Far\n"
      "at 1s key Space\n"  // frame 61, rounding of the summed frame times notwithstanding
      "at frame 70 quit\n",
      &error);
  ASSERT_TRUE(script) << error;
  // What the locator returns is used as it is, unlike positions in the script: Pedal is pressed at
  // 5,6 and only the log turns it into 360 - 6 = 354 from the top.
  script->SetObjectLocator([](const std::string& name) -> std::optional<Vec2> {
    if (name == "Pedal") return Vec2{5, 6};  // already bottom-left screen pixels
    if (name == "Far") return Vec2{5000, 6};
    return std::nullopt;
  });
  // The two taps that cannot be placed do not hold the script up, so it reaches its quit at frame
  // 70, far below the bound of 200.
  EXPECT_EQ(Play(*script, 200), 70);
  EXPECT_TRUE(script->Finished());
  // Script positions come out turned over: y 50 from the top is 360 - 50 = 310. The jump to 10,340
  // has no "at" entry, since the press already carries the position. Missing and Far leave nothing
  // here, only their log lines.
  const std::vector<std::string> expected = {
      "f3 down 100,310",
      "f5 at 120,300",
      "f6 up 120,300",
      "f7 down 10,340",
      "f8 up 10,340",
      "f31 keydown " + Key_(Key::Right),
      "f40 keyup " + Key_(Key::Right),
      "f45 down 5,6",
      "f46 up 5,6",
      "f61 keydown " + Key_(Key::Space),
      "f62 keyup " + Key_(Key::Space),
  };
  EXPECT_EQ(gSeen, expected);
  EXPECT_TRUE(log.Contains("Input script line 8: no screen position for @Missing; skipped"));
  EXPECT_TRUE(log.Contains("Input script line 7: @Pedal is at 5,354"));
  EXPECT_TRUE(log.Contains("Input script line 9: @Far is off the screen; skipped"));
}

TEST_F(InputScriptPlaybackTest, StepsDueTogetherFireInFileOrderAndLateStepsCatchUp) {
  std::string error;
  // The release is written first, so the press of the same frame wins; the step at frame 2 was
  // missed (the script started late) and fires at once.
  auto script = InputScript::Parse("at frame 12 release 1 1\nat frame 12 press 2 2\nat frame 2 key Space\n", &error);
  ASSERT_TRUE(script) << error;
  // Runs frames 1 to 9 without the script, so its first BeforeFrame belongs to frame 10, where the
  // overdue key fires.
  Frames(9);
  Play(*script, 5);
  // Although written last, the key step comes first because it is due first. The release at frame
  // 12 leaves no entry, as nothing was held; y is 360 - 2 = 358.
  EXPECT_EQ(gSeen, (std::vector<std::string>{"f10 keydown " + Key_(Key::Space), "f11 keyup " + Key_(Key::Space),
                                             "f12 down 2,358"}));
  // Still held two frames later: had the press gone ahead of the release, the button would be up
  // by now.
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputScriptPlaybackTest, ExpectationsCheckTheFrameBeforeAndCountFailures) {
  std::string error;
  std::vector<std::string> shots;
  // The watcher is active until frame 5 deactivates it; checks see the state the last frame left.
  auto script = InputScript::Parse(
      "at frame 2 expect shown @Watcher\n"
      "at frame 2 expect hidden @Watcher\n"
      "at frame 2 expect shown @Watcher/Eye/Pupil\n"
      "at frame 2 expect hidden @Watcher/Ear\n"
      "at frame 7 expect hidden @Watcher\n"
      "at frame 7 expect hidden @Watcher/Eye\n"
      "at frame 7 expect shown @Nobody\n"
      "at frame 7 screenshot after.png\n"
      "at frame 8 quit\n",
      &error);
  ASSERT_TRUE(script) << error;
  // The taker is called before the frame is stepped, while the count still shows the previous one;
  // adding 1 gives the frame in which the step is due.
  script->SetScreenshotTaker(
      [&](const std::string& file) { shots.push_back(file + " f" + std::to_string(Time::frameCount() + 1)); });
  Play(*script, 4);
  // Done between frames 4 and 5, so the checks at frame 7 find it settled. Eye is not switched off
  // itself but counts as hidden because its parent is.
  runtime->FindByName("Watcher")->SetActive(false);
  Play(*script, 10);
  EXPECT_EQ(script->FailedExpectations(), 2);
  EXPECT_TRUE(log.Contains("Input script line 1: @Watcher is shown as expected"));
  EXPECT_TRUE(log.Contains("Input script line 2: FAILED: expected @Watcher hidden, but it is shown"));
  EXPECT_TRUE(log.Contains("Input script line 3: @Watcher/Eye/Pupil is shown as expected"));
  EXPECT_TRUE(log.Contains("Input script line 4: @Watcher/Ear is hidden as expected"));
  EXPECT_TRUE(log.Contains("Input script line 5: @Watcher is hidden as expected"));
  EXPECT_TRUE(log.Contains("Input script line 6: @Watcher/Eye is hidden as expected"));
  EXPECT_TRUE(log.Contains("Input script line 7: FAILED: expected @Nobody shown, but it is hidden"));
  EXPECT_EQ(shots, std::vector<std::string>{"after.png f7"});
}

TEST_F(InputScriptPlaybackTest, AWaitHoldsTheLaterStepsBackAndMovesThemByItsLength) {
  std::string error;
  // The first wait is due at frame 2 and met at frame 10, which moves what follows by 8: the key
  // from 3 to 11, the second wait from 4 to 12, the quit from 5 to 13. The second wait is met at
  // once and adds nothing.
  auto script = InputScript::Parse(
      "at frame 2 wait shown @Late\n"
      "at frame 3 key Space\n"  // one frame after the wait was due, so one frame after it is met
      "at frame 4 wait hidden @Nobody\n"
      "at frame 5 quit\n",
      &error);
  ASSERT_TRUE(script) << error;
  Play(*script, 9);
  // Frame 3 is long past, yet the key has not fired, because the wait ahead of it is still open.
  EXPECT_TRUE(gSeen.empty());
  SceneObject::Create("Late");  // in place for frame 10
  EXPECT_EQ(Play(*script, 100), 13);
  EXPECT_EQ(gSeen, (std::vector<std::string>{"f11 keydown " + Key_(Key::Space), "f12 keyup " + Key_(Key::Space)}));
  EXPECT_EQ(script->FailedExpectations(), 0);
  EXPECT_TRUE(log.Contains("Input script line 1: @Late is shown after "));
  EXPECT_TRUE(log.Contains("Input script line 3: @Nobody is hidden after 0 s"));
}

// After a wait has moved the later steps, a step at the last frame there is must still be due only
// then: moving it on would overflow and make it fire at once.
TEST_F(InputScriptPlaybackTest, AStepAtTheLastFrameAfterAWaitNeverFires) {
  std::string error;
  // The number is the largest a signed 64-bit frame can hold. The wait is due at frame 2 and met
  // at frame 6, so moving the key on by 4 would not fit.
  auto script = InputScript::Parse(
      "at frame 2 wait shown @Late\n"
      "at frame 9223372036854775807 key Space\n",
      &error);
  ASSERT_TRUE(script) << error;
  Play(*script, 5);
  SceneObject::Create("Late");
  Play(*script, 20);
  EXPECT_TRUE(gSeen.empty());
  // The key step is still pending, so it was neither fired nor dropped.
  EXPECT_FALSE(script->Finished());
}

TEST_F(InputScriptPlaybackTest, AWaitThatIsNeverMetFailsAtItsLimitAndTheScriptGoesOn) {
  std::string error;
  auto script = InputScript::Parse("at 0s wait shown @Never\nat 0s quit\n", &error);
  ASSERT_TRUE(script) << error;
  // Real time keeping pace with the game's.
  script->SetRealClock([] { return Time::unscaledTime(); });
  int64_t frames = Play(*script, 3000);
  // 30 s are 1800 frames, and frame 1 begins at 0 s, which makes 1801. One frame either way is
  // allowed for rounding in the summed frame times.
  EXPECT_NEAR(static_cast<double>(frames), InputScript::WAIT_LIMIT_SECONDS * 60 + 1, 1);
  EXPECT_EQ(script->FailedExpectations(), 1);
  EXPECT_TRUE(log.Contains("Input script line 1: FAILED: @Never was not shown within 30 s"));
}

// Headless frames on a busy machine can pass 30 s of game time in one real second, long before a
// download in the background is done; the wait holds until real time has passed the limit too.
TEST_F(InputScriptPlaybackTest, AWaitOutlastsFastHeadlessFramesUntilRealTimeHasPassedItsLimitToo) {
  std::string error;
  auto script = InputScript::Parse("at 0s wait shown @Never\nat 0s quit\n", &error);
  ASSERT_TRUE(script) << error;
  // The start is not zero, so the wait has to measure from its own beginning rather than compare
  // the clock's bare value with the limit.
  double real = 100;
  script->SetRealClock([&real] { return real; });
  Play(*script, 3000);  // 50 s of game time, none of real time
  // Game time is 20 s over the limit by now, but the real clock has stood still, so the wait must
  // neither fail nor let the quit through.
  EXPECT_FALSE(runtime->QuitRequested());
  EXPECT_EQ(script->FailedExpectations(), 0);
  // The clock reads this variable by reference, so the script sees the jump at its next
  // BeforeFrame.
  real += InputScript::WAIT_LIMIT_SECONDS;
  // Two frames are enough for the wait to fail and for the quit behind it to fire.
  Play(*script, 2);
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_EQ(script->FailedExpectations(), 1);
  EXPECT_TRUE(log.Contains("Input script line 1: FAILED: @Never was not shown within 30 s"));
}
