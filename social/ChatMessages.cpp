/*
 * Files chat messages into their channel and builds the text shown for them. A message is a task:
 * its Update finds the channel by chat id and adds the message or changes an earlier one. The
 * ChatTexts functions work apart from that, on a message or report passed in: they fetch a
 * translated pattern, fill its bracketed placeholders in one pass and, for reports, put the time
 * in front.
 */
#include "social/ChatMessages.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "data/models/ChatModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/math/Color.h"

// Every path returns Done, so a message is tried once; if its chat is not registered, it ends here
// without a log entry.
TaskResult TaskChatMessageAbstract::Update() {
  auto chat = The::modelManager().Get<ChatModel>(std::make_shared<ChatModelId>(chatId));
  if (!chat) return TaskResult::Done;
  // Locking the weak pointer gives null for an object no shared_ptr owns, where shared_from_this
  // would throw.
  std::shared_ptr<TaskChatMessageAbstract> self = weak_from_this().lock();
  if (!self) {
    // The chat keeps the message itself, so only a shared message can be filed.
    platform::Log::Error("TaskChatMessageAbstract.Update: message is not shared, dropped: " + ToString());
    return TaskResult::Done;
  }
  if (edit) {
    chat->ChangeMessage(self);
  } else {
    chat->AddMessage(self);
  }
  return TaskResult::Done;
}

std::shared_ptr<TaskChatMessageAbstract> TaskChatMessageAbstract::DeserializeJson(
    const Engine::ITovObjectPtr& source) {
  // A task of another type gives null, so callers must test the result.
  return std::dynamic_pointer_cast<TaskChatMessageAbstract>(Task::DeserializeJson(source));
}

std::string TaskChatMessage::ToString() const {
  // Absent text drops the third field, while empty text keeps it, so the two can be told apart in
  // a log.
  if (!msg) return Engine::Format("ChatMessageModel[{0}, {1}]", id, type.value_or(std::string()));
  return Engine::Format("ChatMessageModel[{0}, {1}, {2}]", id, type.value_or(std::string()), *msg);
}

std::string TaskChatBattleReport::ToString() const {
  return Engine::Format("TaskChatBattleReport[{0}, {1}]", id, type.value_or(std::string()));
}

std::string TaskChatCombatReport::ToString() const { return Engine::Format("TaskChatCombatReport[{0}]", id); }

std::string TaskChatDemolishBuildingReport::ToString() const {
  return Engine::Format("TaskDemolishBuildingReport[{0}, {1}]", id, buildingType.value_or(std::string()));
}

namespace ChatTexts {
namespace {

// A placeholder and what takes its place; no value leaves the placeholder standing.
using Substitution = std::pair<std::string_view, std::optional<std::string>>;

// One pass over the template: each placeholder found in it is replaced, and inserted texts are never
// searched again.
std::string Substitute(std::string_view text, const std::vector<Substitution>& substitutions) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool replaced = false;
    if (text[i] == '[') {
      // With "[TEXT]!" and the value "[DATE]", the output becomes "[DATE]", i moves on by 6 to the
      // "!", and the inserted "[DATE]" stays as typed. Scanning the output again would let players
      // fill placeholders through their own text.
      for (const auto& [key, value] : substitutions) {
        // The compare is cut at the end of the text, so an unfinished "[TE" just fails to match
        // and is copied as it stands.
        if (text.compare(i, key.size(), key) != 0) continue;
        out += value ? std::string_view(*value) : key;
        i += key.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::string Translate(const std::string& key) { return The::localization().Get(key); }

std::string DatedLine(std::int64_t date, const std::string& text) {
  return Engine::Format("[{0}] {1}", GetDate(date), text);
}

}  // namespace

std::string GetDate(std::int64_t millis) {
  std::int64_t seconds = millis / 1000;
  // Division rounds toward zero, so a time before the epoch needs a step down: -1 ms gives second
  // -1, which the next lines turn into 11:59:59.
  if (millis % 1000 < 0) --seconds;
  constexpr std::int64_t kDay = 24 * 60 * 60;
  const std::int64_t ofDay = ((seconds % kDay) + kDay) % kDay;
  // A 12-hour clock with no day-half mark and no time zone shift. 46805000 ms is second 46805 of
  // the day, hour 13, shown as 1:00:05; hour 0 is shown as 12.
  std::int64_t hour = (ofDay / 3600) % 12;
  if (hour == 0) hour = 12;
  const std::int64_t minute = ofDay / 60 % 60;
  const std::int64_t second = ofDay % 60;
  std::string text = std::to_string(hour) + ":";
  if (minute < 10) text += '0';
  text += std::to_string(minute) + ":";
  if (second < 10) text += '0';
  text += std::to_string(second);
  return text;
}

std::string GetCommanderName(const PlayerModel* player) {
  // An empty name would leave an empty colour tag: no text either.
  if (player == nullptr || !player->name || player->name->empty()) return std::string();
  // The name goes through PlayerText before the colour is added, so the colour tag itself is not
  // treated as player text.
  return AppService::ColorString(platform::PlayerText(*player->name), platform::Color32(32, 128, 32, 255));
}

std::string TextMessage(const TaskChatMessage& message) {
  std::string pattern = Translate("chat.msg." + message.type.value_or(std::string()));
  if (pattern.empty()) pattern = Translate("chat.msg.DEFAULT");
  // Stays without a value for missing or empty text, which leaves "[TEXT]" visible in the line. A
  // missing target or author gives an empty string instead, and its placeholder vanishes.
  std::optional<std::string> typed;
  if (message.msg && !message.msg->empty()) typed = platform::PlayerText(*message.msg);
  return Substitute(pattern, {{"[TEXT]", std::move(typed)},
                              {"[TARGET]", GetCommanderName(message.target.get())},
                              {"[AUTHOR]", GetCommanderName(message.author.get())},
                              {"[DATE]", GetDate(message.date)}});
}

std::string BattleReport(const TaskChatBattleReport& report) {
  std::string pattern = Translate("chat.report." + report.type.value_or(std::string()));
  // The report's text names what a player named (a city, an army): shown as typed.
  return DatedLine(report.date,
                   Substitute(pattern, {{"[TEXT]", platform::PlayerText(report.text.value_or(std::string()))},
                                        {"[COMMANDER]", GetCommanderName(report.commander.get())}}));
}

std::string DemolishReport(const TaskChatDemolishBuildingReport& report) {
  // The key is fixed, and the commander's name is the one value filled in.
  std::string pattern = Translate("chat.report.BUILDING_DEMOLISH");
  return DatedLine(report.date, Substitute(pattern, {{"[COMMANDER]", GetCommanderName(report.commander.get())}}));
}

}  // namespace ChatTexts
