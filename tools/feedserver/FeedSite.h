// The maker's feed server as the game meets it, on a FeedServer: every file of a site folder at its
// own path (with "{{SERVER}}" in text files replaced by the server's address, so feeds and pages can
// point back at it), and answers that go wrong on request, for failure runs.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tools/feedserver/FeedServer.h"

namespace tools {

class FeedSite {
 public:
  enum class Misbehaviour { Stall, Endless, Malformed, NotFound };

  FeedSite(FeedServer& server, const std::filesystem::path& folder) : _server(server) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (!entry.is_regular_file()) continue;
      std::string path = "/" + entry.path().lexically_relative(folder).generic_string();
      Publish(path, Read(entry.path()));
    }
  }

  // Serves text at path, "{{SERVER}}" replaced.
  void Publish(const std::string& path, std::string body) {
    if (IsText(path)) body = Substitute(body);
    _server.Serve(path, std::move(body), TypeOf(path));
  }
  // Makes path go wrong: hold the answer back, send without end, send broken XML, or not be there.
  void Misbehave(const std::string& path, Misbehaviour how,
                 std::chrono::milliseconds stall = std::chrono::seconds(30)) {
    switch (how) {
      case Misbehaviour::Stall:
        _server.Route(path, [this, stall](auto&, httplib::Response& r) {
          _server.Stall(stall);
          r.set_content("late", "text/plain");
        });
        break;
      case Misbehaviour::Endless:
        _server.Route(path, [this](auto&, httplib::Response& r) {
          r.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
            std::string chunk(16 * 1024, '<');
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return !_server.Stopping() && sink.write(chunk.data(), chunk.size());
          });
        });
        break;
      case Misbehaviour::Malformed: _server.Serve(path, "<LOAD><Img priority=\"3\" scale=", "application/xml"); break;
      case Misbehaviour::NotFound: _server.Serve(path, "not found", "text/plain", 404); break;
    }
  }
  static bool ParseMisbehaviour(const std::string& name, Misbehaviour& out) {
    static const std::map<std::string, Misbehaviour> names = {{"stall", Misbehaviour::Stall},
                                                              {"endless", Misbehaviour::Endless},
                                                              {"malformed", Misbehaviour::Malformed},
                                                              {"404", Misbehaviour::NotFound}};
    auto it = names.find(name);
    if (it == names.end()) return false;
    out = it->second;
    return true;
  }

  std::string Substitute(std::string text) const {
    const std::string key = "{{SERVER}}";
    std::string base = _server.Url("");
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + base.size()))
      text.replace(at, key.size(), base);
    return text;
  }

 private:
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static bool IsText(const std::string& path) {
    return path.ends_with(".xml") || path.ends_with(".html") || path.ends_with(".txt");
  }
  static std::string TypeOf(const std::string& path) {
    if (path.ends_with(".xml")) return "application/xml";
    if (path.ends_with(".html")) return "text/html";
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".mp4")) return "video/mp4";
    return "text/plain";
  }

  FeedServer& _server;
};

}  // namespace tools
