/*
 * Fills the chat's line views from message tasks, and the kill feed from a loss record. A
 * SetMessage casts the message to the kind its view shows, leaves the view untouched when the cast
 * fails, stores the id through Init and then writes its labels. Text messages, battle reports and
 * demolition reports take a ready line from ChatTexts, while a combat report is set field by field
 * and gets one tile per troop record. Labels and images are checked before use, so a template
 * without one of them still shows the rest.
 */
#include "social/ChatViews.h"
#include "platform/Text.h"

#include <string>

#include "data/models/ArmyUnitEntry.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "presentation/ui/UIUtils.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"

namespace {

// Leaves the label's active state alone; ShowText is the variant that also switches it on.
void SetText(const platform::Ref<platform::Text>& label, std::string text) {
  if (platform::Text* t = label.get()) t->text = std::move(text);
}

void ShowObject(const platform::Component* component, bool show) {
  if (component != nullptr) component->gameObject()->SetActive(show);
}

// Shows the label with the text.
void ShowText(const platform::Ref<platform::Text>& label, std::string text) {
  if (platform::Text* t = label.get()) {
    t->text = std::move(text);
    t->gameObject()->SetActive(true);
  }
}

// Null without a database. The tiles assign the result as it is, so a missing icon clears the
// sprite instead of keeping the template's.
SO_Database::SpritePtr TroopTypeIcon(const Wire::Text& key) {
  SO_Database* database = AppService::Database();
  return database != nullptr ? database->GetTroopTypeIcon(key) : nullptr;
}

}  // namespace

void UI_Chat_Element_Message::SetMessage(const std::shared_ptr<IChatMessage>& message) {
  auto text = Cast<TaskChatMessage>(message);
  // Cast has already logged the mismatch. Returning before Init keeps the id in step with the text
  // still on show.
  if (!text) return;
  Init(*text);
  SetText(_textMessage, ChatTexts::TextMessage(*text));
}

void UI_Chat_BattleReport::SetMessage(const std::shared_ptr<IChatMessage>& message) {
  auto report = Cast<TaskChatBattleReport>(message);
  if (!report) return;
  Init(*report);
  SetText(_textMessage, ChatTexts::BattleReport(*report));
}

void UI_Chat_DemolishBuildingReport::SetMessage(const std::shared_ptr<IChatMessage>& message) {
  auto report = Cast<TaskChatDemolishBuildingReport>(message);
  if (!report) return;
  Init(*report);
  SetText(_textMessage, ChatTexts::DemolishReport(*report));
}

void TroopsPreview::InitAttacker(const TroopsRecordModel& record) {
  if (platform::Image* image = uiImage.get()) image->sprite = TroopTypeIcon(record.key);
  ShowText(uiTextUnitsCount, std::to_string(record.size));
  ShowObject(uiTextKilledUnitsCount.get(), false);
  ShowObject(uiTextDamageCount.get(), false);
  ShowObject(uiMarkKilledAll.get(), false);
}

void TroopsPreview::InitDefender(const TroopsRecordModel& record) {
  if (platform::Image* image = uiImage.get()) image->sprite = TroopTypeIcon(record.key);
  ShowObject(uiTextUnitsCount.get(), false);
  ShowText(uiTextKilledUnitsCount, std::to_string(record.lost));
  ShowText(uiTextDamageCount, Engine::Format("{0}", record.damage));
  // The mark is switched on here but not off, so the tile has to start with it hidden. A record of
  // size 40 with 40 lost shows it, 40 with 39 lost does not, and a size of 0 counts as wiped out
  // whatever the losses.
  if (record.size <= 0 || record.size == record.lost) ShowObject(uiMarkKilledAll.get(), true);
}

void UI_Chat_CombatReport::SetMessage(const std::shared_ptr<IChatMessage>& message) {
  auto report = Cast<TaskChatCombatReport>(message);
  if (!report) return;
  Init(*report);
  // The labels are written again below; the step that matters is emptying the rows, because the
  // tiles lambda appends and would leave the old tiles beside the new ones.
  if (report->edit) {
    SetText(uiTextDate, std::string());
    SetText(uiArmyNameAttacker, std::string());
    SetText(uiArmyNameDefender, std::string());
    SetText(uiTextCount, std::string());
    Engine::UIUtils::DestroyChildren(uiTroopsAttacker.get());
    Engine::UIUtils::DestroyChildren(uiTroopsDefender.get());
  }
  SetText(uiTextDate, GetDate(report->date));
  SetText(uiTextAttack, The::localization().Get("chat.report.ATTACK"));
  // Army names are players' texts; their labels draw them as typed.
  SetText(uiArmyNameAttacker, platform::PlayerText(report->attacker ? report->attacker->name.value_or("") : ""));
  SetText(uiArmyNameDefender, platform::PlayerText(report->defender ? report->defender->name.value_or("") : ""));
  SetText(uiTextCount, std::to_string(report->count));

  // Serves both sides; the flag picks which figures a tile shows. A missing army, troop map or row
  // yields no tiles, and a null record is passed over without ending the loop.
  auto tiles = [this](const std::shared_ptr<ArmyRecordModel>& army, platform::RectTransform* row, bool attacker) {
    if (!army || !army->troops || row == nullptr) return;
    for (const auto& [key, record] : *army->troops) {
      if (!record) continue;
      auto* tile = platform::Instantiate<TroopsPreview>(templateTroopsPreview, row);
      if (tile == nullptr) continue;
      if (attacker) {
        tile->InitAttacker(*record);
      } else {
        tile->InitDefender(*record);
      }
    }
  };
  tiles(report->attacker, uiTroopsAttacker.get(), true);
  tiles(report->defender, uiTroopsDefender.get(), false);
}

std::string UI_Chat_Element_KillFeed::Lines(const UnitsKilledModel* record) {
  std::string text;
  if (record == nullptr || !record->unitsLost) return text;
  bool first = true;
  for (const auto& entry : *record->unitsLost) {
    if (!entry) continue;
    // The break goes before a line, not after it, and hangs on a flag because null entries are
    // skipped: the text neither starts nor ends with an empty line.
    if (!first) text += '\n';
    first = false;
    std::string line = " " + std::to_string(entry->count);
    // A count of 120 gives " 120", 4 characters, so 11 blanks follow before the unit id. The check
    // keeps the unsigned subtraction from wrapping round when the line is already longer than
    // kLineLength.
    if (line.size() < kLineLength) line.append(kLineLength - line.size(), ' ');
    text += line + entry->unitId.value_or(std::string());
  }
  return text;
}

void UI_Chat_Element_KillFeed::SetElement(std::shared_ptr<UnitsKilledModel> record) {
  model = std::move(record);
  SetText(_textContent, Lines(model.get()));
  platform::Image* header = _headerBackground.get();
  // A null record has cleared the text by now, and the header keeps its last colour. An attitude
  // without a case below does the same.
  if (header == nullptr || !model) return;
  switch (model->att) {
    case AttitudeKind::Owner:
      header->color = platform::Color32(51, 2, 2, 255);
      break;
    case AttitudeKind::Enemy:
      header->color = platform::Color32(0, 56, 10, 255);
      break;
    case AttitudeKind::Ally:
      header->color = platform::Color32(20, 62, 99, 255);
      break;
    default:
      break;
  }
}
