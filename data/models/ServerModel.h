#pragma once
// The base of every model the server sends: its id, its own change and removal listeners (which a newer
// object of the same id takes over in the registry), the operations through which it enters and leaves the
// registry, the three hooks through which the registry announces it, and the check after reading.
//
// Models are always held by std::shared_ptr (the hooks and listeners hand the model itself on). A concrete
// model class derives from ServerModelOf<Self> (or ServerModelOf<Self, ItsBase>), which gives it the family's
// standard hooks and reader, and lists its fields with WIRE_FIELDS_OF(Self, ServerModel, ...) so that
// "modelId" follows its own fields.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/wire/Wire.h"
#include "foundation/events/EventListener.h"
#include "data/events/EventManager.h"
#include "data/models/SharedEnums.h"
#include "data/models/ids/ModelId.h"
#include "foundation/binary/DecodeRouter.h"
#include "foundation/core/TypeName.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"

class ModelEvent;

class ServerModel : public Engine::TypedObject, public std::enable_shared_from_this<ServerModel> {
 public:
  ENGINE_TYPE_NAME(ServerModel)

  using Listener = EventListener<std::shared_ptr<ServerModel>>;
  using Handler = Listener::Handler;

  std::shared_ptr<ModelId> modelId;
  WIRE_FIELDS(ServerModel, modelId)

  ServerModel();
  ServerModel(const ServerModel&) = delete;
  ServerModel& operator=(const ServerModel&) = delete;

  // The base: unequal to everything, itself included, so replacing such a model always counts as a change.
  virtual bool Equals(const ServerModel& other) const { return false; }
  // The id's hash; 0 without an id.
  virtual Wire::HashCode GetHashCode() const;
  // "Class[id]"; "Class[]" without an id.
  std::string ToString() const override;

  // Hands the model to the registry of The. Composite models override these to (un)register their parts
  // after themselves, as AsPartOfABiggerModel.
  virtual void RegisterModel(ModelRegisterKind kind);
  virtual void UnregisterModel(ModelRegisterKind kind);

  // Called by the registry only.
  virtual void OnServerModelAppeared() = 0;
  virtual void OnServerModelChanged() = 0;
  virtual void OnServerModelUnregistered() = 0;

  // The base has no writer: no object and the empty text.
  virtual Engine::JsonObjectPtr SerializeJson() const { return nullptr; }
  virtual std::string Serialize() const;

  // False after reporting a missing or unknown id.
  virtual bool ValidateOnLoad();
  // Scene-level model events are handled by the model handler manager; models ignore them.
  virtual void OnModelEvent(const std::shared_ptr<ModelEvent>& modelEvent) {}
  // False for models that are announced but never stored.
  virtual bool NeedToRegister() const { return true; }

  // Takes over the very listener objects of the model this one replaces, dropping its own.
  void CopyListeners(const ServerModel& source);
  // Called by the registry when this model replaces the one stored under its id, right after the
  // listeners were taken over and before any change is announced; by default nothing carries over.
  virtual void TakeOverFrom(const ServerModel& replaced) {}
  // Trigger the model's own listeners with the model; called by the registry only.
  void ModelChanged();
  void ModelRemoved();

  // A handler on the change listener receives the object that replaced the model; one on the removal
  // listener the model being unregistered. The subscriber only names the caller in logs.
  Subscription SubscribeOnChanged(const EventSubscriber& subscriber, Handler handler);
  Subscription SubscribeOnRemoved(const EventSubscriber& subscriber, Handler handler);
  void UnsubscribeOnChanged(const EventSubscriber& subscriber, const Handler& handler);
  void UnsubscribeOnRemoved(const EventSubscriber& subscriber, const Handler& handler);
  void UnsubscribeOnChanged(const EventSubscriber& subscriber, Subscription subscription);
  void UnsubscribeOnRemoved(const EventSubscriber& subscriber, Subscription subscription);

  const std::shared_ptr<Listener>& modelChanged() const { return modelChanged_; }
  const std::shared_ptr<Listener>& modelRemoved() const { return modelRemoved_; }

  // The after-read step of the readers: logs the model when deserialization logging is on, then validates.
  void OnDeserialized();
  // Logs "<color=#000088>ValidateOnLoad</color>: " + the model + ": " + msg; gives false.
  bool OnValidationError(std::string_view msg);

  // The family reader over AutoJsonDecoderModels: null for a null object, an unknown "_t" or a class that
  // is not a server model.
  static std::shared_ptr<ServerModel> DeserializeJson(const Engine::ITovObjectPtr& json);
  static constexpr Engine::DecodeRouter<ServerModel> decodeRouter{&ServerModel::DeserializeJson};

 private:
  std::shared_ptr<Listener> modelChanged_;
  std::shared_ptr<Listener> modelRemoved_;
};

// The standard hooks of a model class, announcing on the class-wide channels of Self (a class that inherits
// them announces on its parent's channels), and the reader that reads Self's field table and validates.
template <class Self, class Base = ServerModel>
class ServerModelOf : public Base {
 public:
  void OnServerModelAppeared() override { EventManager::ServerModelEvent<Self>::ModelAppeared(SelfPtr()); }
  void OnServerModelChanged() override { EventManager::ServerModelEvent<Self>::ModelChanged(SelfPtr()); }
  void OnServerModelUnregistered() override {
    EventManager::ServerModelEvent<Self>::ModelUnregistered(SelfPtr());
  }

  static std::shared_ptr<Self> DeserializeJson(const Engine::ITovObjectPtr& source) {
    return Wire::ReadNew<Self>(source);
  }

 protected:
  std::shared_ptr<Self> SelfPtr() { return std::static_pointer_cast<Self>(this->shared_from_this()); }
};
