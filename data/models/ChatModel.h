#pragma once
// One chat channel the player can see: its description (settings key, title, mute date) as the server sends
// it, and the channel's messages, which arrive one by one as chat message tasks and are kept here in arrival
// order. The messages never travel inside the model: a channel the server sends again is a new object,
// which takes over the messages of the object it replaces in the registry, so a chat's history follows its
// chat id.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/wire/Wire.h"
#include "data/models/IChatMessage.h"
#include "data/models/ModelEquality.h"
#include "data/models/ServerModel.h"

// Id: a ChatModelId {chatId}.
class ChatModel : public ServerModelOf<ChatModel> {
 public:
  ENGINE_TYPE_NAME(ChatModel)

  using MessageList = std::vector<std::shared_ptr<IChatMessage>>;

  // "CITY_TACTICS" marks the channel of a city's battle.
  Wire::Text settingsId;
  Wire::Text title;
  // Stored, compared and written; not interpreted.
  std::int64_t mutedDate = 0;
  // Created on the first message; not on the wire.
  std::shared_ptr<MessageList> messages;
  WIRE_FIELDS_OF(ChatModel, ServerModel, settingsId, title, mutedDate)

  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }

  // The chat id of a ChatModelId; 0 without an id or for an id of another class.
  std::int64_t GetChatId() const;

  // Calls the callback with each message in list order; nothing without a callback or a list. Messages
  // added meanwhile are not visited.
  void ForEachMessage(const std::function<void(const std::shared_ptr<IChatMessage>&)>& callback) const;
  // Appends the message (creating the list) and fires EventManager::OnChatMessageAdd.
  void AddMessage(const std::shared_ptr<IChatMessage>& message);
  // Replaces the first message with the same id in place and fires OnChatMessageChange; without such a
  // message it is AddMessage (and fires the add channel).
  void ChangeMessage(const std::shared_ptr<IChatMessage>& message);
  // Takes the replaced channel's messages when it has none of its own.
  void TakeOverFrom(const ServerModel& replaced) override;
  // Drops the list, silently.
  void RemoveMessages() { messages.reset(); }

  // The battle channel of a city (exact settings key), which shows the combat statistics.
  bool ShouldShowCombatStats() const { return settingsId == "CITY_TACTICS"; }

  // "ChatModel[<chat id>,<settings key>]".
  std::string ToString() const override;

  // The description and the id; the messages take no part, so a re-sent channel with the same description
  // counts as unchanged.
  bool Equals(const ServerModel& other) const override { return ModelFieldsEqual(*this, other); }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const ChatModel& a, const ChatModel& b) { return &a == &b || a.Equals(b); }

 private:
  std::shared_ptr<ChatModel> Self() { return std::static_pointer_cast<ChatModel>(shared_from_this()); }
};
