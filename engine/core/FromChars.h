// std::from_chars for whole and floating-point numbers alike. The libc++ of Emscripten 3.1 reads only
// whole numbers; there the C library's strtod reads floating-point ones, held to what from_chars takes
// (no leading blanks or '+', no hexadecimal).
#pragma once

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__EMSCRIPTEN__)
  if constexpr (std::is_floating_point_v<T>) {
    std::string text(first, last);
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string::npos)
      return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    long double read = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(read);
    return {stop, std::errc()};
  } else {
    return std::from_chars(first, last, value);
  }
#else
  return std::from_chars(first, last, value);
#endif
}

}  // namespace engine
