#pragma once
// The chat's lines as the server sends them: four task kinds inside answer and pushed task trees. Running
// one files it into the ChatModel of its channel (a new line, or in place of the line with its id when
// edit is set); the chat window and the tactics panel follow the chat channels of the event hub. The chat
// model keeps the task object itself, so a message task is always owned by a shared_ptr.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "data/models/CombatModel.h"
#include "data/models/IChatMessage.h"
#include "data/models/PlayerModel.h"
#include "foundation/tasks/Task.h"

class TaskChatMessageAbstract : public Task,
                                public IChatMessage,
                                public std::enable_shared_from_this<TaskChatMessageAbstract> {
 public:
  ENGINE_TYPE_NAME(TaskChatMessageAbstract)

  std::int64_t id = 0;      // unique within its chat
  std::int64_t chatId = 0;  // the channel's ChatModelId
  bool edit = false;        // replaces the stored line with the same id
  WIRE_FIELDS(TaskChatMessageAbstract, id, chatId, edit)

  // Files the message into its chat (dropped when no such chat is registered); always Done.
  TaskResult Update() override;
  // "_t" = "TaskChatMessageAbstract", "id", "chatId", "edit"; the kinds write their own.
  Engine::JsonObjectPtr SerializeJson() const override { return Wire::WriteTyped(*this, kTypeName); }
  std::string Serialize() const override { return Wire::Print(SerializeJson()); }

  std::int64_t GetId() const override { return id; }
  std::int64_t GetChatId() const override { return chatId; }

  // Decodes by "_t" through the task decoder; null for any class that is not one of the four kinds.
  static std::shared_ptr<TaskChatMessageAbstract> DeserializeJson(const Engine::ITovObjectPtr& source);
};

class TaskChatMessage : public TaskKind<TaskChatMessage, TaskChatMessageAbstract> {
 public:
  ENGINE_TYPE_NAME(TaskChatMessage)

  Wire::Text type;  // the template key's suffix
  std::int64_t date = 0;
  Wire::Text msg;  // what the player typed
  std::shared_ptr<PlayerModel> author;
  std::shared_ptr<PlayerModel> target;
  WIRE_FIELDS_OF(TaskChatMessage, TaskChatMessageAbstract, type, date, msg, author, target)

  ChatMessageKind GetKind() const override { return ChatMessageKind::Text; }
  // "ChatMessageModel[<id>, <type>, <msg>]", without the msg part when msg is absent.
  std::string ToString() const override;
};

class TaskChatBattleReport : public TaskKind<TaskChatBattleReport, TaskChatMessageAbstract> {
 public:
  ENGINE_TYPE_NAME(TaskChatBattleReport)
  static constexpr const char* kTypeLeave = "LEAVE";

  std::int64_t date = 0;
  std::shared_ptr<PlayerModel> commander;
  Wire::Text type;  // report type, such as "LEAVE"
  Wire::Text text;
  WIRE_FIELDS_OF(TaskChatBattleReport, TaskChatMessageAbstract, date, commander, type, text)

  ChatMessageKind GetKind() const override { return ChatMessageKind::BattleReport; }
  // "TaskChatBattleReport[<id>, <type>]"
  std::string ToString() const override;
};

class TaskChatCombatReport : public TaskKind<TaskChatCombatReport, TaskChatMessageAbstract> {
 public:
  ENGINE_TYPE_NAME(TaskChatCombatReport)

  std::int64_t date = 0;
  std::int32_t count = 0;
  Wire::Text region;
  std::shared_ptr<ArmyRecordModel> attacker;
  std::shared_ptr<ArmyRecordModel> defender;
  WIRE_FIELDS_OF(TaskChatCombatReport, TaskChatMessageAbstract, date, count, region, attacker, defender)

  ChatMessageKind GetKind() const override { return ChatMessageKind::CombatReport; }
  // "TaskChatCombatReport[<id>]"
  std::string ToString() const override;
};

class TaskChatDemolishBuildingReport : public TaskKind<TaskChatDemolishBuildingReport, TaskChatMessageAbstract> {
 public:
  ENGINE_TYPE_NAME(TaskChatDemolishBuildingReport)

  std::shared_ptr<PlayerModel> commander;
  Wire::Text buildingType;  // carried, not shown
  std::int64_t date = 0;
  WIRE_FIELDS_OF(TaskChatDemolishBuildingReport, TaskChatMessageAbstract, commander, buildingType, date)

  ChatMessageKind GetKind() const override { return ChatMessageKind::BuildingDemolish; }
  // "TaskDemolishBuildingReport[<id>, <buildingType>]"
  std::string ToString() const override;
};

// The texts a player reads for each kind. Other players' texts (a typed msg, player names) are shown as
// typed: they enter a line escaped, so markup in them is drawn, never applied. Translations and the
// server's own texts keep their markup. Placeholders are replaced in one pass over the template, so a
// placeholder inside an inserted text stays as typed.
namespace ChatTexts {

// The time of day in UTC on the 12-hour clock, "h:mm:ss" (12:00:00 for 0), with no day half.
std::string GetDate(std::int64_t millis);
// The escaped name in the colour tag 208020FF; empty for a null player or a missing or empty name.
std::string GetCommanderName(const PlayerModel* player);
// The whole line of a text message: "chat.msg." + type (or "chat.msg.DEFAULT" for an empty translation)
// with [TEXT] (only for a non-empty msg), [TARGET], [AUTHOR] and [DATE].
std::string TextMessage(const TaskChatMessage& message);
// "[<date>] " + "chat.report." + type with [TEXT] and [COMMANDER].
std::string BattleReport(const TaskChatBattleReport& report);
// "[<date>] " + "chat.report.BUILDING_DEMOLISH" with [COMMANDER].
std::string DemolishReport(const TaskChatDemolishBuildingReport& report);

}  // namespace ChatTexts
