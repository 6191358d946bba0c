// The cross-promotion plugin's root: one per run, kept across scene loads, awake before the game's
// root object. It owns the web view bridge and the thumbnail controller, hosts the plugin's
// routines, and turns the web view's close notice into an event on the frame loop.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "game/plugin/moreapps/MoreAppsThumb.h"
#include "game/plugin/webview/WebViewManager.h"

namespace game::VorliPlugin {

class PluginManager : public engine::Behaviour {
  DD_TYPE(PluginManager)
 public:
  static constexpr float version = 1.1f;

  static PluginManager* Instance() { return _instance.Get(); }
  static bool IsReady() { return Instance() != nullptr; }
  static bool IsDebugBuild() { return _isDebugBuild; }
  static void SetIsDebugBuild(bool debug) { _isDebugBuild = debug; }

  engine::Canvas* GetMoreAppsCanvas() const { return moreAppsCanvas.Get(); }
  // Calls action at once, then waits one frame.
  void RunAsCoroutine(std::function<void()> action);
  void Log(const std::string& /*logMessage*/) {}
  void OnSceneLoaded() {}
  void OnSceneUnload() {}

  void OnWake() override;
  void OnFrame() override;
  void OnDestroyed() override;
  // Before the game's root object (-1000), so that its wake finds the plugin ready.
  int ExecutionOrder() const override { return -2000; }

  engine::Ref<engine::Canvas> moreAppsCanvas;
  std::shared_ptr<VorliPlugin::WebViewManager> WebView;
  std::shared_ptr<VorliPlugin::MoreAppsThumb> MoreAppsThumb;
  engine::Event<bool> webViewClosed;

 private:
  void OnWebPanelClosed(bool status);
  static engine::Routine CallThenWait(std::function<void()> action);
  static inline engine::Ref<PluginManager> _instance;
  static inline bool _isDebugBuild = false;
};

}  // namespace game::VorliPlugin
