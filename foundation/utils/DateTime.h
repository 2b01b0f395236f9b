#pragma once
// A moment as the helpers and the formatter see it: 100-nanosecond ticks since 0001-01-01 00:00:00 on the
// proleptic Gregorian calendar, and a kind (UTC, local or unspecified) that is carried along, never applied.
// The range is that of years 1 to 9999; arithmetic that would leave it stops at its ends, so no value from
// outside can overflow a conversion.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr int64_t kMinTicks = 0;
  static constexpr int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;  // 1970-01-01

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  // Civil fields, from the ticks.
  struct Fields {
    int year, month, day, hour, minute, second, dayOfWeek;  // dayOfWeek: 0 Sunday .. 6 Saturday
    int64_t fractionTicks;                                  // 0 .. 9'999'999
  };

  static constexpr DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                      DateTimeKind kind = DateTimeKind::Unspecified) {
    return {Clamp(static_cast<__int128>(DaysFromCivil(year, month, day)) * kTicksPerDay +
                  (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond),
            kind};
  }

  // Adds a count of units (ticks per unit given), stopping at the ends of the range.
  constexpr DateTime Plus(int64_t count, int64_t ticksPerUnit) const {
    return {Clamp(static_cast<__int128>(ticks) + static_cast<__int128>(count) * ticksPerUnit), kind};
  }

  constexpr Fields ToFields() const {
    int64_t days = ticks / kTicksPerDay;
    int64_t rest = ticks % kTicksPerDay;
    int y = 0, m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    int64_t seconds = rest / kTicksPerSecond;
    return {y,
            m,
            d,
            static_cast<int>(seconds / 3600),
            static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60),
            static_cast<int>((days + 1) % 7),  // 0001-01-01 was a Monday
            rest % kTicksPerSecond};
  }

  friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
  friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }

 private:
  static constexpr int64_t Clamp(__int128 t) {
    return static_cast<int64_t>(std::clamp<__int128>(t, kMinTicks, kMaxTicks));
  }
  // Days since 0001-01-01 (H. Hinnant's civil-date algorithms, shifted to that origin).
  static constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 based, then to 0001-01-01
  }
  static constexpr void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
  }
};

static_assert(DateTime::FromCivil(1970, 1, 1).ticks == DateTime::kUnixEpochTicks);
static_assert(DateTime::FromCivil(1, 1, 1).ticks == 0);
static_assert(DateTime::FromCivil(9999, 12, 31, 23, 59, 59).ticks == DateTime::kMaxTicks - 9'999'999);

}  // namespace Engine
