/*
 * Keeps a channel's message list and announces additions and replacements through EventManager
 * once the list is updated. ChangeMessage falls back to AddMessage when no stored id matches.
 * TakeOverFrom shares the old channel's list instead of copying it, so both objects then see later
 * additions.
 */
#include "data/models/ChatModel.h"

#include "data/events/EventManager.h"
#include "data/models/ids/ModelIds.h"
#include "foundation/utils/Format.h"

std::int64_t ChatModel::GetChatId() const {
  const auto* id = dynamic_cast<const ChatModelId*>(modelId.get());
  return id != nullptr ? id->chatId : 0;
}

void ChatModel::ForEachMessage(const std::function<void(const std::shared_ptr<IChatMessage>&)>& callback) const {
  if (!callback || !messages) return;
  // The list stays alive and its length fixed for the walk, whatever the callback does to the channel.
  const auto list = messages;
  const std::size_t count = list->size();
  // The second test covers a callback that shortens the list during the walk.
  for (std::size_t i = 0; i < count && i < list->size(); ++i) callback((*list)[i]);
}

void ChatModel::AddMessage(const std::shared_ptr<IChatMessage>& message) {
  if (!messages) messages = std::make_shared<MessageList>();
  messages->push_back(message);
  EventManager::OnChatMessageAdd().Trigger(Self(), message);
}

void ChatModel::ChangeMessage(const std::shared_ptr<IChatMessage>& message) {
  // A null message skips the search and is appended.
  if (messages && message) {
    const std::int64_t id = message->GetId();
    for (auto& stored : *messages) {
      if (stored && stored->GetId() == id) {
        stored = message;
        EventManager::OnChatMessageChange().Trigger(Self(), message);
        // Leave the loop at once: a listener that adds messages may reallocate the vector being
        // walked.
        return;
      }
    }
  }
  AddMessage(message);
}

void ChatModel::TakeOverFrom(const ServerModel& replaced) {
  const auto* old = dynamic_cast<const ChatModel*>(&replaced);
  if (old != nullptr && old != this && !messages) messages = old->messages;
}

std::string ChatModel::ToString() const {
  return Engine::Format("ChatModel[{0},{1}]", GetChatId(), settingsId.value_or(std::string()));
}
