// Facts about the running build that the game may ask for (a debug build shows extra diagnostics).
#pragma once

namespace engine {

class BuildInfo {
 public:
  // True in builds made without NDEBUG (the debug preset); false in release and sanitizer builds.
  static constexpr bool IsDebugBuild() {
#if defined(NDEBUG)
    return false;
#else
    return true;
#endif
  }
};

}  // namespace engine
