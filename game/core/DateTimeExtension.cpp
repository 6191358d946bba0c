/*
 * Converts between Unix seconds and sys_seconds, which carry no time zone, and prints them as
 * text. Parsing from text checks form and range before converting and otherwise returns the
 * caller's fallback. RunReadWriteTest runs the whole path: it reads the stored number, logs it as
 * a date, and stores the current one.
 */
#include "game/core/DateTimeExtension.h"

#include <charconv>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"

namespace game {

using namespace std::chrono;

const DateTime DateTimeExtension::MinValue = sys_days{year{1} / January / 1};
const DateTime DateTimeExtension::MaxValue = sys_days{year{9999} / December / 31} + hours{23} + minutes{59} + seconds{59};

int64_t DateTimeExtension::ToUnixTime(DateTime dateTime) { return (dateTime - epoch).count(); }

DateTime DateTimeExtension::FromUnixTime(int64_t s) { return epoch + seconds(s); }

DateTime DateTimeExtension::FromUnixTime(const std::string& text, DateTime fallback) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed: "12abc" stops after 12 and gives the fallback, as does a
  // leading space.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
  if (value < ToUnixTime(MinValue) || value > ToUnixTime(MaxValue)) {
    engine::Log::Write("Unix time ", text, " is outside the date range");
    return fallback;
  }
  return FromUnixTime(value);
}

std::string DateTimeExtension::Format(DateTime t) {
  // floor rounds towards the earlier day, so times before 1970 work: -1 second falls on 1969-12-31
  // and leaves 23:59:59.
  auto days = floor<std::chrono::days>(t);
  year_month_day ymd{days};
  hh_mm_ss hms{t - days};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<long>(hms.hours().count()), static_cast<long>(hms.minutes().count()),
                static_cast<long>(hms.seconds().count()));
  return buf;
}

void DateTimeExtension::RunReadWriteTest() {
  // On a first run the default "0" is logged as 1970-01-01 00:00:00.
  std::string last = engine::Preferences::GetString("UNIX_TIME", "0");
  engine::Log::Write("LAST UNIX TIME : ", last);
  engine::Log::Write("LAST DATETIME : ", Format(FromUnixTime(last, MinValue)));
  // Local time as Unix seconds: the wall clock shifted by the zone's offset.
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // One hour east of UTC adds 3600. As Format applies no zone, the stored number later prints as
  // the local clock time.
  int64_t localUnix = static_cast<int64_t>(now) + tm.tm_gmtoff;
  engine::Log::Write("Current UNIX TIME : ", localUnix);
  engine::Preferences::SetString("UNIX_TIME", std::to_string(localUnix));
  engine::Preferences::Save();
}

}  // namespace game
