#pragma once
// What a chat model stores per message: the chat message tasks implement it, and the chat channels of the
// event hub carry it.

#include <cstdint>

// Picks the view of a message; never sent over the wire.
enum class ChatMessageKind { Text = 1, BattleReport = 2, CombatReport = 3, BuildingDemolish = 4 };

class IChatMessage {
 public:
  virtual ~IChatMessage() = default;
  virtual std::int64_t GetId() const = 0;
  virtual std::int64_t GetChatId() const = 0;
  virtual ChatMessageKind GetKind() const = 0;
};
