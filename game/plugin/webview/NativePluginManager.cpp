/*
 * Opens the Java web view plugin's class on first use and keeps both the class and its one
 * instance in static handles that every method here shares under one lock. Asking for the instance
 * opens the class first, and opening the class hands the plugin the running activity and, on the
 * desktop, the page host.
 */
#include "game/plugin/webview/NativePluginManager.h"

#include <mutex>

#include "engine/core/Log.h"

namespace game::VorliPlugin {

namespace {
// The handles are opened on the JVM's starting thread or the frame loop, whichever comes first.
std::recursive_mutex& Handles() {
  // Recursive because PluginInstance calls PluginClass while it already holds the lock; a plain
  // mutex would deadlock there.
  static std::recursive_mutex mutex;
  return mutex;
}
}  // namespace

engine::JavaClass NativePluginManager::PluginClass() {
  std::lock_guard lock(Handles());
  if (_pluginClass) return _pluginClass;
  engine::JavaClass plugin = engine::JavaClass::Find(pluginName);
  // A class that was not found is not remembered, so the next call looks again.
  if (!plugin) return {};
  engine::JavaClass player = engine::JavaClass::Find(PLAYER_CLASS);
  engine::JavaObject activity = player ? player.GetStatic<engine::JavaObject>("currentActivity") : engine::JavaObject();
  plugin.SetStatic("mainActivity", activity);
  if (_desktopHost) plugin.SetStatic("host", *_desktopHost);
  // Stored only after the activity and host are set, so a kept class already has both.
  _pluginClass = plugin;
  return _pluginClass;
}

engine::JavaObject NativePluginManager::PluginInstance() {
  std::lock_guard lock(Handles());
  if (_pluginInstance) return _pluginInstance;
  engine::JavaClass plugin = PluginClass();
  if (!plugin) return {};
  _pluginInstance = plugin.CallStatic<engine::JavaObject>("getInstance");
  return _pluginInstance;
}

void NativePluginManager::SetDesktopHost(engine::JavaProxy host) {
  std::lock_guard lock(Handles());
  _desktopHost = std::move(host);
  if (_pluginClass) _pluginClass.SetStatic("host", *_desktopHost);
}

void NativePluginManager::ResetForNewRun() {
  std::lock_guard lock(Handles());
  _pluginClass = {};
  _pluginInstance = {};
  _desktopHost.reset();
}

}  // namespace game::VorliPlugin
