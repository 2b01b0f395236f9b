#pragma once
// Hands the server's analytics events to the analytics service in its form of names and values. Until the
// FirebaseManager has finished its initialisation, events wait in a queue of at most 25; later ones are
// dropped. Main thread.

#include <memory>
#include <string>
#include <vector>

class CustomAnalyticsEvent;

class FirebaseReporter {
 public:
  // Flushes the (then empty) queue.
  FirebaseReporter();

  // Logs the event at once when the manager is initialised; otherwise queues it while fewer than
  // maxEventCount wait, and drops it silently after that. A null event is skipped.
  void Report(const std::shared_ptr<CustomAnalyticsEvent>& event);
  // LogEvent for every queued event, in order; the queue keeps them.
  void FlushEventQueue();
  // Logs "=== " + the formatted name, then gives the event to the analytics service: with its formatted
  // parameters when it has any, by its name alone otherwise.
  void LogEvent(const CustomAnalyticsEvent& event);

  const std::vector<std::shared_ptr<CustomAnalyticsEvent>>& queuedEvents() const { return events; }

 private:
  std::string userId;  // nothing reads it
  std::vector<std::shared_ptr<CustomAnalyticsEvent>> events;
  int maxEventCount = 25;
};
