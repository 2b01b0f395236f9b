/*
 * Keeps the process-wide event channels in one lazily built Hub and gives access to them through
 * static methods. The fixed channels are handed out by reference, and callers subscribe or trigger
 * on them directly. Resource changes take another path: three maps, for current amount, maximum
 * and income, hold a channel per resource kind, made when a handler is first added. Adding,
 * removing and firing for the three maps run through the same three helpers, which differ in
 * whether they may create a channel.
 */
#include "data/events/EventManager.h"

namespace {

// The two flags are easy to swap: subscriptions come first, triggers second.
std::shared_ptr<const EventLogger> MakeLogger(bool logSubscribeUnsubscribe, bool logTrigger) {
  return std::make_shared<const EventLogger>(logSubscribeUnsubscribe, logTrigger);
}

// Every channel of the hub, made together on first use.
struct Hub {
  // The loggers must stay declared before the channels. Members are initialised in declaration
  // order, and the channel initialisers below read these pointers.
  std::shared_ptr<const EventLogger> logNone = MakeLogger(false, false);
  std::shared_ptr<const EventLogger> logAll = MakeLogger(true, true);
  std::shared_ptr<const EventLogger> logSubscribe = MakeLogger(true, false);
  std::shared_ptr<const EventLogger> logTrigger = MakeLogger(false, true);

  EventListener<> onSetupBefore{"OnSetupBefore", logNone};
  EventListener<> onSetupAfter{"OnSetupAfter", logNone};
  EventListener<int> onWebSocketClosed{"OnWebSocketClosed", logNone};
  // Unlike its neighbours, this channel logs subscriptions as well as triggers.
  EventListener<int> onHttpRequestSendError{"OnHttpRequestSendError", logAll};
  EventListener<std::shared_ptr<AbstractRequest>> onHttpRequestStart{"OnHttpRequestStart", logNone};
  EventListener<std::shared_ptr<AbstractRequest>, std::shared_ptr<HTTP::Request>> onHttpRequestFinish{
      "OnHttpRequestFinish", logNone};
  EventListener<std::shared_ptr<ChatModel>, std::shared_ptr<IChatMessage>> onChatMessageAdd{"OnChatMessageAdd",
                                                                                           logNone};
  EventListener<std::shared_ptr<ChatModel>, std::shared_ptr<IChatMessage>> onChatMessageChange{
      "OnChatMessageChange", logNone};
  // This channel and onModelEvent log their triggers but not their subscriptions.
  EventListener<std::string> onSignal{"Tutorial OnSignal", logTrigger};
  EventListener<std::shared_ptr<ModelEvent>> onModelEvent{"OnModelEvent", logTrigger};
  EventListener<std::shared_ptr<GuiState>> onGuiStateChanged{"OnGuiStateChanged", logNone};
  EventListener<> onRequireToCloseUI{"OnRequireToCloseUI", logNone};

  // These maps start out empty; entries come from AddResourceListener.
  EventManager::CityResourceChannels cityResourceCurrentChanged;
  EventManager::CityResourceChannels cityResourceMaximumChanged;
  EventManager::CityResourceChannels cityResourceIncomeChanged;
};

// The local static is built on the first call, and the language makes that safe when several
// threads arrive at once. It also lets code that runs during static initialisation use the hub.
// The Hub's own initialisers must not call this function, since entering it again during
// construction is undefined behaviour.
Hub& TheHub() {
  static Hub hub;
  return hub;
}

// Finds or makes the channel for the kind, then subscribes the handler to it. The caller chooses
// which of the three maps is used.
void AddResourceListener(EventManager::CityResourceChannels& channels, const EventSubscriber& subscriber,
                         ResourceKind resourceType, const EventManager::CityResourceHandler& handler) {
  // Checked before the map is touched, so a null handler does not leave a channel behind.
  if (!handler) return;
  // operator[] inserts a null pointer for a kind not seen before. `channel` is a reference to that
  // map entry, so the assignment below fills the map itself.
  auto& channel = channels[resourceType];
  if (!channel) {
    // The name is the enumeration's text with "resourceEvent" joined on directly. The three maps
    // use the same names, so a name alone does not tell which kind of change a channel reports.
    channel = std::make_unique<EventManager::CityResourceListener>(
        Engine::EnumToString(resourceType) + "resourceEvent", TheHub().logNone);
  }
  channel->Subscribe(subscriber, handler);
}

// Hands the same subscriber and handler pair to the channel's UnSubscribe. A null handler or a
// kind without a channel leaves things as they are.
void RemoveResourceListener(EventManager::CityResourceChannels& channels, const EventSubscriber& subscriber,
                            ResourceKind resourceType, const EventManager::CityResourceHandler& handler) {
  if (!handler) return;
  // find is used rather than operator[], which would insert a null pointer that FireResourceEvent
  // would later dereference.
  auto found = channels.find(resourceType);
  if (found == channels.end()) return;
  found->second->UnSubscribe(subscriber, handler);
}

// The event's own type selects the channel, so handlers for one resource kind are not called for
// another. The map decides whether they hear of a current, maximum or income change.
void FireResourceEvent(const EventManager::CityResourceChannels& channels,
                       const std::shared_ptr<EventManager::CityResourceEvent>& data) {
  if (!data) return;
  auto found = channels.find(data->type);
  // A kind nobody has added a handler for has no channel, so its event is dropped and not kept for
  // later subscribers.
  if (found == channels.end()) return;
  found->second->Trigger(data);
}

}  // namespace

// The reference points into the hub. ServerModelEvent takes its logger from here, so its first use
// for a model class also builds the hub if that has not happened yet.
const std::shared_ptr<const EventLogger>& EventManager::logNone() { return TheHub().logNone; }
const std::shared_ptr<const EventLogger>& EventManager::logAll() { return TheHub().logAll; }
const std::shared_ptr<const EventLogger>& EventManager::logSubscribe() { return TheHub().logSubscribe; }
const std::shared_ptr<const EventLogger>& EventManager::logTrigger() { return TheHub().logTrigger; }

// The accessors return the hub's own channel, so subscribers and triggering code meet on the same
// object.
EventListener<>& EventManager::OnSetupBefore() { return TheHub().onSetupBefore; }
EventListener<>& EventManager::OnSetupAfter() { return TheHub().onSetupAfter; }
EventListener<int>& EventManager::OnWebSocketClosed() { return TheHub().onWebSocketClosed; }
EventListener<int>& EventManager::OnHttpRequestSendError() { return TheHub().onHttpRequestSendError; }
EventListener<std::shared_ptr<AbstractRequest>>& EventManager::OnHttpRequestStart() {
  return TheHub().onHttpRequestStart;
}
EventListener<std::shared_ptr<AbstractRequest>, std::shared_ptr<HTTP::Request>>& EventManager::OnHttpRequestFinish() {
  return TheHub().onHttpRequestFinish;
}
EventListener<std::shared_ptr<ChatModel>, std::shared_ptr<IChatMessage>>& EventManager::OnChatMessageAdd() {
  return TheHub().onChatMessageAdd;
}
EventListener<std::shared_ptr<ChatModel>, std::shared_ptr<IChatMessage>>& EventManager::OnChatMessageChange() {
  return TheHub().onChatMessageChange;
}
EventListener<std::string>& EventManager::OnSignal() { return TheHub().onSignal; }
EventListener<std::shared_ptr<ModelEvent>>& EventManager::OnModelEvent() { return TheHub().onModelEvent; }
EventListener<std::shared_ptr<GuiState>>& EventManager::OnGuiStateChanged() { return TheHub().onGuiStateChanged; }
EventListener<>& EventManager::OnRequireToCloseUI() { return TheHub().onRequireToCloseUI; }

// The map is read-only to callers, so they cannot add or drop kinds. The listeners in it can still
// be used, because a const unique_ptr does not make its target const. A lookup must allow for a
// missing kind.
const EventManager::CityResourceChannels& EventManager::eventCityResourceCurrentChanged() {
  return TheHub().cityResourceCurrentChanged;
}
const EventManager::CityResourceChannels& EventManager::eventCityResourceMaximumChanged() {
  return TheHub().cityResourceMaximumChanged;
}
const EventManager::CityResourceChannels& EventManager::eventCityResourceIncomeChanged() {
  return TheHub().cityResourceIncomeChanged;
}

// The matching Remove call has to name the same change and kind, since the three maps know nothing
// of each other.
void EventManager::AddListenerCityResourceCurrentChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                         const CityResourceHandler& handler) {
  AddResourceListener(TheHub().cityResourceCurrentChanged, subscriber, resourceType, handler);
}
void EventManager::AddListenerCityResourceMaximumChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                         const CityResourceHandler& handler) {
  AddResourceListener(TheHub().cityResourceMaximumChanged, subscriber, resourceType, handler);
}
void EventManager::AddListenerCityResourceIncomeChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                        const CityResourceHandler& handler) {
  AddResourceListener(TheHub().cityResourceIncomeChanged, subscriber, resourceType, handler);
}

void EventManager::RemoveListenerCityResourceCurrentChanged(const EventSubscriber& subscriber,
                                                            ResourceKind resourceType,
                                                            const CityResourceHandler& handler) {
  RemoveResourceListener(TheHub().cityResourceCurrentChanged, subscriber, resourceType, handler);
}
void EventManager::RemoveListenerCityResourceMaximumChanged(const EventSubscriber& subscriber,
                                                            ResourceKind resourceType,
                                                            const CityResourceHandler& handler) {
  RemoveResourceListener(TheHub().cityResourceMaximumChanged, subscriber, resourceType, handler);
}
void EventManager::RemoveListenerCityResourceIncomeChanged(const EventSubscriber& subscriber,
                                                           ResourceKind resourceType,
                                                           const CityResourceHandler& handler) {
  RemoveResourceListener(TheHub().cityResourceIncomeChanged, subscriber, resourceType, handler);
}

// A change of the current amount reaches this map alone; a change of maximum or income has to be
// fired through its own method.
void EventManager::FireEventCityResourceCurrentChanged(const std::shared_ptr<CityResourceEvent>& data) {
  FireResourceEvent(TheHub().cityResourceCurrentChanged, data);
}
void EventManager::FireEventCityResourceMaximumChanged(const std::shared_ptr<CityResourceEvent>& data) {
  FireResourceEvent(TheHub().cityResourceMaximumChanged, data);
}
void EventManager::FireEventCityResourceIncomeChanged(const std::shared_ptr<CityResourceEvent>& data) {
  FireResourceEvent(TheHub().cityResourceIncomeChanged, data);
}

// Fixed channels are emptied one by one and stay in place, so references to them remain valid. A
// channel added to the Hub needs its own line here, or its handlers carry over to the next test.
void EventManager::ResetForTesting() {
  Hub& hub = TheHub();
  hub.onSetupBefore.RemoveAllForTesting();
  hub.onSetupAfter.RemoveAllForTesting();
  hub.onWebSocketClosed.RemoveAllForTesting();
  hub.onHttpRequestSendError.RemoveAllForTesting();
  hub.onHttpRequestStart.RemoveAllForTesting();
  hub.onHttpRequestFinish.RemoveAllForTesting();
  hub.onChatMessageAdd.RemoveAllForTesting();
  hub.onChatMessageChange.RemoveAllForTesting();
  hub.onSignal.RemoveAllForTesting();
  hub.onModelEvent.RemoveAllForTesting();
  hub.onGuiStateChanged.RemoveAllForTesting();
  hub.onRequireToCloseUI.RemoveAllForTesting();
  // Clearing destroys the channel objects, so a pointer or reference to one taken from the map
  // earlier must not be used afterwards. The next Add call makes a new channel.
  hub.cityResourceCurrentChanged.clear();
  hub.cityResourceMaximumChanged.clear();
  hub.cityResourceIncomeChanged.clear();
}
