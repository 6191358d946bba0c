// Unix time conversions with a date range of years 1 to 9999, and a read/write diagnostic.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

using DateTime = std::chrono::sys_seconds;

class DateTimeExtension {
 public:
  static inline const DateTime epoch{std::chrono::seconds(0)};
  static const DateTime MinValue;  // 0001-01-01 00:00:00
  static const DateTime MaxValue;  // 9999-12-31 23:59:59

  static int64_t ToUnixTime(DateTime dateTime);
  static DateTime FromUnixTime(int64_t seconds);
  // The default when the text is not a 64-bit integer; the default and a log line when out of range.
  static DateTime FromUnixTime(const std::string& text, DateTime fallback);
  static std::string Format(DateTime dateTime);
  static void RunReadWriteTest();
};

}  // namespace game
