/*
 * Passes each model event to every stored handler and leaves it to the handler to compare the
 * event's type.
 */
#include "data/models/ModelHandlerManager.h"

#include "data/events/EventManager.h"
#include "data/models/ChatModel.h"
#include "data/models/CityModel.h"
#include "data/models/WorldMapModel.h"

ModelHandlerManager::~ModelHandlerManager() {
  if (subscription_) EventManager::OnModelEvent().UnSubscribe(this, subscription_);
}

void ModelHandlerManager::Init() {
  // Handlers go in before the channel can deliver an event. Registering one later, from inside a
  // handler, could reallocate the vectors OnModelEvent is walking.
  InitTypedEventHandlers();
  subscription_ = EventManager::OnModelEvent().Subscribe(this, {this, &ModelHandlerManager::OnModelEvent});
}

void ModelHandlerManager::OnModelEvent(const std::shared_ptr<ModelEvent>& modelEvent) {
  if (!modelEvent) return;
  for (const auto& [type, handlers] : typedEventHandlers) {
    for (const auto& handler : handlers) handler(modelEvent);
  }
}

void ModelHandlerManagerSkarde::InitTypedEventHandlers() {
  UnregisterTypedModels<ChatModel>(ModelEventType::CitySceneUnLoad);
  UnregisterTypedModels<CityModel>(ModelEventType::CitySceneUnLoad);
  UnregisterTypedModels<WorldMapModel>(ModelEventType::ValleySceneUnLoad);
}
