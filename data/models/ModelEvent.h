#pragma once
// Scene-level model events: the city and world map views announce their load and unload on the event hub,
// and the model handler manager clears whole classes of models on the unloads.

#include <string>

#include "foundation/core/TypeName.h"
#include "foundation/utils/EnumNames.h"

// The valley is the world map scene.
enum class ModelEventType { CitySceneLoad = 0, CitySceneUnLoad = 1, ValleySceneLoad = 2, ValleySceneUnLoad = 3 };
ENUM_NAMES(ModelEventType, CitySceneLoad, CitySceneUnLoad, ValleySceneLoad, ValleySceneUnLoad)

class IModelEvent {
 public:
  virtual ~IModelEvent() = default;
  virtual ModelEventType GetEventType() const = 0;
};

class ModelEvent : public Engine::TypedObject, public IModelEvent {
 public:
  ENGINE_TYPE_NAME(ModelEvent)

  explicit ModelEvent(ModelEventType type) : type(type) {}

  ModelEventType GetEventType() const override { return type; }
  virtual bool Is(ModelEventType other) const { return type == other; }
  // "ModelEvent[CitySceneUnLoad]"
  std::string ToString() const override { return "ModelEvent[" + Engine::EnumToString(type) + "]"; }

  const ModelEventType type;
};
