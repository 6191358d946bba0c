// Opens an address outside the app: a web page in the desktop's browser, a store page in the device's
// app store. Only http, https and app-store ("market://") addresses leave the app; anything else is
// refused with a log line. Tests and the Android platform install their own opener.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class UrlOpener : public EngineSystem {
 public:
  // Hands an allowed address on; false when it could not be handed on.
  using Opener = std::function<bool(const std::string& url)>;

  UrlOpener();

  // Opens url through the running engine's opener; false (with a log line) when refused or failed.
  static bool Open(const std::string& url);
  static bool IsAllowed(std::string_view url);

  bool OpenURL(const std::string& url);
  // Replaces the opener; an empty one restores the platform's.
  void SetOpener(Opener opener);

  void OnEndOfFrame() override;
  void OnShutdown() override;

 private:
  bool OpenOnDesktop(const std::string& url);
  void Reap();
  Opener _opener;
  std::vector<int> _children;  // desktop opener processes not yet reaped
};

}  // namespace engine
