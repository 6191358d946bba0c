/*
 * Opens the Java plugin lazily and caches its class and instance in static handles shared by all
 * callers. PluginInstance goes through PluginClass, so the activity and any desktop host are in
 * place before "getInstance" runs.
 */
#include "game/plugin/webview/NativePluginManager.h"

#include "engine/core/Log.h"

namespace game::VorliPlugin {

engine::JavaClass NativePluginManager::PluginClass() {
  if (_pluginClass) return _pluginClass;
  engine::JavaClass plugin = engine::JavaClass::Find(pluginName);
  // A failed search is not cached, so the next call tries again.
  if (!plugin) return {};
  engine::JavaClass player = engine::JavaClass::Find(PLAYER_CLASS);
  engine::JavaObject activity = player ? player.GetStatic<engine::JavaObject>("currentActivity") : engine::JavaObject();
  // Without the player class an empty activity is stored and opening still goes on.
  plugin.SetStatic("mainActivity", activity);
  if (_desktopHost) plugin.SetStatic("host", *_desktopHost);
  _pluginClass = plugin;
  return _pluginClass;
}

engine::JavaObject NativePluginManager::PluginInstance() {
  if (_pluginInstance) return _pluginInstance;
  engine::JavaClass plugin = PluginClass();
  if (!plugin) return {};
  _pluginInstance = plugin.CallStatic<engine::JavaObject>("getInstance");
  return _pluginInstance;
}

void NativePluginManager::SetDesktopHost(engine::JavaProxy host) {
  _desktopHost = std::move(host);
  if (_pluginClass) _pluginClass.SetStatic("host", *_desktopHost);
}

void NativePluginManager::ResetForNewRun() {
  _pluginClass = {};
  _pluginInstance = {};
  _desktopHost.reset();
}

}  // namespace game::VorliPlugin
