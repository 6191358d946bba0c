// feedserver: the maker's feed server for local runs of the game. Serves a site folder over https on
// 127.0.0.1 with a certificate made at start, makes the promotion clip the video feed points at, and
// can make chosen paths misbehave. Runs until it is interrupted or terminated.
//   feedserver --site DIR [--port N] [--certificate FILE] [--ready FILE] [--misbehave MODE PATH]...
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/engine/video/ClipWriter.h"
#include "tools/feedserver/FeedServer.h"
#include "tools/feedserver/FeedSite.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

constexpr const char* CLIP_PATH = "/videos/promo.mp4";

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"A local feed server for the game's cross-promotion plugin.", "feedserver"};
  std::string site, certificate, ready;
  int port = 0;
  std::vector<std::string> misbehave;
  cli.add_option("--site", site, "Folder served at the server's root")->required()->check(CLI::ExistingDirectory);
  cli.add_option("--port", port, "Port on 127.0.0.1 (default: a free one)")->check(CLI::Range(0, 65535));
  cli.add_option("--certificate", certificate, "Write the server's certificate (PEM) to FILE");
  cli.add_option("--ready", ready, "Write the server's address to FILE once it answers");
  cli.add_option("--misbehave", misbehave, "MODE PATH: stall, endless, malformed or 404 at PATH")
      ->expected(2)
      ->take_all();
  CLI11_PARSE(cli, argc, argv);

  tools::FeedServer server(tools::FeedServer::Scheme::Https, port);
  if (server.Port() <= 0) {
    std::fprintf(stderr, "feedserver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  tools::FeedSite feeds(server, site);

  // The promotion clip is made here, as the video tests make theirs, rather than kept as a binary.
  std::filesystem::path clip =
      std::filesystem::temp_directory_path() / ("feedserver-" + std::to_string(server.Port()) + ".mp4");
  std::string error;
  if (testing_support::WriteClip(clip.string(), {.width = 160, .height = 90, .fps = 10, .frames = 30, .codec = "mpeg4"},
                                 &error)) {
    std::ifstream in(clip, std::ios::binary);
    feeds.Publish(CLIP_PATH, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  } else {
    std::fprintf(stderr, "feedserver: no promotion clip: %s\n", error.c_str());
  }
  std::error_code ignored;
  std::filesystem::remove(clip, ignored);

  for (size_t i = 0; i + 1 < misbehave.size(); i += 2) {
    tools::FeedSite::Misbehaviour how;
    if (!tools::FeedSite::ParseMisbehaviour(misbehave[i], how)) {
      std::fprintf(stderr, "feedserver: unknown misbehaviour '%s'\n", misbehave[i].c_str());
      return 1;
    }
    feeds.Misbehave(misbehave[i + 1], how);
  }
  if (!certificate.empty() && !server.WriteCertificate(certificate)) {
    std::fprintf(stderr, "feedserver: cannot write %s\n", certificate.c_str());
    return 1;
  }
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::printf("feedserver: listening on %s\n", server.Url("").c_str());
  std::fflush(stdout);
  if (!ready.empty()) std::ofstream(ready) << server.Url("") << "\n";
  while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::printf("feedserver: stopped\n");
  return 0;
}
