// The compiled proxy handler class (engine.bridge.NativeProxyHandler), built into the engine so the
// desktop JVM can define it without a jar (private to the Java bridge; the bytes are generated).
#pragma once

#include <cstddef>

namespace engine {

extern const unsigned char NATIVE_PROXY_HANDLER_CLASS[];
extern const size_t NATIVE_PROXY_HANDLER_CLASS_SIZE;

}  // namespace engine
