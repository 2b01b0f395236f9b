#pragma once
// Clears whole classes of models on scene-level model events: it subscribes to EventManager.OnModelEvent when
// it is built and calls the handlers registered per model class, in the order their classes were first added.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/ModelEvent.h"
#include "data/models/ModelManager.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/core/TypeName.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"

class ModelHandlerManager : public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(ModelHandlerManager)

  using Handler = std::function<void(const std::shared_ptr<ModelEvent>&)>;

  ModelHandlerManager() = default;
  ModelHandlerManager(const ModelHandlerManager&) = delete;
  ModelHandlerManager& operator=(const ModelHandlerManager&) = delete;
  ~ModelHandlerManager() override;

  void OnModelEvent(const std::shared_ptr<ModelEvent>& modelEvent);

  // A null handler is ignored; a class that has handlers gets this one appended after them.
  template <class T>
  void RegisterTypedEventHandler(Handler handler) {
    if (!handler) return;
    for (auto& [type, handlers] : typedEventHandlers) {
      if (type == typeid(T)) {
        handlers.push_back(std::move(handler));
        return;
      }
    }
    typedEventHandlers.emplace_back(typeid(T), std::vector<Handler>{std::move(handler)});
  }

  // On events of that type, unregisters every model of T with ReceivedFromServer, so the usual removal hooks
  // and listeners fire and composite models remove their parts.
  template <class T>
  void UnregisterTypedModels(ModelEventType onEventType) {
    RegisterTypedEventHandler<T>([onEventType](const std::shared_ptr<ModelEvent>& modelEvent) {
      if (!modelEvent->Is(onEventType)) return;
      ModelManager& models = The::modelManager();
      models.ForEachCopy<T>([](const std::shared_ptr<T>& model) {
        model->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
      });
      if (Engine::Package::LogModelEvent) {
        platform::Log::Info(
            Engine::Format("[ModelEvent] ModelHandlerManager.UnregisterTypedModels<{0}> - model count = {1}",
                           T::kTypeName, models.GetModelCount()));
      }
    });
  }

 protected:
  // Registers the handlers, then subscribes to the model-event channel. Called by the constructor of the
  // most derived class, as its handlers are only known there.
  void Init();
  virtual void InitTypedEventHandlers() {}

 private:
  std::vector<std::pair<std::type_index, std::vector<Handler>>> typedEventHandlers;
  Subscription subscription_;
};

// Leaving the city removes every chat model and then every city model with its parts; leaving the world map
// removes every world map model.
class ModelHandlerManagerSkarde : public ModelHandlerManager {
 public:
  ENGINE_TYPE_NAME(ModelHandlerManagerSkarde)
  ModelHandlerManagerSkarde() { Init(); }

 protected:
  void InitTypedEventHandlers() override;
};
