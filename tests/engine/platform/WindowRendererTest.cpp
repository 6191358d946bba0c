// A window draws on the processor when its accelerated renderer is no graphics processor: SDL's own
// software renderer, or an OpenGL one on Mesa's processor-side drivers.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

namespace {

TEST(WindowRendererTest, TellsProcessorDriversFromGraphicsProcessors) {
  struct Case {
    const char* device;
    bool software;
  };
  const Case cases[] = {
      {"opengl on llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengles2 on softpipe", true},
      {"opengl on Mesa DRI swrast", true},
      {"opengl on Software Rasterizer", true},
      {"software", true},
      {"opengl on Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl on NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"opengl on AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"opengles2", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::IsSoftwareRendererName(c.device), c.software) << c.device;
}

}  // namespace
