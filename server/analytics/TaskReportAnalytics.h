#pragma once
// The server's analytics events for the analytics service. Finishes in its first update: it hands each
// event, in order, to the FirebaseManager's reporter; without a manager, or before it has a reporter, the
// events are dropped.

#include <memory>

#include "server/analytics/CustomAnalyticsEvent.h"
#include "foundation/tasks/Task.h"

class TaskReportAnalytics : public TaskKind<TaskReportAnalytics> {
 public:
  ENGINE_TYPE_NAME(TaskReportAnalytics)
  Wire::List<std::shared_ptr<CustomAnalyticsEvent>> events;
  WIRE_FIELDS(TaskReportAnalytics, events)
  TaskResult Update() override;
};
