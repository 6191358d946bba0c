// The engine log: plain text lines without levels, to standard error and optionally a file.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  // Writes one line. Safe from any thread.
  static void Line(std::string_view text);

  // Joins the arguments with operator<< into one line.
  template <class... Args>
  static void Write(const Args&... args) {
    std::ostringstream s;
    (s << ... << args);
    Line(s.str());
  }

  // Text from outside (a feed, a page, a file, a script) made fit for one log line: control bytes
  // written as escapes ("\n", "\x1b"; other bytes, the backslash too, stay as they are), and anything
  // beyond maxBytes cut with the length noted.
  static std::string Outside(std::string_view text, size_t maxBytes = 300);

  static bool OpenFile(const std::string& path);
  static void CloseFile();
  static void SetStderr(bool on);

  // Tests capture lines; the returned id removes the capture again.
  using Sink = std::function<void(const std::string&)>;
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Collects log lines for as long as it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> Lines() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  struct State;
  State* _state;
  int _id;
};

}  // namespace engine
