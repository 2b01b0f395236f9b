#pragma once
// The hub of the client's named event channels: the fixed channels, the city's per-resource channels and the
// per-model-class channels. The fixed channels come into being together on the hub's first use and live for
// the rest of the process. The resource maps and the creation of channels belong to the main thread; the
// channels themselves may be subscribed to from any thread (see EventListener.h).

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "foundation/events/EventListener.h"
#include "data/models/ResourceKind.h"

class AbstractRequest;
class ChatModel;
class GuiState;
class IChatMessage;
class ModelEvent;
namespace HTTP {
class Request;
}

class EventManager {
 public:
  EventManager() = delete;

  // One change of a city resource amount.
  class CityResourceEvent : public Engine::TypedObject {
   public:
    ENGINE_TYPE_NAME(CityResourceEvent)

    CityResourceEvent(ResourceKind type, std::int32_t oldAmount, std::int32_t newAmount)
        : type(type), oldAmount(oldAmount), newAmount(newAmount) {}

    // newAmount - oldAmount, held at the ends of the 32-bit range: a gain never reads as a loss.
    std::int32_t deltaAmount() const {
      const std::int64_t delta = static_cast<std::int64_t>(newAmount) - oldAmount;
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(delta, std::numeric_limits<std::int32_t>::min(),
                                                                std::numeric_limits<std::int32_t>::max()));
    }

    ResourceKind type;
    std::int32_t oldAmount;
    std::int32_t newAmount;
  };

  using CityResourceListener = EventListener<std::shared_ptr<CityResourceEvent>>;
  using CityResourceHandler = CityResourceListener::Handler;
  // A kind's channel is made when its first handler is added and then stays.
  using CityResourceChannels = std::map<ResourceKind, std::unique_ptr<CityResourceListener>>;

  // Per model class T: the channels the registry hooks of T's models fire.
  template <class T>
  class ServerModelEvent {
   public:
    ServerModelEvent() = delete;

    static EventListener<std::shared_ptr<T>>& OnModelAppeared() { return Channels().onModelAppeared; }
    static EventListener<std::shared_ptr<T>>& OnModelChanged() { return Channels().onModelChanged; }
    static EventListener<std::shared_ptr<T>>& OnModelUnregistered() { return Channels().onModelUnregistered; }

    // A null model is ignored.
    static void ModelAppeared(const std::shared_ptr<T>& model) {
      if (model) OnModelAppeared().Trigger(model);
    }
    static void ModelChanged(const std::shared_ptr<T>& model) {
      if (model) OnModelChanged().Trigger(model);
    }
    static void ModelUnregistered(const std::shared_ptr<T>& model) {
      if (model) OnModelUnregistered().Trigger(model);
    }

   private:
    struct Set {
      EventListener<std::shared_ptr<T>> onModelAppeared{"OnModelAppeared", EventManager::logNone()};
      EventListener<std::shared_ptr<T>> onModelChanged{"OnModelChanged", EventManager::logNone()};
      EventListener<std::shared_ptr<T>> onModelUnregistered{"OnModelUnregistered", EventManager::logNone()};
    };
    // Made the first time the class for T is used.
    static Set& Channels() {
      static Set set;
      return set;
    }
  };

  // The shared loggers: (subscriptions, triggers).
  static const std::shared_ptr<const EventLogger>& logNone();       // (false, false)
  static const std::shared_ptr<const EventLogger>& logAll();        // (true, true)
  static const std::shared_ptr<const EventLogger>& logSubscribe();  // (true, false)
  static const std::shared_ptr<const EventLogger>& logTrigger();    // (false, true)

  // The login view, before it asks for the setup and once the setup has arrived.
  static EventListener<>& OnSetupBefore();
  static EventListener<>& OnSetupAfter();
  // The web socket's close report, with the relogin counter; fired on the socket's own thread.
  static EventListener<int>& OnWebSocketClosed();
  // The number of transport or handler failures in a row.
  static EventListener<int>& OnHttpRequestSendError();
  static EventListener<std::shared_ptr<AbstractRequest>>& OnHttpRequestStart();
  static EventListener<std::shared_ptr<AbstractRequest>, std::shared_ptr<HTTP::Request>>& OnHttpRequestFinish();
  static EventListener<std::shared_ptr<ChatModel>, std::shared_ptr<IChatMessage>>& OnChatMessageAdd();
  static EventListener<std::shared_ptr<ChatModel>, std::shared_ptr<IChatMessage>>& OnChatMessageChange();
  // Tutorial signals (named "Tutorial OnSignal" in the log).
  static EventListener<std::string>& OnSignal();
  // Scene loads and unloads of the city and the world map.
  static EventListener<std::shared_ptr<ModelEvent>>& OnModelEvent();
  static EventListener<std::shared_ptr<GuiState>>& OnGuiStateChanged();
  // The tutorial asks every open popup and panel to close.
  static EventListener<>& OnRequireToCloseUI();

  static const CityResourceChannels& eventCityResourceCurrentChanged();
  static const CityResourceChannels& eventCityResourceMaximumChanged();
  static const CityResourceChannels& eventCityResourceIncomeChanged();

  // A null handler is ignored; the kind's channel ("WOODresourceEvent") is made when missing.
  static void AddListenerCityResourceCurrentChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                    const CityResourceHandler& handler);
  static void AddListenerCityResourceMaximumChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                    const CityResourceHandler& handler);
  static void AddListenerCityResourceIncomeChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                   const CityResourceHandler& handler);

  // The channel stays in its map, also when no handler is left.
  static void RemoveListenerCityResourceCurrentChanged(const EventSubscriber& subscriber,
                                                       ResourceKind resourceType,
                                                       const CityResourceHandler& handler);
  static void RemoveListenerCityResourceMaximumChanged(const EventSubscriber& subscriber,
                                                       ResourceKind resourceType,
                                                       const CityResourceHandler& handler);
  static void RemoveListenerCityResourceIncomeChanged(const EventSubscriber& subscriber, ResourceKind resourceType,
                                                      const CityResourceHandler& handler);

  // Triggers the channel of data->type when it has one; nothing otherwise, nor for a null event.
  static void FireEventCityResourceCurrentChanged(const std::shared_ptr<CityResourceEvent>& data);
  static void FireEventCityResourceMaximumChanged(const std::shared_ptr<CityResourceEvent>& data);
  static void FireEventCityResourceIncomeChanged(const std::shared_ptr<CityResourceEvent>& data);

  // Tests only: drops every handler of the fixed channels and every resource channel, so one test's
  // subscriptions cannot reach the next. The per-model-class channels are left alone.
  static void ResetForTesting();
};
