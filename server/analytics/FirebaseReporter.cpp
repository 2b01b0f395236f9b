/*
 * Report either passes an event straight to LogEvent or queues it, depending on the manager's
 * initialised flag at that moment. LogEvent converts name and parameters through
 * StatisticEventUtils before the service sees them.
 */
#include "server/analytics/FirebaseReporter.h"

#include "foundation/core/Logger.h"
#include "platform/services/Analytics.h"
#include "server/analytics/CustomAnalyticsEvent.h"
#include "server/analytics/FirebaseManager.h"
#include "server/analytics/StatisticEventUtils.h"

FirebaseReporter::FirebaseReporter() { FlushEventQueue(); }

void FirebaseReporter::Report(const std::shared_ptr<CustomAnalyticsEvent>& event) {
  if (!event) return;
  const FirebaseManager* manager = FirebaseManager::GetInstance();
  if (manager != nullptr && manager->IsInitialized()) {
    LogEvent(*event);
  } else if (static_cast<int>(events.size()) < maxEventCount) {
    // With 24 events waiting the 25th still gets in; with 25 waiting the next is dropped.
    events.push_back(event);
  }
}

void FirebaseReporter::FlushEventQueue() {
  for (const auto& event : events) LogEvent(*event);
}

void FirebaseReporter::LogEvent(const CustomAnalyticsEvent& event) {
  const std::string name = StatisticEventUtils::StringFormatForEvent(event.eventName.value_or(std::string()));
  Engine::Logger::Log("=== " + name);
  auto parameters = StatisticEventUtils::ConvertToFirebaseParameters(event.parameters);
  // Also empty when the list is null or holds nothing but null entries.
  if (parameters.empty()) {
    platform::Analytics::Current().LogEvent(name);
  } else {
    platform::Analytics::Current().LogEvent(name, parameters);
  }
}
