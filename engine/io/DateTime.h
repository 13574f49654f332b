#pragma once
// Local date and time as the game stores it: ISO 8601 with seven fractional digits and the
// UTC offset ("2026-12-23T14:05:09.1234567+01:00"). The clock can be moved in tests.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct DateTime {
  std::chrono::system_clock::time_point utc{};
  int offsetMinutes = 0;  // local offset from UTC at that moment

  static DateTime Now();  // the (possibly overridden) local now
  std::string ToIso() const;
  static std::optional<DateTime> ParseIso(const std::string& text);

  // Local calendar fields.
  int Year() const;
  int Month() const;
  int Day() const;
  bool SameDate(const DateTime& other) const;  // same local year, month and day
  double HoursSince(const DateTime& earlier) const { return SecondsSince(earlier) / 3600.0; }
  double SecondsSince(const DateTime& earlier) const;
  DateTime AddSeconds(double s) const;

  // Tests move time: Now() returns real now + offset.
  static void SetClockOffsetForTests(std::chrono::seconds offset);
  // Tests drive time: Now() returns what the function says (UTC); empty puts the real clock
  // back. A test can tie the date to the simulated frames so a loaded machine changes nothing.
  static void SetClockForTests(std::function<std::chrono::system_clock::time_point()> clock);
};

}  // namespace engine
