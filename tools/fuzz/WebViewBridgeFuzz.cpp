// The web view bridge's calls with whatever the Java side hands over: an address to decide on (logged
// on one line whatever it holds), the address a link opens outside (never with the feed host's prefix
// left in it) and a page's links ("text TAB address" lines, each link on one line of its own).
// The input is split at its first two NUL bytes: address, host prefix, links.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/plugin/moreapps/MoreAppsThumb.h"
#include "game/plugin/webview/WebViewCallback.h"
#include "game/plugin/webview/WebViewUI.h"

using game::VorliPlugin::MoreAppsThumb;
using game::VorliPlugin::WebViewCallback;
using game::VorliPlugin::WebViewUI;

namespace {

std::string_view Field(std::string_view& rest) {
  size_t nul = rest.find('\0');
  std::string_view field = rest.substr(0, nul);
  rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
  return field;
}

bool OneLine(const std::string& text) {
  for (char c : text)
    if (c == '\n' || c == '\r') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  engine::Log::AddSink([](const std::string& line) {
    if (!OneLine(line)) std::abort();  // outside text must not start a line of its own
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string url(Field(rest));
  std::string prefix(Field(rest));
  std::string links(rest);

  WebViewCallback callback;
  callback.redirect = [](const std::string& asked) -> std::optional<std::string> {
    return asked.empty() ? std::nullopt : std::optional<std::string>(asked);
  };
  auto answer = callback.redirectURL(url);
  if (answer && *answer != url) std::abort();
  callback.closeBrowserView(static_cast<int32_t>(size));

  std::string outside = MoreAppsThumb::OutsideAddress(url, prefix);
  if (!prefix.empty() && outside.find(prefix) != std::string::npos) std::abort();
  if (outside.size() > url.size()) std::abort();

  for (const WebViewUI::Link& link : WebViewUI::ReadLinks(links))
    if (!OneLine(link.text) || !OneLine(link.url) || link.text.find('\t') != std::string::npos) std::abort();
  return 0;
}
