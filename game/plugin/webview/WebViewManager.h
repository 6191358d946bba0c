// The plugin's web view facade, owned by PluginManager: every call goes to its Android driver.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/plugin/webview/AndroidWV.h"

namespace game::VorliPlugin {

class WebViewManager {
 public:
  WebViewManager() : webView(std::make_shared<AndroidWV>()) {}

  void loadWebView(const std::string& webURL, WebViewCallback::Redirect redir,
                   std::function<void(const std::string&)> handler) {
    webView->loadWebView(webURL, 0, std::move(redir), std::move(handler));
  }
  void displayWebView() { webView->displayWebView(); }
  void closeWebView() { webView->closeWebView(); }

  std::shared_ptr<AndroidWV> webView;
  engine::Event<bool> webViewClosed;  // for listeners; raised by nothing here
};

}  // namespace game::VorliPlugin
