/*
 * Converts between Unix time and DateTime and formats moments and durations. The current time
 * enters through UtcNow, and conversions in both directions go through tick offsets from
 * UnixStartTime, so they share one epoch.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/utils/Utils.h"
#include "platform/core/Time.h"

namespace Engine {
namespace {

DateTime UtcNow() { return Utils::FromUnixTimeMillis(platform::Time::UtcNowMilliseconds()); }

// A float count cut toward zero, kept inside int range (and 0 for NaN) so no value is undefined to convert.
int32_t TruncateToInt(double value) {
  // NaN has to go first: it compares false with both bounds and would reach the cast.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

}  // namespace

int64_t Utils::UnixTimeMillis() {
  return (UtcNow().ticks - UnixStartTime.ticks) / DateTime::kTicksPerMillisecond;
}

int64_t Utils::GetUnixTime64(std::optional<DateTime> moment) {
  const DateTime m = moment ? *moment : UtcNow();
  // Integer division cuts toward zero, so a moment 1.5 seconds before the epoch gives -1, not -2.
  return (m.ticks - UnixStartTime.ticks) / DateTime::kTicksPerSecond;
}

int32_t Utils::GetUnixTime(std::optional<DateTime> moment) {
  const int64_t seconds = GetUnixTime64(moment);
  // Seconds beyond the 32-bit range stick at its nearest end instead of wrapping to the other
  // sign.
  return static_cast<int32_t>(std::clamp<int64_t>(seconds, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

DateTime Utils::FromUnixTimeMillis(int64_t milliseconds) {
  return UnixStartTime.Plus(milliseconds, DateTime::kTicksPerMillisecond);
}

DateTime Utils::FromUnixTimeSeconds(int64_t seconds) { return UnixStartTime.Plus(seconds, DateTime::kTicksPerSecond); }

std::string Utils::FormatUnixTimeMillis(int64_t milliseconds, std::string_view pattern) {
  return FormatDate(FromUnixTimeMillis(milliseconds), pattern);
}

std::string Utils::FormatUnixTimeSeconds(int64_t seconds, std::string_view pattern) {
  return FormatDate(FromUnixTimeSeconds(seconds), pattern);
}

std::string Utils::GetCurrentStringTime() { return FormatDate(UtcNow(), "yyyy-MM-dd HH:mm:ss"); }

// Minutes and seconds are cut separately and not padded: 125.7 gives "2:5". fmod keeps the sign of
// its input, so -65 gives "-1:-5"; NaN gives "0:0".
std::string Utils::ToStringTime(float seconds) {
  const int32_t minutes = TruncateToInt(seconds / 60.0f);
  const int32_t rest = TruncateToInt(std::fmod(seconds, 60.0f));
  return std::to_string(minutes) + ":" + std::to_string(rest);
}

}  // namespace Engine
