// What the Java web view calls back: an object implementing "com.vorli.quazel.WebViewCallback". The
// Java side may call it on any of its threads, so it holds only callbacks and copies of values.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/java/JavaProxy.h"

namespace game::VorliPlugin {

class WebViewCallback {
 public:
  static inline const std::string INTERFACE_NAME = "com.vorli.quazel.WebViewCallback";
  // The address to load instead of url, or none to load nothing.
  using Redirect = std::function<std::optional<std::string>(const std::string& url)>;

  std::function<void(int32_t)> closeBrowserHandler;
  std::function<void(const std::string&)> urlHandler;  // kept for the caller; Java never calls it
  Redirect redirect;

  // Java's redirectURL(url): logs the address and answers with redirect's decision.
  std::optional<std::string> redirectURL(const std::string& url) const;
  // Java's closeBrowserView(result).
  void closeBrowserView(int32_t result) const;

  // The Java object answering for this callback; each one is new, as each call gets its own.
  engine::JavaProxy Proxy() const;
};

}  // namespace game::VorliPlugin
