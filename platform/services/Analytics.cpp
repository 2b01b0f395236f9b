/*
 * Reaches the current analytics service through its slot and writes the desktop service's events
 * to the engine log as single lines.
 */
#include "platform/services/Analytics.h"

#include <utility>

#include "platform/Log.h"
#include "platform/services/ServiceSlot.h"

namespace platform {

using AnalyticsSlot = ServiceSlot<Analytics, DesktopAnalytics>;

Analytics& Analytics::Current() { return AnalyticsSlot::Current(); }
void Analytics::Install(std::unique_ptr<Analytics> service) { AnalyticsSlot::Install(std::move(service)); }

// The wrapper moves the answer to a later frame, which matters on the desktop, where the service
// answers before returning.
void Analytics::FixDependenciesAsync(FixDone done) { DoFixDependencies(OnMainThreadLater(std::move(done))); }

void DesktopAnalytics::DoLogEvent(std::string_view eventName) {
  Log::Info("Analytics event: " + std::string(eventName));
}

void DesktopAnalytics::DoLogEventWithParameters(std::string_view eventName,
                                                const std::vector<AnalyticsParameter>& parameters) {
  std::string line = "Analytics event: " + std::string(eventName);
  // Event "level_up" with level = 3 logs "Analytics event: level_up level=3". Values are not
  // quoted or escaped.
  for (const auto& parameter : parameters) line += " " + parameter.name + "=" + parameter.value;
  Log::Info(line);
}

}  // namespace platform
