// Finds the Java web view plugin: its class and its one instance, opened at first use and kept for
// the run. Opening the class hands it the current Android activity.
#pragma once

#include <optional>
#include <string>

#include "engine/java/JavaClass.h"
#include "engine/java/JavaProxy.h"

namespace game::VorliPlugin {

class NativePluginManager {
 public:
  static inline const std::string packageName = "com.vorli.quazel";
  static inline const std::string pluginName = "com.vorli.quazel.VorliPlugin";
  // The platform's player class, which holds the running activity in "currentActivity".
  static inline const std::string PLAYER_CLASS = "com.doodledrive.player.GamePlayer";

  static engine::JavaClass PluginClass();
  static engine::JavaObject PluginInstance();

  // Desktop: the in-game panel that shows the pages the plugin loads ("com.vorli.quazel.WebViewHost"),
  // handed to the plugin when its class is opened (at once if it already is).
  static void SetDesktopHost(engine::JavaProxy host);
  // Lets the handles go, so the next use opens the class again (tests start runs afresh).
  static void ResetForNewRun();

 private:
  static inline engine::JavaClass _pluginClass;
  static inline engine::JavaObject _pluginInstance;
  static inline std::optional<engine::JavaProxy> _desktopHost;
};

}  // namespace game::VorliPlugin
