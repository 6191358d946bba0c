// The web view driver: each operation is one call on the Java plugin's instance.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/plugin/webview/WebViewCallback.h"

namespace game::VorliPlugin {

class AndroidWV {
 public:
  void loadWebView(const std::string& url, int32_t pixelShift, WebViewCallback::Redirect redir,
                   std::function<void(const std::string&)> handler);
  void openWebView(const std::string& webURL, int32_t pixelScale, WebViewCallback::Redirect redir,
                   std::function<void(const std::string&)> handler);
  void displayWebView();
  void closeWebView();
  void closeWebView(std::function<void(int32_t)> closeBrowserHandler);
};

}  // namespace game::VorliPlugin
