// A web server for tests, bound to 127.0.0.1 on a free port and run on its own thread: fixed answers
// by path, files from a folder, hand-written handlers, and a record of the paths asked for.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tools {

class FeedServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  FeedServer() {
    _server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { Dispatch(q, r); });
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FeedServer() {
    _stopping = true;
    _server.stop();
    _thread.join();
  }
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  int Port() const { return _port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
  // True once the server is being stopped: long-running handlers end then.
  bool Stopping() const { return _stopping; }

  // Answers GET path with body.
  void Serve(const std::string& path, std::string body, std::string contentType = "text/plain", int status = 200) {
    Route(path, [body = std::move(body), contentType = std::move(contentType), status](auto&, auto& r) {
      r.status = status;
      r.set_content(body, contentType.c_str());
    });
  }
  // Answers GET path by a handler (may be added while the server runs).
  void Route(const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(handler);
  }
  // Serves the files under folder at prefix + relative path ("/videos/clip.mp4").
  void ServeFolder(const std::string& prefix, const std::filesystem::path& folder) {
    std::lock_guard lock(_mutex);
    _folders[prefix] = folder;
  }
  // Holds the answer for the given time, or until the server stops.
  void Stall(std::chrono::milliseconds duration) const {
    auto end = std::chrono::steady_clock::now() + duration;
    while (!_stopping && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  std::vector<std::string> Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
  }
  int RequestCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (auto& p : _requests) n += p == path;
    return n;
  }

 private:
  void Dispatch(const httplib::Request& q, httplib::Response& r) {
    Handler handler;
    std::filesystem::path file;
    {
      std::lock_guard lock(_mutex);
      _requests.push_back(q.path);
      if (auto it = _routes.find(q.path); it != _routes.end()) handler = it->second;
      for (auto& [prefix, folder] : _folders)
        if (!handler && q.path.starts_with(prefix) && q.path.find("..") == std::string::npos)
          file = folder / q.path.substr(prefix.size());
    }
    if (handler) return handler(q, r);
    if (!file.empty() && std::filesystem::is_regular_file(file)) return ServeFile(file, r);
    r.status = 404;
    r.set_content("not found", "text/plain");
  }
  // Whole files with range support, as players that seek within a video ask for parts of it.
  static void ServeFile(const std::filesystem::path& file, httplib::Response& r) {
    std::ifstream in(file, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    r.set_content(body, "application/octet-stream");
  }

  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::atomic<bool> _stopping{false};
  mutable std::mutex _mutex;
  std::map<std::string, Handler> _routes;
  std::map<std::string, std::filesystem::path> _folders;
  std::vector<std::string> _requests;
};

}  // namespace tools
