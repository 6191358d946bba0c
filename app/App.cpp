/*
 * Turns a command line into one complete run of the game and an exit status. ParseCommandLine
 * fills _options; Run then applies them in a fixed order: log file, content folder, project
 * settings, platform, runtime, plugin, first scene. After that StartLoop prepares the automatic
 * players, Frame is called until it returns false, and EndLoop judges the run while the runtime
 * still exists. Finish comes last, since it destroys the runtime that Frame and EndLoop use. The
 * loop's parts share _loop, and a signal reaches them only through quitSignal.
 */
#include "app/App.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include "app/AutoplayTable.h"
#include "engine/assets/AssetStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/java/JavaVm.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/AutoPlayer.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Monkey.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProcessInfo.h"
#include "engine/render/RenderSystem.h"
#include "engine/platform/StuckWatch.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/ScreenLocation.h"
#include "game/painting/SaveAndShow.h"
#include "game/plugin/VorliPluginConfig.h"

namespace fs = std::filesystem;

namespace {

// The statuses have an order of precedence. EndLoop lets a stuck autoplay (5) replace a failed
// expectation (3), and Finish reports a failed screenshot (4) only when the status is still 0.
constexpr int EXIT_BAD_START = 1;
constexpr int EXIT_EXPECTATION_FAILED = 3;
constexpr int EXIT_SCREENSHOT_FAILED = 4;

// Set by SIGTERM, SIGINT or SIGHUP; the frame loop ends at the next frame and the run quits cleanly.
volatile std::sig_atomic_t quitSignal = 0;

// Only stores the number: an assignment to a volatile sig_atomic_t is among the few things a
// signal handler may do. Logging and shutting down wait for Frame, which looks at the number
// between two frames.
void OnQuitSignal(int signal) { quitSignal = signal; }

// After the platform has started: SDL installs handlers of its own for some of these.
void CatchQuitSignals() {
  // The braces zero the flags, so the handler stays installed after its first call: a second
  // signal during the shutdown just overwrites quitSignal and does not end the process halfway
  // through saving.
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}
constexpr int EXIT_STUCK = 5;
// A frame of an automatic run slower than this is reported.
constexpr double SLOW_FRAME_MS = 700;
// How often an automatic run keeps a screenshot for the report of a stuck game.
constexpr double STUCK_SCREENSHOT_SECONDS = 20;
// How often, by the clock, an automatic run logs the heap it holds (soak runs follow it for leaks).
constexpr double HEAP_LOG_SECONDS = 60;
// Headless, a worker's result (an asset read, a picture written) is handed to the game this many frames
// after it was asked for, however long the worker took, so a run repeats exactly on a busy machine.
constexpr int HEADLESS_JOB_FRAMES = 2;

// Writes to stderr rather than the log, because it must also work when the log file could not be
// opened. It returns the status so that Run can report and leave in one statement; StartFirstScene
// drops that value and returns false instead.
int Fail(const std::string& message) {
  std::fprintf(stderr, "doodle-drive: %s\n", message.c_str());
  return EXIT_BAD_START;
}

// With an error code is_directory answers false for a path it cannot examine, where the plain
// overload would throw.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// "1280x720": two whole numbers from 1 to MAX_SIDE.
bool ParseSize(std::string_view text, int& width, int& height) {
  constexpr int MAX_SIDE = 16384;
  // Splits at the first 'x': "1280x720" gives "1280" and "720". In "1280x720x2" the second part is
  // "720x2", where the number ends before the text does, so the whole size is refused.
  size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  // from_chars takes neither leading spaces nor a plus sign and reports a number too large for an
  // int, so "+5", " 5" and "99999999999" all fail. "-5" does parse and is turned away by the range
  // test.
  auto number = [](std::string_view part, int& out) {
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
    return !part.empty() && ec == std::errc() && end == part.data() + part.size() && out >= 1 && out <= MAX_SIDE;
  };
  // Parsed into locals first, so a bad height does not leave the caller with a new width beside
  // the old height.
  int w = 0, h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

// A check without its label, so the help shows our own value names.
CLI::Validator Unlabelled(const CLI::Validator& check) { return CLI::Validator(check).description(""); }

// A bare name such as "run.log" has no parent, so no folder is created for it. An error in
// creating folders is ignored here, as opening the file decides the result.
bool OpenLogFile(const std::string& path) {
  std::error_code ec;
  if (fs::path parent = fs::path(path).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
  return engine::Log::OpenFile(path);
}

// /proc/self/exe is Linux's link to the running program. Where it cannot be read the result is
// empty, and DefaultContentFolder then skips the installed folder.
std::string ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

App::App() = default;
App::~App() = default;

std::string App::DefaultContentFolder() {
  // An environment variable set to nothing counts as not set. A value is returned without a look
  // at the disk; Run tests the folder whichever way it was found.
  if (const char* env = std::getenv("DOODLE_DRIVE_CONTENT"); env && *env) return env;
  if (std::string exe = ExecutableFolder(); !exe.empty()) {
    // An executable in /usr/bin gives /usr/bin/../share/doodle-drive/content, normalised to
    // /usr/share/doodle-drive/content.
    std::string installed = (fs::path(exe) / "../share/doodle-drive/content").lexically_normal().string();
    if (IsFolder(installed)) return installed;
  }
  return DD_SOURCE_CONTENT;
}

void App::AddOptions(CLI::App& cli) {
  // The callbacks below keep this reference and run inside cli.parse, after AddOptions has
  // returned. It refers to the member and not to a local, so it is still valid then.
  Options& o = _options;
  cli.add_flag("--headless", o.headless, "Run without a window: virtual clock, software drawing");
  // Zero and negative counts are refused here, so the -1 that means "no limit" in Frame comes only
  // from leaving the option out.
  cli.add_option("--frames", o.frames, "Quit after N frames")->type_name("N")->check(Unlabelled(CLI::PositiveNumber));
  cli.add_option_function<std::string>(
         "--size",
         [&o](const std::string& text) {
           if (!ParseSize(text, o.width, o.height)) throw CLI::ValidationError("--size", "expected WxH, e.g. 1280x720");
         },
         "Window or screen size in pixels, WxH (default 1280x720)")
      ->type_name("WxH");
  cli.add_option("--data-dir", o.dataDir, "Folder for preferences and saved pictures")->type_name("DIR");
  cli.add_option("--content", o.contentDir, "Content folder (default: $DOODLE_DRIVE_CONTENT or the built-in one)")
      ->type_name("DIR")
      ->check(Unlabelled(CLI::ExistingDirectory));
  cli.add_option("--scene", o.scene, "First scene (default: the build list's first)")->type_name("NAME");
  cli.add_option("--seed", o.seed, "Seed for every random draw, so runs repeat")->type_name("N");
  cli.add_option("--log", o.logFile, "Also write the log to this file")->type_name("FILE");
  cli.add_option("--input-script", o.inputScript, "Replay timed input from this file (format: README)")
      ->type_name("FILE")
      ->check(Unlabelled(CLI::ExistingFile));
  cli.add_flag("--offline", o.offline, "Report the network as unreachable");
  cli.add_option("--notch", o.notch, "Headless: keep the top N pixels out of the safe area, as a phone's notch does")
      ->type_name("N")
      ->check(Unlabelled(CLI::NonNegativeNumber));
  cli.add_option("--screenshot", o.screenshot, "Write the last frame drawn to FILE (PNG) at exit")->type_name("FILE");
  // The expected(2) below guarantees both arguments, so args[0] and args[1] need no size test. "10
  // shots" keeps every tenth frame in shots, while "10a shots" is refused because the number does
  // not fill its argument.
  cli.add_option_function<std::vector<std::string>>(
         "--screenshot-every",
         [&o](const std::vector<std::string>& args) {
           int n = 0;
           auto [end, ec] = std::from_chars(args[0].data(), args[0].data() + args[0].size(), n);
           if (ec != std::errc() || end != args[0].data() + args[0].size() || n < 1)
             throw CLI::ValidationError("--screenshot-every", "N must be a whole number from 1");
           o.screenshotEvery = n;
           o.screenshotDir = args[1];
         },
         "Write every N-th frame into DIR as frame_<number>.png")
      ->expected(2)
      ->type_name("N DIR");
  cli.add_option_function<std::vector<std::string>>(
         "--autoplay",
         [&o](const std::vector<std::string>& args) {
           // The mode may be left out, which can arrive as no argument or as an empty one; both
           // mean "player". The stored string is never empty after this, and StartLoop takes a
           // non-empty one as the sign that autoplay is on.
           o.autoplay = args.empty() || args[0].empty() ? "player" : args[0];
           if (o.autoplay != "player" && o.autoplay != "monkey")
             throw CLI::ValidationError("--autoplay", "expected 'player' (the default) or 'monkey'");
         },
         "The game plays itself: 'player' plays the whole loop, 'monkey' taps anywhere (repeats with --seed)")
      ->expected(0, 1)
      ->type_name("[MODE]");
  cli.add_option("--stuck-after", o.stuckAfter, "Autoplay: seconds without any change that fail the run (default 180)")
      ->type_name("S")
      ->check(Unlabelled(CLI::PositiveNumber));
  cli.add_option("--feed-server", o.feedServer,
                 "Cross-promotion feed server, https://HOST[:PORT] (default: project.json's)")
      ->type_name("URL");
  cli.add_option("--trusted-certificate", o.trustedCertificate, "Also trust this PEM certificate for https")
      ->type_name("FILE")
      ->check(Unlabelled(CLI::ExistingFile));
  cli.add_option("--record-opened", o.recordOpened, "Tests: write addresses opened outside the game to FILE instead")
      ->type_name("FILE");
  cli.add_flag("--sdl-drawing", o.sdlDrawing,
               "Headless: draw through SDL's software renderer alone, not the engine's raster (same picture, slower)");
  cli.add_option("--stats", o.statsFile, "Write frame-time figures of the run to FILE (JSON) at exit")
      ->type_name("FILE");
  cli.add_flag("--check-content", o.checkContent,
               "Load every asset and built-in scene without running them, then quit");
}

// CLI11 reports --help through an exception as well. cli.exit prints the help or the error and
// gives the matching status, 0 for help, so an engaged result does not have to mean a failure.
std::optional<int> App::ParseCommandLine(int argc, char** argv) {
  CLI::App cli{"Doodle Drive: pick a car, decorate it and drive it along a course.", "doodle-drive"};
  AddOptions(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  return std::nullopt;
}

// Up to the creation of the runtime a failure returns straight away. From there on each way out
// goes through Finish, so that the runtime is shut down and the preferences are saved.
int App::Run() {
  const Options& o = _options;
  engine::ProcessInfo::ReturnLargeBlocksWhenFreed();
  if (!o.logFile.empty() && !OpenLogFile(o.logFile)) return Fail("cannot open the log file " + o.logFile);
  std::string content = o.contentDir.empty() ? DefaultContentFolder() : o.contentDir;
  if (!IsFolder(content)) return Fail("content folder not found: " + content + " (use --content DIR)");
  // Made absolute once, so that paths built from it later do not depend on the working folder.
  content = fs::absolute(content).lexically_normal().string();
  engine::ContentRoot::SetPath(content);
  // Optional: without it the built-in layers apply. A broken one would leave the game without its
  // layers, so it stops the start with the message the content check gives.
  std::string settingsError;
  // A missing file counts as read, since Load is tried only when the file exists. The result is
  // kept and not acted on at once because the content check has to run even with broken settings.
  bool settingsRead = !engine::ContentRoot::Exists(engine::ProjectSettings::FILE) ||
                      engine::ProjectSettings::Load(engine::ProjectSettings::FILE, settingsError);
  // Returns before a platform or runtime is created, so the check needs no window.
  if (o.checkContent) return engine::ContentCheck::Run(std::cout);  // reports a broken one itself
  if (!settingsRead) return Fail("FAILED project settings: " + settingsError);
  // Seeded before the platform and the runtime are built, so that draws made during their start
  // repeat too.
  if (o.seed) engine::Random::Seed(*o.seed);
  // Has to come before the first use of the data folder below: the logged path, the clearing of
  // temporaries and the opening of the preferences.
  if (!o.dataDir.empty()) engine::PersistentData::SetPath(o.dataDir);

  std::optional<engine::InputScript> script;
  if (!o.inputScript.empty()) {
    std::string error;
    // Loaded before the platform, so a script that cannot be read ends the run without a window
    // appearing. It stays local until the first scene has started and moves to _script just before
    // StartLoop looks there.
    script = engine::InputScript::Load(o.inputScript, &error);
    if (!script) return Fail(error);
  }

  engine::PlatformOptions po;
  po.width = o.width;
  po.height = o.height;
#if defined(__EMSCRIPTEN__)
  // In the page --headless keeps the canvas and takes the headless clock, for scripted runs.
  auto platform = engine::CreateWebPlatform(po, o.headless);
  if (!platform) return Fail("could not open the canvas");
#else
  auto platform = o.headless ? engine::CreateHeadlessPlatform(po) : engine::CreateDesktopPlatform(po);
  if (!platform) return Fail("could not open a window (--headless runs without one)");
#endif
  if (o.offline) platform->SetOffline(true);
  if (o.headless) engine::MainThread::SetJobFrames(HEADLESS_JOB_FRAMES);
  // The rectangle starts at the bottom, so lowering its height cuts pixels off the top: 1280x720
  // with a notch of 80 leaves 1280x640. A notch taller than the screen gives height 0, not a
  // negative one.
  if (o.notch > 0) platform->SetSafeArea({0, 0, static_cast<float>(o.width), static_cast<float>(std::max(0, o.height - o.notch))});

  engine::Log::Write("doodle-drive: content ", content, ", data ", engine::PersistentData::Path());
  CatchQuitSignals();
  engine::PersistentData::RemoveStaleTemporaries();
  game::SaveAndShow::MoveOldPicture();  // the stamp picture earlier versions kept beside the data folder
  engine::Preferences::Open();
  // The runtime takes over the platform, and the local pointer is null from here on. Settings of
  // the platform belong above this line.
  _runtime = std::make_unique<engine::Runtime>(std::move(platform));
  // Before the first scene, so that the feed server, certificate and address recorder are in place
  // when the scene's own code starts.
  SetUpPlugin(*_runtime, content);
  if (o.sdlDrawing) _runtime->System<engine::RenderSystem>().UseEngineRaster(false);
  StartScreenshots();
  if (!StartFirstScene(*_runtime)) return Finish(EXIT_BAD_START);
  _script = std::move(script);
  StartLoop();
#if defined(__EMSCRIPTEN__)
  // The browser runs the frames, one per display refresh (a headless run's as fast as they come, as on
  // the desktop); the run ends in the last of them.
  emscripten_set_main_loop_arg(
      [](void* self) {
        // The callback has to be a plain function pointer and can capture nothing, so the App
        // travels as the void* argument. The final 1 in the call keeps it from returning, so the
        // desktop loop below is not reached in a browser.
        App& app = *static_cast<App*>(self);
        // The timing can be changed only once a main loop exists, hence inside the first frame and
        // not before the call.
        if (app._options.headless && app._loop.frame == 0) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
        if (app.Frame()) return;
        emscripten_cancel_main_loop();
        int status = app.Finish(app.EndLoop());
        // With no return from Run in the browser, the status has to be handed over by an explicit
        // exit.
        emscripten_force_exit(status);
      },
      this, 0, 1);
#endif
  // EndLoop is evaluated before Finish is entered, so it can still ask the runtime for the active
  // scene.
  while (Frame()) {
  }
  return Finish(EndLoop());
}

// The order matters: the runtime goes first because that may queue a picture, the writes are
// awaited before failures are counted, and the log closes last so that the messages in between
// still reach it.
int App::Finish(int status) {
  // Shutting the runtime down writes the screenshot of the last frame.
  _runtime.reset();
  // Values set since the last explicit save are kept on a clean quit.
  engine::Preferences::Save();
  engine::Screenshot::WaitForWrites();
  // An earlier failure keeps its own status: a run that ended with 3 stays 3 even if a picture is
  // missing as well.
  if (status == 0 && engine::Screenshot::Failures() > 0) {
    engine::Log::Write("doodle-drive: ", engine::Screenshot::Failures(), " screenshot(s) could not be written");
    status = EXIT_SCREENSHOT_FAILED;
  }
  engine::Log::CloseFile();
  return status;
}

// What a scene may need while it loads is set up before LoadScene. On false the reason has already
// been printed, and Run passes EXIT_BAD_START to Finish.
bool App::StartFirstScene(engine::Runtime& /*runtime*/) {
  // The collision matrix lives in the runtime's physics world, so it is applied once the runtime runs.
  engine::Physics2D::SetCollisionMatrix(engine::ProjectSettings::IgnoredCollisions());
  // The asset store resolves the asset references and template instances of every scene file.
  engine::AssetStore::Get();
  // Pointer events reach colliders even in a scene without a canvas.
  engine::Runtime::Get().System<engine::EventSystem>();
  engine::SceneManager& scenes = engine::SceneManager::Get();
  // A name from --scene wins. The build list is consulted only without one, so a content folder
  // with an empty list can still start a scene by name.
  std::string name = _options.scene;
  if (name.empty()) {
    const engine::BuildList::Entry* first = scenes.Builds().First();
    if (!first) {
      Fail("no built-in scenes in " + engine::ContentRoot::Resolve(engine::BuildList::FILE));
      return false;
    }
    name = first->name;
  }
  if (!scenes.LoadScene(name)) {
    Fail("cannot start the scene \"" + name + "\"");
    return false;
  }
  engine::Log::Write("doodle-drive: scene ", name);
  return true;
}

void App::SetUpPlugin(engine::Runtime& runtime, const std::string& content) {
  const Options& o = _options;
  if (!o.feedServer.empty()) game::VorliPlugin::VorliPluginConfig::SetFeedServer(o.feedServer);
  // One absolute path serves both users of the certificate, the engine's web requests and the Java
  // side, which receives it as a system property.
  std::string certificate = o.trustedCertificate.empty() ? std::string() : fs::absolute(o.trustedCertificate).string();
  runtime.System<engine::WebRequestSystem>().settings.trustedCertificateFile = certificate;
  // The web view plugin's jar is built beside the executable, or installed beside the content.
  engine::JavaVmOptions java;
  // The first jar that exists wins, so one beside the executable hides an installed one. With
  // content in /usr/share/doodle-drive/content the second candidate is
  // /usr/share/doodle-drive/java/VorliPlugin.jar. If neither exists, the class path stays empty.
  for (fs::path jar :
       {fs::path(ExecutableFolder()) / "VorliPlugin.jar", fs::path(content) / "../java/VorliPlugin.jar"}) {
    std::error_code ec;
    if (fs::is_regular_file(jar, ec)) {
      java.classPath.push_back(jar.lexically_normal().string());
      break;
    }
  }
  if (!certificate.empty()) java.jvmOptions.push_back("-Dvorli.trustedCertificate=" + certificate);
  engine::JavaVm::Configure(java);
  if (!o.recordOpened.empty()) {
    // Captured by value, because the opener is called long after this function has returned.
    std::string file = o.recordOpened;
    engine::UrlOpener::SetOpener([file](const std::string& url) {
      // Opened anew in append mode for each address, so the lines gather in order and those of an
      // earlier run remain. If the file cannot be opened, the stream is in a failed state and the
      // opener returns false.
      std::ofstream out(file, std::ios::app);
      out << url << "\n";
      engine::Log::Write("doodle-drive: recorded the address ", url);
      return static_cast<bool>(out);
    });
  }
}

// Both kinds can be active in one run.
void App::StartScreenshots() {
  if (!_options.screenshot.empty()) engine::Screenshot::SaveAtExit(_options.screenshot);
  if (_options.screenshotEvery > 0) engine::Screenshot::SaveEvery(_options.screenshotEvery, _options.screenshotDir);
}

std::optional<engine::Vec2> App::LocateOnScreen(const std::string& name) {
  // Looked up by name on each call and not remembered, so no pointer to an object outlives a
  // change of scene. An unknown name gives no position.
  engine::SceneObject* object = engine::InputScript::FindObject(name);
  return object ? engine::ScreenLocation::Of(*object) : std::nullopt;
}

void App::AddFrameStats(engine::Runtime& runtime, engine::FrameStats& stats, double processSeconds, bool load) {
  const engine::FramePhaseTimes& t = runtime.LastFramePhases();
  auto* render = runtime.FindSystem<engine::RenderSystem>();
  // Presenting is part of the draw phase, so it is taken out of it: 10 ms of drawing with 4 ms
  // presenting is recorded as 6 and 4. The cap keeps the remainder from going below zero when the
  // two measurements disagree, and without a render system presenting counts as 0.
  double present = render ? std::min(render->LastFrameStats().presentSeconds, t.draw) : 0;
  stats.Add({t.physics, t.behaviours, t.draw - present, present, t.other, t.wall, processSeconds, load},
            runtime.ActiveScene().Name());
}

// The heap with the parts a leak check must not count: the frame record of --stats grows with every
// frame (the measurement's, not the game's); the assets the store holds follow the scenes visited (and
// what the game keeps for the run); the pictures kept for drawing follow what was on screen lately.
void App::LogHeap(engine::Runtime& runtime, const engine::FrameStats& stats) {
  // May be null, in which case the kept pictures are logged as 0 KB.
  auto* render = runtime.FindSystem<engine::RenderSystem>();
  // The parts are printed beside the total and not subtracted. With 50000 KB in use, 2000 of
  // record, 30000 of assets and 8000 of pictures, a leak check would follow the remaining 10000.
  engine::Log::Write("Autoplay: heap in use ", engine::ProcessInfo::HeapInUseBytes() / 1024, " KB, of which ",
                     stats.HeapBytes() / 1024, " KB the frame record, ", engine::AssetStore::Get().LoadedBytes() / 1024,
                     " KB loaded assets, ", (render ? render->KeptPictureBytes() : 0) / 1024,
                     " KB pictures kept for drawing");
}

// Runs once, after the first scene has loaded and before the first Frame. Without --autoplay the
// player, monkey and watch all stay null, and Frame tests each before using it.
void App::StartLoop() {
  engine::InputScript* script = _script ? &*_script : nullptr;
  LoopState& l = _loop;
  if (script) {
    script->SetObjectLocator(&App::LocateOnScreen);
    script->SetScreenshotTaker([](const std::string& file) { engine::Screenshot::SaveNextFrame(file); });
  }
  if (!_options.autoplay.empty()) {
    // Without --seed one is drawn here. The value in use is logged in both cases, so it can be
    // given to --seed afterwards.
    uint64_t seed = _options.seed ? *_options.seed : std::random_device()();
    engine::Log::Write("Autoplay: ", _options.autoplay, ", seed ", seed);
    // Exactly one of monkey and player is created. EndLoop relies on that when it uses the monkey
    // wherever there is no player.
    if (_options.autoplay == "monkey") {
      l.monkey = std::make_unique<engine::Monkey>(seed);
    } else {
      l.player = std::make_unique<engine::AutoPlayer>(
          AutoplayTable::ForDoodleDrive(), seed,
          [](const engine::SceneObject& o) { return engine::ScreenLocation::Of(o); });
    }
    // The folder is created only when a picture is wanted. The picture is of the next frame, not
    // of the one already drawn.
    auto keep = [](const std::string& file) {
      std::error_code ec;
      fs::create_directories(fs::path(file).parent_path(), ec);
      engine::Screenshot::SaveNextFrame(file);
    };
    std::string shots = (fs::path(engine::PersistentData::Path()) / "autoplay").string();
    // Exists exactly when autoplay is on, so the other parts of the loop test it to recognise an
    // automatic run.
    l.watch = std::make_unique<engine::StuckWatch>(_options.stuckAfter, STUCK_SCREENSHOT_SECONDS, shots, keep);
  }
  l.nextHeapLog = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(HEAP_LOG_SECONDS));
}

bool App::Frame() {
  engine::Runtime& runtime = *_runtime;
  engine::InputScript* script = _script ? &*_script : nullptr;
  LoopState& l = _loop;
  // Tested before any work, so --frames 1 runs one frame: the first call sees 0 and steps, the
  // second sees 1 and ends. A quit asked for during a step also takes effect here, on the next
  // call.
  if (runtime.QuitRequested() || (_options.frames >= 0 && l.frame >= _options.frames)) return false;
  // A signal ends the loop as a normal quit does, so the status still comes from the run's own
  // checks and is 0 when they pass.
  if (quitSignal) {
    engine::Log::Write("doodle-drive: quitting on signal ", static_cast<int>(quitSignal));
    return false;
  }
  // Input is produced before Step, so that the frame about to run can already react to it.
  if (script) script->BeforeFrame();
  if (l.player) l.player->BeforeFrame();
  if (l.monkey) l.monkey->BeforeFrame();
  if (l.watch) {
    l.watch->BeforeFrame(engine::Time::unscaledTime());
    // A stuck game is not stepped again. EndLoop asks the watch once more and turns the answer
    // into the exit status.
    if (l.watch->Stuck()) return false;
  }
  // Taken after the scripted and automatic input, so the frame time covers Step alone.
  auto start = std::chrono::steady_clock::now();
  // The process's processor time and the load flag are read only for the frame report.
  const bool stats = !_options.statsFile.empty();
  const double processStart = stats ? engine::ProcessInfo::CpuSeconds() : 0;
  // Read before the step and again after it, because a load may end or begin within the frame;
  // either one marks the frame as a loading frame.
  const bool loading = stats && engine::SceneManager::Get().IsLoading();
  runtime.Step();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (stats)
    AddFrameStats(runtime, l.stats, engine::ProcessInfo::CpuSeconds() - processStart,
                  loading || engine::SceneManager::Get().IsLoading());
  if (l.watch && ms > SLOW_FRAME_MS)
    engine::Log::Write("Autoplay: slow frame ", l.frame + 1, ": ", static_cast<int>(ms), " ms");
  // Frames are reported from 1 while l.frame counts from 0. Of equally slow frames the first is
  // kept.
  if (ms > l.slowest) {
    l.slowest = ms;
    l.slowestFrame = l.frame + 1;
  }
  if (l.watch && std::chrono::steady_clock::now() >= l.nextHeapLog) {
    // Moved on from the time it was due, not from now, so the log does not drift. After a stall it
    // catches up one line per frame: due at 60 s and reached at 185 s, it logs on three frames and
    // then waits for 240 s.
    l.nextHeapLog += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(HEAP_LOG_SECONDS));
    LogHeap(runtime, l.stats);
  }
  // Counts changes of name: Home, Level, Home gives Home 2 and Level 1, while reloading the same
  // scene adds nothing. lastScene starts empty, so the first scene is counted too.
  if (l.monkey && runtime.ActiveScene().Name() != l.lastScene) {
    l.lastScene = runtime.ActiveScene().Name();
    ++l.scenesEntered[l.lastScene];
  }
  ++l.frame;
  return true;
}

int App::EndLoop() {
  engine::InputScript* script = _script ? &*_script : nullptr;
  LoopState& l = _loop;
  int64_t frame = l.frame;
  engine::Log::Write("doodle-drive: ran ", frame, " frames");
  // A report that cannot be written is only logged; it does not change the exit status.
  if (!_options.statsFile.empty() &&
      !l.stats.WriteJsonFile(_options.statsFile, engine::ProcessInfo::PeakResidentBytes(), engine::ProcessInfo::CpuSeconds()))
    engine::Log::Write("doodle-drive: cannot write the frame-time report ", _options.statsFile);
  int status = 0;
  if (script && script->FailedExpectations() > 0) {
    engine::Log::Write("doodle-drive: ", script->FailedExpectations(), " expectation(s) of the input script failed");
    status = EXIT_EXPECTATION_FAILED;
  }
  if (l.watch) {
    auto& player = l.player;
    auto& monkey = l.monkey;
    std::string visits;
    // Each entry adds a piece such as " Level 2,", so the last comma is removed afterwards. The
    // leading space separates the list from the colon in the summary.
    for (const auto& [name, count] : player ? player->Visits() : l.scenesEntered)
      visits += " " + name + " " + std::to_string(count) + ",";
    if (!visits.empty()) visits.pop_back();
    engine::Log::Write("Autoplay: summary: ", frame, " frames, ", player ? player->MovesMade() : monkey->Gestures(),
                       player ? " moves, " : " gestures, ", player ? player->BackPresses() : monkey->BackPresses(),
                       " back presses, slowest frame ", static_cast<int>(l.slowest), " ms (frame ", l.slowestFrame,
                       player ? "); screens entered:" : "); scenes entered:", visits);
    // Checked last, so a stuck game replaces the status of a failed script when both happened.
    if (l.watch->Stuck()) {
      std::string shots;
      for (const std::string& f : l.watch->LastScreenshots()) shots += " " + f;
      engine::Log::Write("Autoplay: FAILED: the game is stuck on ", engine::Runtime::Get().ActiveScene().Name(),
                         "; last screenshots:", shots);
      status = EXIT_STUCK;
    }
  }
  return status;
}
