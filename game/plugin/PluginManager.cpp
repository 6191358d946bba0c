#include "game/plugin/PluginManager.h"

#include "engine/core/BuildInfo.h"
#include "engine/core/Runtime.h"
#include "engine/java/JavaVm.h"
#include "game/plugin/webview/WebViewUI.h"

namespace game::VorliPlugin {

DD_REGISTER_COMPONENT(PluginManager)
void PluginManager::Describe(engine::TypeBuilder<PluginManager>& t) {
  t.Field("moreAppsCanvas", &PluginManager::moreAppsCanvas);
}

void PluginManager::OnWake() {
  _isDebugBuild = engine::BuildInfo::IsDebugBuild();
  // A second manager, such as one in a newly loaded scene, destroys its own object and leaves
  // before creating anything; the first stays in place.
  if (_instance && _instance.Get() != this) {
    engine::Destroy(&Owner());
    return;
  }
  _instance = this;
  engine::KeepAcrossLoads(Owner());
  WebView = std::make_shared<VorliPlugin::WebViewManager>();
  MoreAppsThumb = VorliPlugin::MoreAppsThumb::Create();
  // The web panel's close strip leaves the page as its "back" link does.
  if (auto* panel = GetComponent<WebViewUI>()) panel->webViewClosed.Add(this, &PluginManager::OnWebPanelClosed);
}

void PluginManager::OnDestroyed() {
  // The web view's JVM may still be starting for the thumbnail; its work uses the plugin's handles.
  if (_instance.Get() == this || !_instance) engine::JavaVm::WaitForBackgroundStart();
}

void PluginManager::OnWebPanelClosed(bool /*status*/) {
  if (MoreAppsThumb) MoreAppsThumb->CloseWebView();
}

void PluginManager::OnFrame() {
  if (!MoreAppsThumb) return;
  MoreAppsThumb->WatchPage();
  // exchange: a close reported twice before this frame gives one event.
  bool closed = MoreAppsThumb->moreAppsClose.exchange(false);
  if (closed && webViewClosed.HasListeners()) webViewClosed.Invoke(true);
}

void PluginManager::RunAsCoroutine(std::function<void()> action) { StartRoutine(CallThenWait(std::move(action))); }

// The action is taken by value, so the coroutine keeps its own copy; an empty one is skipped.
engine::Routine PluginManager::CallThenWait(std::function<void()> action) {
  if (action) action();
  co_await engine::NextFrame();
}

}  // namespace game::VorliPlugin
