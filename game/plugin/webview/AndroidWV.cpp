/*
 * Passes web view requests to the plugin's Java instance by method name, so the strings here must
 * match the Java side, where some names differ from the C++ ones. Handlers travel as a
 * WebViewCallback turned into a proxy; the proxy keeps its own copy, so the local callback may go
 * as soon as the call is made.
 */
#include "game/plugin/webview/AndroidWV.h"

#include "game/plugin/webview/NativePluginManager.h"

namespace game::VorliPlugin {
namespace {

// closeBrowserHandler stays empty here, so a close reported through this proxy does nothing.
WebViewCallback Callback(WebViewCallback::Redirect redir, std::function<void(const std::string&)> handler) {
  WebViewCallback callback;
  callback.urlHandler = std::move(handler);
  callback.redirect = std::move(redir);
  return callback;
}

}  // namespace

void AndroidWV::loadWebView(const std::string& url, int32_t pixelShift, WebViewCallback::Redirect redir,
                            std::function<void(const std::string&)> handler) {
  engine::JavaProxy callback = Callback(std::move(redir), std::move(handler)).Proxy();
  NativePluginManager::PluginInstance().Call("loadWebView", url, pixelShift, callback);
}

void AndroidWV::openWebView(const std::string& webURL, int32_t pixelScale, WebViewCallback::Redirect redir,
                            std::function<void(const std::string&)> handler) {
  engine::JavaProxy callback = Callback(std::move(redir), std::move(handler)).Proxy();
  NativePluginManager::PluginInstance().Call("showBrowserView", webURL, pixelScale, callback);
}

void AndroidWV::displayWebView() { NativePluginManager::PluginInstance().Call("displayWebView"); }

void AndroidWV::closeWebView() { NativePluginManager::PluginInstance().Call("closeWebView"); }

void AndroidWV::closeWebView(std::function<void(int32_t)> closeBrowserHandler) {
  WebViewCallback callback;
  // With only this handler set, the proxy answers a redirect question with none.
  callback.closeBrowserHandler = std::move(closeBrowserHandler);
  engine::JavaProxy proxy = callback.Proxy();
  NativePluginManager::PluginInstance().Call("closeBrowserView", proxy);
}

}  // namespace game::VorliPlugin
