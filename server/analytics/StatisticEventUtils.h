#pragma once
// The analytics service's form of the names and values the server sends: words split at capitals and
// lower-cased ("CityCaptured" -> "city_captured").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/wire/Wire.h"
#include "platform/services/Analytics.h"

class EventParameter;

class StatisticEventUtils {
 public:
  StatisticEventUtils() = delete;

  // "_" before every upper-case letter but a first one, then all lower case. Letter case is Unicode's
  // ("ZoneÉtat" -> "zone_état"), the same whatever the process locale; invalid UTF-8 reads as U+FFFD.
  static std::string StringFormatForEvent(std::string_view text);
  // One text parameter per entry, in order, its name and its value each formatted as above; a missing name
  // or value is the empty text, and a null entry carries nothing and is left out.
  static std::vector<platform::AnalyticsParameter> ConvertToFirebaseParameters(
      const Wire::List<std::shared_ptr<EventParameter>>& list);
};
