// Parsing JSON text that comes from files: content, the catalogue, preferences. A parse never throws
// and never recurses: a number too large for a double, text that is not JSON and values nested deeper
// than MAX_DEPTH all come back as one error with the line and column where reading stopped.
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class JsonText {
 public:
  // Deeper than any authored file needs, and shallow enough that code walking a value recursively
  // (copying, comparing, serialising) stays far from the end of a worker thread's stack.
  static constexpr int MAX_DEPTH = 100;

  // Parses the whole of text into out. Comments (// and /* */) are allowed when asked for. On failure
  // returns false with error "parse error at line L, column C: reason"; a NUL byte anywhere is one.
  static bool Parse(std::string_view text, nlohmann::json& out, std::string& error, bool allowComments = true);

  // A value as it reads in JSON, cut to at most limit characters ("..." at the end when cut). Only as
  // much of the value is visited as the quotation shows, so a huge or deep value costs no more.
  static std::string Quote(const nlohmann::json& value, size_t limit = 40);
};

}  // namespace engine
