#include "engine/scene/JsonText.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace engine {

using nlohmann::json;

namespace {

// Builds the document from the parser's events, refusing to go deeper than MAX_DEPTH.
class DocumentBuilder : public nlohmann::json_sax<json> {
 public:
  explicit DocumentBuilder(json& root) : _root(root) {}

  bool null() override { return Add(nullptr); }
  bool boolean(bool v) override { return Add(v); }
  bool number_integer(number_integer_t v) override { return Add(v); }
  bool number_unsigned(number_unsigned_t v) override { return Add(v); }
  bool number_float(number_float_t v, const string_t&) override { return Add(v); }
  bool string(string_t& v) override { return Add(std::move(v)); }
  bool binary(binary_t& v) override { return Add(json::binary(std::move(v))); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool key(string_t& k) override {
    // operator[] creates the slot, or finds the one already there, so for a duplicate key the
    // later value wins. The pointer is used by the very next value, before another key can replace
    // it.
    _member = &(*_open.back())[k];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t offset, const std::string&, const nlohmann::detail::exception& e) override {
    _offset = offset;
    _error = e.what();
    return false;
  }

  bool TooDeep() const { return _tooDeep; }
  const std::string& Error() const { return _error; }
  size_t Offset() const { return _offset; }

 private:
  // Stores a value where the parser stands: as the root when no container is open, at the end of
  // an open array, or in the slot that key() chose. Returns its final address, which Open needs
  // for the stack.
  json* Place(json&& value) {
    if (_open.empty()) {
      _root = std::move(value);
      return &_root;
    }
    json& parent = *_open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *_member = std::move(value);
    return _member;
  }
  bool Add(json&& value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json&& container) {
    // With 100 containers open, the next one is refused. Returning false stops the parser without
    // a call to parse_error, so _tooDeep is the only trace of this failure.
    if (static_cast<int>(_open.size()) >= JsonText::MAX_DEPTH) {
      _tooDeep = true;
      return false;
    }
    // The stacked pointers stay valid because a parent gets no new element while one of its
    // children is still open.
    _open.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    _open.pop_back();
    return true;
  }

  json& _root;
  std::vector<json*> _open;
  json* _member = nullptr;
  bool _tooDeep = false;
  std::string _error;
  size_t _offset = 0;
};

struct Position {
  size_t line = 1;
  size_t column = 0;
};

// Where the first bracket beyond MAX_DEPTH opens. The parser accepted everything before it, so a light
// scan that knows strings and comments finds it.
Position DeepestOpening(std::string_view text) {
  Position at;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    ++at.column;
    if (c == '\n') {
      ++at.line;
      at.column = 0;
    } else if (c == '"') {
      // Brackets inside a string must not count towards the depth, so the string is skipped as a
      // whole.
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // The character after a backslash is passed over, so an escaped quote does not end the
        // string.
        if (text[i] == '\\') ++i;
        ++at.column;
      }
      ++at.column;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      // Block comments may span lines, so newlines are counted here as well as in the main loop.
      for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
        ++at.column;
        if (text[i] == '\n') {
          ++at.line;
          at.column = 0;
        }
      }
      ++i;
    } else if (c == '[' || c == '{') {
      // The same limit as in DocumentBuilder::Open: the 101st bracket open at once is the one that
      // was refused.
      if (++depth > JsonText::MAX_DEPTH) return at;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return at;
}

// "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ...; last read: ..."
// without the library's tag and the echo of the bytes it read.
std::string Tidied(std::string what) {
  size_t tagEnd = what.find("] ");
  if (tagEnd != std::string::npos) what = what.substr(tagEnd + 2);
  size_t lastRead = what.find("; last read");
  // Everything after the echo goes with it.
  if (lastRead != std::string::npos) what = what.substr(0, lastRead);
  return what;
}

// Line and column of a byte offset, counted as the parser counts them.
Position PositionOf(std::string_view text, size_t offset) {
  Position at;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++at.line;
      at.column = 0;
    } else {
      ++at.column;
    }
  }
  return at;
}

std::string At(Position p) {
  return "parse error at line " + std::to_string(p.line) + ", column " + std::to_string(p.column);
}

// Appends the quotation of value to out until out reaches budget characters.
void Append(const json& value, std::string& out, size_t budget) {
  // Tested on entry and in both loops, so the recursion ends soon after the budget is reached. The
  // result may run somewhat past it, as closing brackets are still added; Quote does the exact
  // cut.
  if (out.size() >= budget) return;
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it) {
      if (!first) out += ',';
      first = false;
      // The replace handler matters: by default dump throws on invalid UTF-8, and the shortening
      // of long texts below can split a character.
      out += json(it.key()).dump(-1, ' ', false, json::error_handler_t::replace);
      out += ':';
      Append(it.value(), out, budget);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    bool first = true;
    for (auto it = value.begin(); it != value.end() && out.size() < budget; ++it) {
      if (!first) out += ',';
      first = false;
      Append(*it, out, budget);
    }
    out += ']';
  } else if (value.is_string() && value.get_ref<const std::string&>().size() > budget) {
    // Only the start of a long text can show.
    out += json(value.get_ref<const std::string&>().substr(0, budget))
               .dump(-1, ' ', false, json::error_handler_t::replace);
  } else {
    out += value.dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

}  // namespace

bool JsonText::Parse(std::string_view text, json& out, std::string& error, bool allowComments) {
  // The parser takes a NUL byte for the end of the text; JSON text never holds one.
  if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error = At(PositionOf(text, nul + 1)) + ": a NUL byte, which JSON text cannot hold";
    return false;
  }
  json parsed;
  DocumentBuilder builder(parsed);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, allowComments);
  } catch (const std::exception& e) {
    // The parser reports through the builder; this is only a guard against an allocation failure.
    error = std::string("parse error: ") + e.what();
    return false;
  }
  if (ok) {
    out = std::move(parsed);
    return true;
  }
  if (builder.TooDeep()) {
    error = At(DeepestOpening(text)) + ": values nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
  } else if (builder.Error().find("parse error at line") != std::string::npos) {
    error = Tidied(builder.Error());
  } else {
    error = At(PositionOf(text, builder.Offset())) + ": " + Tidied(builder.Error());
  }
  return false;
}

std::string JsonText::Quote(const json& value, size_t limit) {
  std::string out;
  // One character more than the limit is enough to tell a value that fits from one that must be
  // cut. With limit 40 the budget is 41, and a result of 41 or more characters becomes its first
  // 37 and "...".
  Append(value, out, limit + 1);
  if (out.size() <= limit) return out;
  return out.substr(0, limit > 3 ? limit - 3 : 0) + "...";
}

}  // namespace engine
