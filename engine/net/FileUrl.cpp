#include "engine/net/FileUrl.h"

#include <cctype>
#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view FILE_SCHEME = "file://";

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two more characters must follow the percent sign: "%41" gives 'A' (4 * 16 + 1 = 65), while
    // "%4" at the end makes the whole text undecodable.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    char c = static_cast<char>(hi * 16 + lo);
    if (c == '\0') return std::nullopt;
    out += c;
    i += 2;
  }
  return out;
}

// Whether every component of folder leads path (both already canonical).
bool IsInside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // trailing separator
    // Whole components are compared, so /data/app2/x is not inside /data/app although the strings
    // share a prefix.
    if (p == path.end() || *p != *f) return false;
  }
  // Something must remain after the folder's components, so the folder itself does not count as
  // inside.
  return p != path.end();
}

WebRequest::Outcome Failure(WebRequest::Result result, std::string error) {
  WebRequest::Outcome o;
  o.result = result;
  o.error = std::move(error);
  return o;
}

}  // namespace

bool FileUrl::IsFileUrl(std::string_view url) { return StartsWithNoCase(url, FILE_SCHEME); }

std::optional<fs::path> FileUrl::ToPath(std::string_view url) {
  if (!IsFileUrl(url)) return std::nullopt;
  std::string_view rest = url.substr(FILE_SCHEME.size());
  if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(std::string_view("localhost").size());
  if (rest.empty() || rest.front() != '/') return std::nullopt;  // a host other than this machine
  if (rest.find('\0') != std::string_view::npos) return std::nullopt;
  return fs::path(std::string(rest));
}

std::optional<fs::path> FileUrl::ResolveInside(const fs::path& path, const fs::path& folder, std::string* error) {
  std::error_code ec;
  if (folder.empty()) {
    *error = "No data folder to serve file addresses from";
    return std::nullopt;
  }
  fs::path realFolder = fs::canonical(folder, ec);
  if (ec) {
    *error = "Data folder not found: " + folder.string();
    return std::nullopt;
  }
  fs::path real = fs::canonical(path, ec);
  if (ec) {
    *error = "File not found: " + path.string();
    return std::nullopt;
  }
  if (!IsInside(real, realFolder)) {
    *error = "Refused: " + path.string() + " is outside the data folder";
    return std::nullopt;
  }
  if (!fs::is_regular_file(real, ec)) {
    *error = "Not a file: " + path.string();
    return std::nullopt;
  }
  return real;
}

WebRequest::Outcome FileUrl::Read(std::string_view url, const fs::path& folder, int64_t maxBytes) {
  using R = WebRequest::Result;
  auto path = ToPath(url);
  if (!path) return Failure(R::ConnectionError, "Malformed file address: " + std::string(url));
  std::string error;
  auto real = ResolveInside(*path, folder, &error);
  // Addresses built from raw paths are taken as they stand; an encoded one is decoded only when the
  // raw reading names nothing.
  if (!real && path->string().find('%') != std::string::npos && error.starts_with("File not found")) {
    if (auto decoded = PercentDecoded(path->string())) {
      std::string second;
      // The decoded path is resolved and checked afresh, since decoding can bring in ".." or
      // separators that the raw reading did not have.
      real = ResolveInside(*decoded, folder, &second);
      // A second "not found" keeps the first message, which shows the path as the address spelled
      // it.
      if (!real && !second.starts_with("File not found")) error = second;
    }
  }
  if (!real) return Failure(R::ConnectionError, error);

  std::error_code ec;
  auto size = fs::file_size(*real, ec);
  if (ec) return Failure(R::ConnectionError, "Cannot read " + path->string());
  // Checked before the body is resized, so an oversized file costs no memory; exactly maxBytes is
  // still accepted.
  if (static_cast<int64_t>(size) > maxBytes)
    return Failure(R::DataProcessingError, "Body larger than " + std::to_string(maxBytes) + " bytes");
  std::ifstream in(*real, std::ios::binary);
  WebRequest::Outcome o;
  o.body.resize(size);
  if (!in.read(o.body.data(), static_cast<std::streamsize>(size)))
    return Failure(R::ConnectionError, "Cannot read " + path->string());
  o.result = R::Success;
  return o;
}

}  // namespace engine
