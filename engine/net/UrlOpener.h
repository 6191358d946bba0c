// Opens an address outside the app: a web page in the desktop's browser, a store page in the device's
// app store. Only http, https and app-store ("market://") addresses leave the app; anything else is
// refused with a log line. Tests and the Android platform install their own opener.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class UrlOpener {
 public:
  // Hands an allowed address on; false when it could not be handed on.
  using Opener = std::function<bool(const std::string& url)>;

  // Opens url through the installed opener; false (with a log line) when refused or failed.
  static bool Open(const std::string& url);
  static bool IsAllowed(std::string_view url);
  // Replaces the opener; an empty one restores the platform's.
  static void SetOpener(Opener opener);

 private:
  static bool OpenOnDesktop(const std::string& url);
};

}  // namespace engine
