/*
 * Keeps a moment as a UTC time point plus an offset in minutes, and converts it to and from ISO
 * text and calendar dates. Local fields come from adding the offset to the UTC time and reading
 * the sum with gmtime_r, so the machine's time zone plays no part there. Only Now consults that
 * zone, and ParseIso borrows its offset for text that has none. Now also reads the two test
 * globals, which have no lock.
 */
#include "engine/io/DateTime.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {
// Added to the test clock as well as to the real one.
std::chrono::seconds g_clockOffset{0};
std::function<std::chrono::system_clock::time_point()> g_testClock;

struct LocalFields {
  int year, month, day;
};

// The date as seen at the value's own offset: 23:30 UTC with an offset of 120 minutes falls on the
// next day.
LocalFields Fields(const DateTime& d) {
  auto local = d.utc + std::chrono::minutes(d.offsetMinutes);
  time_t t = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(local));
  std::tm tm{};
  gmtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Days since 1970-01-01 of a civil date (Howard Hinnant's algorithm).
long DaysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the day number of 1970-01-01 in this count. For that date y is 1969, era 4, yoe 369,
  // doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long>(doe) - 719468;
}
}  // namespace

void DateTime::SetClockOffsetForTests(std::chrono::seconds offset) { g_clockOffset = offset; }
void DateTime::SetClockForTests(std::function<std::chrono::system_clock::time_point()> clock) {
  g_testClock = std::move(clock);
}

DateTime DateTime::Now() {
  DateTime d;
  d.utc = (g_testClock ? g_testClock() : std::chrono::system_clock::now()) + g_clockOffset;
  time_t t = std::chrono::system_clock::to_time_t(d.utc);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_gmtoff is in seconds east of UTC, daylight saving included: 7200 gives 120.
  d.offsetMinutes = static_cast<int>(tm.tm_gmtoff / 60);
  return d;
}

std::string DateTime::ToIso() const {
  using namespace std::chrono;
  auto local = utc + minutes(offsetMinutes);
  auto secs = time_point_cast<seconds>(local);
  // The cast rounds toward zero, which before 1970 is upward. A quarter second before 1970 gives
  // 0, is stepped back to -1, and leaves a positive fraction of .75.
  if (secs > local) secs -= seconds(1);
  auto ticks = duration_cast<nanoseconds>(local - secs).count() / 100;  // 100 ns units
  time_t t = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&t, &tm);
  int off = offsetMinutes;
  char sign = off < 0 ? '-' : '+';
  // The sign is printed apart, so -30 becomes "-00:30"; dividing the negative value would lose the
  // sign in the hours.
  if (off < 0) off = -off;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<long long>(ticks), sign, off / 60, off % 60);
  return buf;
}

std::optional<DateTime> DateTime::ParseIso(const std::string& s) {
  int y, mo, d, h, mi, sec;
  int consumed = 0;
  // %n stores how far the scan got and is not counted in the 6.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &consumed) != 6) return std::nullopt;
  // The clock counts nanoseconds from 1970 in 64 bits (years 1678..2262): a date outside the
  // years below would overflow it.
  if (y < 1900 || y > 2200 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 ||
      sec < 0 || sec > 60)
    return std::nullopt;
  size_t i = static_cast<size_t>(consumed);
  long long frac100ns = 0;
  if (i < s.size() && s[i] == '.') {
    ++i;
    int digits = 0;
    while (i < s.size() && isdigit(static_cast<unsigned char>(s[i]))) {
      // Digits past the seventh are read but dropped, and fewer are scaled up: ".25" gives 2500000
      // units of 100 ns.
      if (digits < 7) {
        frac100ns = frac100ns * 10 + (s[i] - '0');
        digits++;
      }
      ++i;
    }
    if (digits == 0) return std::nullopt;
    while (digits++ < 7) frac100ns *= 10;
  }
  int offset = 0;
  if (i < s.size()) {
    if (s[i] == 'Z') {
      ++i;
    } else if (s[i] == '+' || s[i] == '-') {
      int oh, om;
      if (std::sscanf(s.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh < 0 || oh > 23 || om < 0 || om > 59)
        return std::nullopt;
      offset = (oh * 60 + om) * (s[i] == '-' ? -1 : 1);
      // Counts a sign and "hh:mm". Text ending in "+5:30" overshoots the end and is refused by the
      // length check below.
      i += 6;
    } else {
      return std::nullopt;
    }
  } else {
    // No offset: a local time of this machine.
    offset = Now().offsetMinutes;
  }
  if (i != s.size()) return std::nullopt;
  using namespace std::chrono;
  long days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  auto local = system_clock::time_point(seconds(static_cast<long long>(days) * 86400 + h * 3600 + mi * 60 + sec)) +
               duration_cast<system_clock::duration>(nanoseconds(frac100ns * 100));
  DateTime out;
  // 10:00 at +02:00 is stored as 08:00 UTC.
  out.utc = local - minutes(offset);
  out.offsetMinutes = offset;
  return out;
}

int DateTime::Year() const { return Fields(*this).year; }
int DateTime::Month() const { return Fields(*this).month; }
int DateTime::Day() const { return Fields(*this).day; }
// Each side uses its own offset, so one instant held with two offsets can count as different
// dates.
bool DateTime::SameDate(const DateTime& o) const {
  auto a = Fields(*this), b = Fields(o);
  return a.year == b.year && a.month == b.month && a.day == b.day;
}
// Offsets do not matter here; the result is negative when the argument is the later time.
double DateTime::SecondsSince(const DateTime& earlier) const {
  return std::chrono::duration<double>(utc - earlier.utc).count();
}
// The offset is kept, and a negative value moves back.
DateTime DateTime::AddSeconds(double s) const {
  DateTime d = *this;
  d.utc += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(s));
  return d;
}

}  // namespace engine
