/*
 * Fans each log line out under one mutex: to standard error if enabled, to the open file if there
 * is one, then to the registered sinks in id order. The settings live in a single LogState reached
 * through State, so threads can log and reconfigure at the same time. LogCapture is itself a sink,
 * keeping its lines in a separately locked list.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {
struct LogState {
  std::mutex mutex;
  FILE* file = nullptr;
  bool toStderr = true;
  int nextSink = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& State() {
  // Built on first use, so code running during static initialisation can already log.
  static LogState s;
  return s;
}
}  // namespace

void Log::Line(std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::string line(text);
  if (s.toStderr) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  if (s.file) {
    std::fprintf(s.file, "%s\n", line.c_str());
    std::fflush(s.file);
  }
  // Sinks run with the mutex held, so a sink must not call back into Log: that would lock it twice
  // on one thread.
  for (auto& [id, sink] : s.sinks) sink(line);
}

std::string Log::Outside(std::string_view text, size_t maxBytes) {
  std::string out;
  size_t n = std::min(text.size(), maxBytes);
  out.reserve(n + 16);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          static const char* hex = "0123456789abcdef";
          out += "\\x";
          // High half of the byte, then the low: 0x1b gives '1' and 'b'.
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (text.size() > n) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

bool Log::OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // Appends to what the file already holds; if opening fails the pointer is null and file output
  // stays off.
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetStderr(bool on) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  s.sinks[id] = std::move(sink);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

struct LogCapture::State {
  mutable std::mutex mutex;
  std::vector<std::string> lines;
};

LogCapture::LogCapture() : _state(new State) {
  State* st = _state;
  _id = Log::AddSink([st](const std::string& line) {
    std::lock_guard lock(st->mutex);
    st->lines.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // Unregister first: the sink holds a raw pointer to the state, and RemoveSink's lock waits out a
  // line still being delivered.
  Log::RemoveSink(_id);
  delete _state;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(_state->mutex);
  return _state->lines;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(_state->mutex);
  size_t n = 0;
  for (const auto& l : _state->lines)
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(_state->mutex);
  _state->lines.clear();
}

}  // namespace engine
