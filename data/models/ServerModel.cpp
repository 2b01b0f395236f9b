/*
 * Gives server models their identity, their change notices and the check after reading. A model
 * passes itself to the registry, and the registry calls back to trigger its two listeners. The
 * listeners are shared objects, so a replacement can carry on the subscriptions made on the model
 * before it.
 */
#include "data/models/ServerModel.h"

#include "data/models/ModelManager.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"

// Each model starts with listeners of its own, so subscribing and triggering need no null test.
ServerModel::ServerModel()
    : modelChanged_(std::make_shared<Listener>("ModelChanged", nullptr)),
      modelRemoved_(std::make_shared<Listener>("ModelRemoved", nullptr)) {}

Wire::HashCode ServerModel::GetHashCode() const {
  return modelId ? modelId->GetHashCode() : 0;
}

std::string ServerModel::ToString() const {
  std::string text(TypeName());
  text += '[';
  if (modelId) text += modelId->ToString();
  text += ']';
  return text;
}

// shared_from_this needs an owning shared_ptr, so this cannot be called from a constructor or on a
// model on the stack.
void ServerModel::RegisterModel(ModelRegisterKind kind) {
  The::modelManager().RegisterServerModelInternal(shared_from_this(), kind);
}

void ServerModel::UnregisterModel(ModelRegisterKind kind) {
  The::modelManager().UnregisterServerModelInternal(shared_from_this(), kind);
}

std::string ServerModel::Serialize() const {
  return Wire::Print(SerializeJson());
}

// The null test must come first, since the next one dereferences the id.
bool ServerModel::ValidateOnLoad() {
  if (!modelId) return OnValidationError("null modelId");
  if (modelId->IsUnknown())
    return OnValidationError(Engine::Format("modelId type <{0}> is unknown", TypeName()));
  return true;
}

// Afterwards both models point at the same two listeners: a handler subscribed on the old object
// fires when the new one triggers. Handlers subscribed on this model earlier are no longer reached
// through it, so the copy belongs before any new subscriptions.
void ServerModel::CopyListeners(const ServerModel& source) {
  modelChanged_ = source.modelChanged_;
  modelRemoved_ = source.modelRemoved_;
}

// Handlers receive the model on which this is called, which after CopyListeners need not be the
// one they subscribed on.
void ServerModel::ModelChanged() {
  modelChanged_->Trigger(shared_from_this());
}
void ServerModel::ModelRemoved() {
  modelRemoved_->Trigger(shared_from_this());
}

Subscription ServerModel::SubscribeOnChanged(const EventSubscriber& subscriber, Handler handler) {
  return modelChanged_->Subscribe(subscriber, std::move(handler));
}
Subscription ServerModel::SubscribeOnRemoved(const EventSubscriber& subscriber, Handler handler) {
  return modelRemoved_->Subscribe(subscriber, std::move(handler));
}
void ServerModel::UnsubscribeOnChanged(const EventSubscriber& subscriber, const Handler& handler) {
  modelChanged_->UnSubscribe(subscriber, handler);
}
void ServerModel::UnsubscribeOnRemoved(const EventSubscriber& subscriber, const Handler& handler) {
  modelRemoved_->UnSubscribe(subscriber, handler);
}
void ServerModel::UnsubscribeOnChanged(const EventSubscriber& subscriber, Subscription subscription) {
  modelChanged_->UnSubscribe(subscriber, subscription);
}
void ServerModel::UnsubscribeOnRemoved(const EventSubscriber& subscriber, Subscription subscription) {
  modelRemoved_->UnSubscribe(subscriber, subscription);
}

// The result of the check is not used here: a model with a bad id is logged and still goes on to
// the reader's caller.
void ServerModel::OnDeserialized() {
  if (Engine::Package::LogDeserialization) platform::Log::Info("OnDeserialized: " + ToString());
  ValidateOnLoad();
}

bool ServerModel::OnValidationError(std::string_view msg) {
  std::string text = "<color=#000088>ValidateOnLoad</color>: " + ToString() + ": ";
  text += msg;
  platform::Log::Error(text);
  return false;
}

std::shared_ptr<ServerModel> ServerModel::DeserializeJson(const Engine::ITovObjectPtr& json) {
  return Engine::ReadFamily<ServerModel, Engine::AutoJsonDecoderModels>(json);
}
