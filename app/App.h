// The doodle-drive executable: reads the command line, opens the platform (a window, or headless),
// starts the runtime with the first scene and runs the frame loop until a quit.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameStats.h"
#include "engine/core/Math.h"
#include "engine/platform/AutoPlayer.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Monkey.h"
#include "engine/platform/StuckWatch.h"

namespace CLI {
class App;
}

namespace engine {
class Runtime;
}  // namespace engine

class App {
 public:
  // Everything the command line can set. A new option is a field here, one line in AddOptions and
  // its use in Run.
  struct Options {
    bool headless = false;
    int64_t frames = -1;  // quit after this many frames; -1 runs until a quit
    int width = 1280;
    int height = 720;
    std::string dataDir;
    std::string contentDir;
    std::string scene;
    std::optional<uint64_t> seed;
    std::string logFile;
    std::string inputScript;
    bool offline = false;
    int notch = 0;  // pixels at the top outside the safe area (headless)
    bool checkContent = false;
    std::string screenshot;     // the last frame drawn, written at exit
    int screenshotEvery = 0;    // every N frames ...
    std::string screenshotDir;  // ... into this folder
    std::string autoplay;       // "player" or "monkey" plays on its own; empty: input from the devices
    double stuckAfter = 180;    // seconds of autoplay without any change that count as a stuck game

    std::string feedServer;          // the cross-promotion feed server, "https://host[:port]"
    std::string trustedCertificate;  // a PEM file of one more certificate that https answers may use
    std::string recordOpened;        // tests: addresses opened outside the game go to this file instead
    std::string statsFile;      // frame-time report, written at exit
    bool sdlDrawing = false;    // software drawing through SDL alone, without the engine's raster
  };

  App();
  ~App();

  // Returns the exit status when the run ends here (--help, a bad option), none to go on to Run.
  std::optional<int> ParseCommandLine(int argc, char** argv);
  int Run();
  const Options& GetOptions() const { return _options; }

  // The content folder when --content is not given: $DOODLE_DRIVE_CONTENT, else the installed
  // ../share/doodle-drive/content beside the executable, else the source tree's content folder.
  static std::string DefaultContentFolder();

 private:
  void AddOptions(CLI::App& cli);
  bool StartFirstScene(engine::Runtime& runtime);
  void StartScreenshots();
  void SetUpPlugin(engine::Runtime& runtime, const std::string& content);
  // Screen position (pixels, origin bottom left) of the scene object of that name, for input scripts.
  static std::optional<engine::Vec2> LocateOnScreen(const std::string& name);
  // The frame loop, in three parts so that a browser can run the frames: the automatic players, one
  // frame (false when the run ends), and the end, which returns the exit status of the run's own
  // checks (a failed script or a stuck autoplay).
  void StartLoop();
  bool Frame();
  int EndLoop();
  // Shuts the runtime down, saves the preferences and closes the log; returns the exit status.
  int Finish(int status);
  // processSeconds: the process's processor time in the frame (all threads); load: a scene load ran.
  static void AddFrameStats(engine::Runtime& runtime, engine::FrameStats& stats, double processSeconds, bool load);
  // Once a minute of automatic play: the heap in use and the parts of it soak runs leave out.
  static void LogHeap(engine::Runtime& runtime, const engine::FrameStats& stats);

  // What the frame loop keeps from one frame to the next.
  struct LoopState {
    std::unique_ptr<engine::AutoPlayer> player;
    std::unique_ptr<engine::Monkey> monkey;
    std::unique_ptr<engine::StuckWatch> watch;
    engine::FrameStats stats;
    double slowest = 0;
    int64_t slowestFrame = 0;
    int64_t frame = 0;
    // The monkey knows nothing of screens; its summary counts the scenes it got into.
    std::map<std::string, int> scenesEntered;
    std::string lastScene;
    std::chrono::steady_clock::time_point nextHeapLog;
  };

  Options _options;
  std::unique_ptr<engine::Runtime> _runtime;
  std::optional<engine::InputScript> _script;
  LoopState _loop;
};
