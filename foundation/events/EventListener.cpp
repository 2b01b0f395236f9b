/*
 * Numbers subscriptions and writes the event log lines. Subscribe and unsubscribe lines depend on
 * logSubscribeUnsubscribe; WriteInvoke doesn't check it.
 */
#include "foundation/events/EventListener.h"

#include "platform/Log.h"

namespace event_detail {

std::uint64_t NextSerial() {
  // One counter for the whole process, so a Subscription can never name an entry of another channel.
  static std::atomic<std::uint64_t> next{1};
  // Returns the value before the increment, so the first serial is 1. Relaxed order suffices
  // because only uniqueness matters.
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace event_detail

void EventLogger::OnSubscribe(const EventListenerBase& listener, const EventSubscriber& subscriber) const {
  if (!logSubscribeUnsubscribe) return;
  platform::Log::Info(listener.eventName + " += " + subscriber.Text());
}

void EventLogger::OnUnSubscribe(const EventListenerBase& listener, const EventSubscriber& subscriber) const {
  if (!logSubscribeUnsubscribe) return;
  platform::Log::Info(listener.eventName + " -= " + subscriber.Text());
}

void EventLogger::WriteInvoke(const EventListenerBase& listener, const std::vector<std::string>& arguments) {
  std::string line = "Event [" + listener.eventName + "] >> ";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // Arguments "a" and "b" of event Opened give "Event [Opened] >> a, b".
    if (i > 0) line += ", ";
    line += arguments[i];
  }
  platform::Log::Info(line);
}
