#include "game/plugin/webview/WebViewCallback.h"

#include "engine/core/Log.h"

namespace game::VorliPlugin {

std::optional<std::string> WebViewCallback::redirectURL(const std::string& url) const {
  // The address comes from the page or the feed: a control character in it cannot start a line.
  engine::Log::Write("Redirecting to ", engine::Log::Outside(url));
  return redirect ? redirect(url) : std::nullopt;
}

void WebViewCallback::closeBrowserView(int32_t result) const {
  if (closeBrowserHandler) closeBrowserHandler(result);
}

engine::JavaProxy WebViewCallback::Proxy() const {
  engine::JavaProxy proxy(INTERFACE_NAME);
  // The proxy outlives this object while Java holds it, so it keeps its own copy.
  auto self = std::make_shared<WebViewCallback>(*this);
  proxy
      .On("redirectURL",
          [self](std::string url) -> engine::JavaValue {
            auto answer = self->redirectURL(url);
            // No answer becomes an empty JavaValue, not an empty string, which keeps "load
            // nothing" distinct from an address.
            return answer ? engine::JavaValue(*answer) : engine::JavaValue();
          })
      .On("closeBrowserView", [self](int32_t result) { self->closeBrowserView(result); });
  return proxy;
}

}  // namespace game::VorliPlugin
