/*
 * Passes a batch of server events to the reporter in one update, returning Done on every path, so
 * nothing is retried.
 */
#include "server/analytics/TaskReportAnalytics.h"

#include <string>

#include "foundation/core/Logger.h"
#include "server/analytics/FirebaseManager.h"
#include "server/analytics/FirebaseReporter.h"

TaskResult TaskReportAnalytics::Update() {
  if (!events || events->empty()) return TaskResult::Done;
  Engine::Logger::Log("Received event: " + std::to_string(events->size()));
  FirebaseManager* manager = FirebaseManager::GetInstance();
  if (manager == nullptr) return TaskResult::Done;
  const auto reporter = manager->GetReporter();
  // GetReporter has already logged the missing reporter as an error.
  if (!reporter) return TaskResult::Done;
  for (const auto& event : *events) reporter->Report(event);
  return TaskResult::Done;
}
