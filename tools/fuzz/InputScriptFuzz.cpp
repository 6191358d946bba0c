// Input scripts: any text either parses into steps or fails with a line number; parsed steps replay
// without running the game.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) __builtin_trap();  // every failure names its line
    return 0;
  }
  for (int frame = 0; frame < 3 && !script->Finished(); ++frame) script->BeforeFrame();
  return 0;
}
