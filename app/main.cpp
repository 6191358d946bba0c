#include <CLI/CLI.hpp>

#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
  CLI::App cli{"Doodle Drive"};
  bool headless = false;
  int64_t frames = -1;
  cli.add_flag("--headless", headless, "Run without a window");
  cli.add_option("--frames", frames, "Quit after N frames");
  CLI11_PARSE(cli, argc, argv);
  engine::PlatformOptions po;
  auto platform = headless ? engine::CreateHeadlessPlatform(po) : engine::CreateDesktopPlatform(po);
  if (!platform) return 1;
  engine::Runtime rt(std::move(platform));
  rt.Run(frames);
  return 0;
}
