/*
 * Shows which troops of the selected armies stand in each formation row and lets the player pick a
 * troop kind for a row. Armies register with the panel, and its subscriptions to their selection,
 * formation and unit changes end in UpdateInfoData, which recounts the rows. A click on a row goes
 * through SelectSlot to the choice popup, which lists the troops of the same armies and sends a
 * request for the chosen one. Nothing here changes a formation locally; the rows are redrawn when
 * an army reports a change. Armies are held by Ref and tested before use, as they may be destroyed
 * meanwhile.
 */
#include "city/combat/UIArmyFormation.h"

#include <algorithm>

#include "city/combat/ArmyStanceButtons.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/combat/PanelValues.h"
#include "data/assets/SO_Database.h"
#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "data/models/FormationModel.h"
#include "data/models/ModelManager.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "presentation/popups/PopupManager.h"
#include "server/requests/ArmyRequests.h"
#include "server/requests/RequestSender.h"

std::string FormationRowNumeral(std::int64_t number) {
  // The numerals stop at 3999; a row the server numbers outside them is shown, not thrown on.
  if (number < 1 || number > 3999) return "?";
  return Engine::Utils::ToRoman(static_cast<std::int32_t>(number));
}

namespace {

SO_Database* Database() { return AppService::Database(); }

void SetShown(platform::Component* component, bool shown) {
  if (component != nullptr) component->gameObject()->SetActive(shown);
}

}  // namespace

// ---- UIFormationUnit ----

void UIFormationUnit::SetRow(std::int32_t value) {
  row = value;
  // Rows count from 0 and numerals from 1, so row 3 shows IV. Widening before the addition keeps
  // the largest 32-bit row from overflowing; it ends as "?".
  if (platform::Text* text = _textSlot.get()) text->text = FormationRowNumeral(std::int64_t{value} + 1);
}

void UIFormationUnit::SetUnit(const std::string& unitKey, std::int64_t amount) {
  // Kept for the click: OnPointerClick hands this key to the action. SetUnits does not touch it,
  // and UIArmyFormation::SelectSlot goes by the row alone.
  key = unitKey;
  if (platform::Image* icon = _iconUnit.get()) {
    icon->color = platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
    SetShown(icon, true);
    if (SO_Database* database = Database()) icon->sprite = database->GetTroopIcon(unitKey);
  }
  SetShown(_textContainer.get(), amount > 0);
  if (platform::Text* text = _textAmount.get()) text->text = std::to_string(amount);
}

// No kinds hide the icon and the amount. Kinds that add up to 0 leave the icon at 0.3 opacity
// without an amount. One kind shows its own icon, several show the "unknown" one with the total: 5
// of one and 7 of another read 12.
void UIFormationUnit::SetUnits(const FormationUnitCounts& units) {
  platform::Image* icon = _iconUnit.get();
  if (units.empty()) {
    SetShown(icon, false);
    SetShown(_textContainer.get(), false);
    return;
  }
  std::int64_t sum = 0;
  for (const auto& [unit, count] : units) sum += count;
  if (icon != nullptr) {
    icon->color = platform::Color(1.0f, 1.0f, 1.0f, sum <= 0 ? 0.3f : 1.0f);
    SetShown(icon, true);
  }
  SetShown(_textContainer.get(), sum > 0);
  const bool one = units.size() == 1;
  if (icon != nullptr) {
    if (SO_Database* database = Database()) {
      icon->sprite = database->GetTroopIconSmall(one ? units.front().first : std::string("unknown"));
    }
  }
  if (platform::Text* text = _textAmount.get()) text->text = std::to_string(one ? units.front().second : sum);
}

void UIFormationUnit::SetRows(const std::vector<std::int32_t>& rows) {
  platform::GameObject* container = _slotContainer.get();
  if (container == nullptr) return;
  platform::Text* text = _textSlot.get();
  if (rows.empty()) {
    Engine::Logger::LogWarning("Incorrect row!");
    if (text != nullptr) text->text = "?";
    return;
  }
  // A leading -1 hides the numeral's container. Otherwise a single row shows its numeral, {2} as
  // III, and several rows such as {0, 2} show "?".
  if (rows.front() == -1) {
    container->SetActive(false);
    return;
  }
  container->SetActive(true);
  if (text != nullptr) text->text = rows.size() == 1 ? FormationRowNumeral(std::int64_t{rows.front()} + 1) : "?";
}

void UIFormationUnit::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value || value->Type() != Engine::TovValueType::Object) return;
  const Engine::ITovObjectPtr object = value->Obj();
  if (!object) return;
  SetRow(panel_values::IntAt(object, "slot"));
  const Engine::ITovValuePtr amount = object->Get("amount");
  std::int64_t count = 0;
  // A Long is taken with all its 64 bits; the other kinds go through IntOf, which rounds and keeps
  // them in the 32-bit range, and a missing amount becomes 0.
  if (amount && amount->Type() == Engine::TovValueType::Long) {
    count = amount->LongValue();
  } else {
    count = panel_values::IntOf(amount);
  }
  SetUnit(object->GetString("key"), count);
  GuiPanel::SetValueToFieldImpl(value);
}

void UIFormationUnit::OnPointerClick(platform::PointerEventData&) {
  if (action) {
    // The callback may replace itself or end this element; it runs from a copy.
    Action callback = action;
    callback(row, key);
  }
}

// ---- PopupSelectUnitForSlot ----

void PopupSelectUnitForSlot::SetData(const std::vector<AbstractCombatEntity*>& armies, std::int32_t slot) {
  // Works in two passes: the armies' units are first summed by kind, then the kinds are laid out
  // over the content's children, old ones reused before new ones are made.
  selectedArmies.clear();
  for (AbstractCombatEntity* army : armies) selectedArmies.emplace_back(army);
  selectedSlot = slot;
  platform::RectTransform* content = _selectionContent.get();
  // Taken before any element is added, so the last loop hides only children that were there at the
  // start: with 5 children and 3 kinds, children 3 and 4 go off.
  const int noted = content != nullptr ? content->childCount() : 0;

  std::vector<std::pair<std::string, UnitRowInfo>> units;
  for (const auto& ref : selectedArmies) {
    AbstractCombatEntity* army = ref.get();
    if (army == nullptr || !army->model()) continue;
    const std::shared_ptr<CombatEntity>& model = army->model();
    std::shared_ptr<FormationModel> formation = UIArmyFormation::FormationOf(*army);
    if (formation == nullptr) {
      auto* view = army->GetEntityObject();
      const auto& id = view != nullptr && view->armyModel() ? view->armyModel()->FormationModelId() : nullptr;
      Engine::Logger::LogWarning("Unknown formation " + (id ? id->ToString() : std::string("null")) + " for army " +
                                 model->ToString());
      continue;
    }
    if (!model->unitsContainer) continue;
    for (const std::shared_ptr<ArmyUnitEntry>& line : model->unitsContainer->GetList()) {
      if (!line) continue;
      std::shared_ptr<TroopConfig> config;
      // Heroes and kinds the troop setup does not know are not offered for a slot.
      if (!The::troopsSetup().Get(line->unitId, config) || config == nullptr || config->IsHero()) continue;
      const std::string unitKey = line->unitId.value_or(std::string());
      auto found = std::find_if(units.begin(), units.end(), [&unitKey](const auto& e) { return e.first == unitKey; });
      if (found == units.end()) {
        units.emplace_back(unitKey, UnitRowInfo{});
        // The iterator is taken anew because emplace_back may have moved the vector's storage.
        found = units.end() - 1;
      }
      found->second.count += line->count;
      const std::int32_t rowOfUnit = formation->GetRowForUnit(unitKey);
      auto& rows = found->second.rows;
      // Each row is noted once per kind: two armies with 10 and 5 of a kind, both in row 0, give
      // 15 and {0}, shown as I; in rows 0 and 2 they give {0, 2}, shown as "?".
      if (std::find(rows.begin(), rows.end(), rowOfUnit) == rows.end()) rows.push_back(rowOfUnit);
    }
  }

  int k = 0;
  for (const auto& [unitKey, info] : units) {
    UIFormationUnit* element = nullptr;
    if (k < noted && content != nullptr) {
      platform::GameObject* child = content->GetChild(k)->gameObject();
      element = child->GetComponent<UIFormationUnit>();
      child->SetActive(true);
    } else if (content != nullptr && _elementTemplate.IsValid()) {
      element = platform::Instantiate<UIFormationUnit>(_elementTemplate, content);
      if (element != nullptr) {
        element->transform()->SetLocalScale(platform::Vector3(1.0f, 1.0f, 1.0f));
        // The action holds a Ref, not this, so a click that outlives the popup does nothing.
        platform::Ref<PopupSelectUnitForSlot> self(this);
        element->SetAction([self](std::int32_t row, const std::string& chosen) {
          if (PopupSelectUnitForSlot* popup = self.get()) popup->SelectUnitForSlot(row, chosen);
        });
      }
    }
    ++k;
    if (element == nullptr) continue;
    element->SetUnit(unitKey, info.count);
    element->SetRows(info.rows);
  }
  for (int i = k; i < noted && content != nullptr; ++i) content->GetChild(i)->gameObject()->SetActive(false);
}

// The row from the click is ignored, as SetRows stores none in the popup's elements; the row to
// fill is selectedSlot, given to SetData.
void PopupSelectUnitForSlot::SelectUnitForSlot(std::int32_t, const std::string& unitKey) {
  selectedUnitKey = unitKey;
  RequestSender::Send(GetRequest());
  Close();
}

std::shared_ptr<RequestFormationUnit> PopupSelectUnitForSlot::GetRequest() const {
  auto ids = std::make_shared<std::vector<std::shared_ptr<ModelId>>>();
  for (const auto& ref : selectedArmies) {
    AbstractCombatEntity* army = ref.get();
    ids->push_back(army != nullptr ? army->modelId() : nullptr);
  }
  Wire::Text key;
  // Until a unit is chosen the key goes out without a value, not as an empty text.
  if (!selectedUnitKey.empty()) key = selectedUnitKey;
  return std::make_shared<RequestFormationUnit>(std::move(ids), std::move(key), selectedSlot);
}

// ---- UIArmyFormation ----

void UIArmyFormation::RegisterArmy(CityCombatEntityArmy* army) {
  if (army == nullptr) return;
  // While no singleton exists the panel is searched for among the objects; with none found the
  // army is not registered.
  UIArmyFormation* panel = Exists() ? Singleton() : platform::Object::FindObjectOfType<UIArmyFormation>(true);
  if (panel != nullptr) panel->Register(army);
}

void UIArmyFormation::Register(CityCombatEntityArmy* army) {
  if (army == nullptr) return;
  // Entries of armies that are gone are dropped once they could make up half the list, so a city's
  // armies register in O(1) each.
  if (registered_.size() >= sweepAt_) {
    std::erase_if(registered_, [](const Registered& r) { return r.army.get() == nullptr; });
    // Erasing shifts the entries, so every stored index has to be rebuilt.
    byArmy_.clear();
    for (std::size_t i = 0; i < registered_.size(); ++i) byArmy_[registered_[i].army.get()] = i;
    // Doubling what is left keeps sweeps rare: 40 remaining entries put the next one at 80, or at
    // kFirstSweep if that is larger.
    sweepAt_ = std::max<std::size_t>(kFirstSweep, registered_.size() * 2);
  }
  // A known address may be a new army where a destroyed one stood: then it takes that entry's place.
  auto known = byArmy_.find(army);
  // Registering a live army again must not subscribe twice, or each change would run the handlers
  // twice.
  if (known != byArmy_.end() && registered_[known->second].army.get() == army) return;
  Registered entry;
  entry.army = army;
  entry.selection = army->onSelectionChanged.Subscribe(
      this, {this, [this](AbstractCombatEntity* const& view, const bool& selected) { OnSelectionChanged(view, selected); }});
  entry.formation = army->onArmyFormationChanged.Subscribe(
      this, {this, [this](AbstractCombatEntity* const&, const std::string&) { UpdateInfoData(); }});
  entry.units = army->onUnitsChanged.Subscribe(
      this, {this, [this](AbstractCombatEntity* const&, const AbstractCombatEntity::UnitList&) { UpdateInfoData(); }});
  if (known != byArmy_.end()) {
    registered_[known->second] = std::move(entry);
    return;
  }
  byArmy_.emplace(army, registered_.size());
  registered_.push_back(std::move(entry));
}

void UIArmyFormation::OnSelectionChanged(AbstractCombatEntity* view, bool selected) {
  // Removing before adding keeps an army from being listed twice; selecting it again moves it to
  // the end.
  std::erase_if(selectedArmies, [view](const platform::Ref<AbstractCombatEntity>& r) {
    return r.get() == nullptr || r.get() == view;
  });
  if (selected && view != nullptr) selectedArmies.emplace_back(view);
  UpdateInfoData();
}

// Drops destroyed armies from the selection itself, not just from the result. The raw pointers are
// for use at once, as holding them does not keep the armies alive.
std::vector<AbstractCombatEntity*> UIArmyFormation::LiveSelection() {
  std::erase_if(selectedArmies, [](const platform::Ref<AbstractCombatEntity>& r) { return r.get() == nullptr; });
  std::vector<AbstractCombatEntity*> out;
  for (const auto& ref : selectedArmies) out.push_back(ref.get());
  return out;
}

void UIArmyFormation::Start() {
  SingletonBehaviour<UIArmyFormation>::Start();
  if (ButtonChangeArmyRange* range = changeRangeButton.get()) range->Initialize();
  if (ButtonChangeArmyAggression* aggression = changeAggressionButton.get()) aggression->Initialize();
  if (platform::RectTransform* content = _infoContent.get()) {
    for (int i = 0; i < content->childCount(); ++i) {
      auto* unit = content->GetChild(i)->gameObject()->GetComponent<UIFormationUnit>();
      if (unit == nullptr) {
        Engine::Logger::LogWarning("Incorrect child found!");
        continue;
      }
      // The child's index is its row, and UpdateInfoData relies on the same numbering. A child
      // without the component still uses up its index, so the rows after it keep their numbers.
      unit->SetRow(i);
      platform::Ref<UIArmyFormation> self(this);
      unit->SetAction([self](std::int32_t slot, const std::string& key) {
        if (UIArmyFormation* panel = self.get()) panel->SelectSlot(slot, key);
      });
    }
  }
  gameObject()->SetActive(false);
}

void UIArmyFormation::OnDestroy() {
  for (Registered& entry : registered_) {
    CityCombatEntityArmy* army = entry.army.get();
    if (army == nullptr) continue;
    army->onSelectionChanged.UnSubscribe(this, entry.selection);
    army->onArmyFormationChanged.UnSubscribe(this, entry.formation);
    army->onUnitsChanged.UnSubscribe(this, entry.units);
  }
  registered_.clear();
  byArmy_.clear();
  SingletonBehaviour<UIArmyFormation>::OnDestroy();
}

void UIArmyFormation::SelectSlot(std::int32_t slot, const std::string&) {
  selectedSlot = slot;
  PopupManager* manager = AppService::PopupManager();
  IngamePopupGeneral* popup = nullptr;
  // A missing manager, a popup that is not created and one of another type all end as null and
  // share the error below.
  auto* choice = manager != nullptr && manager->GetOrCreatePopup("TASK_POPUP_SELECT_UNIT_FOR_SLOT", popup)
                     ? dynamic_cast<PopupSelectUnitForSlot*>(popup)
                     : nullptr;
  if (choice == nullptr) {
    Engine::Logger::LogError("Popup 'PopupSelectUnitForSlot' wasn't created!");
    return;
  }
  choice->SetData(LiveSelection(), selectedSlot);
}

void UIArmyFormation::UpdateInfoData() {
  const std::size_t count = LiveSelection().size();
  if (platform::Text* text = _amountText.get()) text->text = std::to_string(count);
  platform::RectTransform* content = _infoContent.get();
  if (content == nullptr) return;
  for (int i = 0; i < content->childCount(); ++i) {
    auto* unit = content->GetChild(i)->gameObject()->GetComponent<UIFormationUnit>();
    if (unit == nullptr) {
      Engine::Logger::LogWarning("Incorrect child found!");
      continue;
    }
    unit->SetUnits(CollectUnitsByRow(i));
  }
}

// Gives null as soon as one link is missing: the view, its army model or the formation id. Callers
// test the result before using it.
std::shared_ptr<FormationModel> UIArmyFormation::FormationOf(const AbstractCombatEntity& army) {
  auto* view = const_cast<AbstractCombatEntity&>(army).GetEntityObject();
  if (view == nullptr || view->armyModel() == nullptr) return nullptr;
  const auto& id = view->armyModel()->FormationModelId();
  if (id == nullptr) return nullptr;
  return The::modelManager().Get<FormationModel>(id);
}

FormationUnitCounts UIArmyFormation::CollectUnitsByRow(std::int32_t rowIndex) const {
  FormationUnitCounts units;
  for (const auto& ref : selectedArmies) {
    AbstractCombatEntity* army = ref.get();
    if (army == nullptr || !army->model()) continue;
    std::shared_ptr<FormationModel> formation = FormationOf(*army);
    // An army whose formation has fewer rows adds nothing to this one, while the other armies
    // still count.
    if (formation == nullptr || !formation->rows || rowIndex < 0 ||
        static_cast<std::size_t>(rowIndex) >= formation->rows->size())
      continue;
    // Kinds come from the formation, counts from the army. A kind with a count of 0 is entered
    // too, and that is how SetUnits tells a row without troops, drawn faint, from an unassigned
    // one, drawn empty.
    for (const Wire::Text& unitKey : (*formation->rows)[static_cast<std::size_t>(rowIndex)]) {
      const std::string k = unitKey.value_or(std::string());
      const std::int64_t count = army->model()->GetUnitCountById(k);
      auto found = std::find_if(units.begin(), units.end(), [&k](const auto& e) { return e.first == k; });
      if (found == units.end()) {
        units.emplace_back(k, count);
      } else {
        found->second += count;
      }
    }
  }
  return units;
}

// ---- GuiFieldUnitRow ----

void GuiFieldUnitRow::SetValueToFieldImpl(const Engine::ITovValuePtr& value) {
  if (!value) return;
  platform::Text* label = row.get();
  const auto type = value->Type();
  if (type == Engine::TovValueType::Null || type == Engine::TovValueType::Long ||
      type == Engine::TovValueType::Ulong) {
    const bool present = type != Engine::TovValueType::Null;
    gameObject()->SetActive(present);
    if (!present) return;
    std::int64_t number = 0;
    if (type == Engine::TovValueType::Long) {
      number = value->LongValue();
    } else {
      const double n = value->Number();
      // An Ulong can be beyond the signed range, so it is capped as a real before the cast; 4000
      // is already past the last numeral.
      number = n >= 4000.0 ? 4000 : static_cast<std::int64_t>(n);
    }
    // Guard the step to the next number for the largest rows; anything from 3999 shows "?".
    const std::string text = number == -1 ? std::string("?") : FormationRowNumeral(number >= 3999 ? 4000 : number + 1);
    if (label != nullptr) label->text = text;
    return;
  }
  if (type != Engine::TovValueType::Array) return;
  // A flag's position is its row: [false, true] shows II, [true, false, true] shows "?" as more
  // than one is set, and with none set the field is hidden.
  const Engine::ITovArrayPtr flags = value->Array();
  if (!flags) return;
  std::string result;
  bool seen = false;
  for (int p = 0; p < flags->Length(); ++p) {
    const Engine::ITovValuePtr flag = flags->Item(p);
    // The label is written only after the loop, so a bad item leaves the field as it was.
    if (!flag || flag->Type() != Engine::TovValueType::Boolean) return;
    if (!flag->Boolean()) continue;
    result = seen ? std::string("?") : FormationRowNumeral(p + 1);
    seen = true;
  }
  if (label != nullptr) label->text = result;
  gameObject()->SetActive(seen);
}

int GuiFieldUnitRow::Validate(const Engine::ITovValuePtr& value, const std::string& prefix) {
  if (!value) return 0;
  switch (value->Type()) {
    case Engine::TovValueType::Number:
    case Engine::TovValueType::Null:
    // The two forms the field shows: a row number, and flags by position.
    case Engine::TovValueType::Long:
    case Engine::TovValueType::Ulong:
      return 0;
    case Engine::TovValueType::Array: {
      const Engine::ITovArrayPtr flags = value->Array();
      // An empty array passes, and the field then hides itself; a single item of another type
      // fails the whole array.
      bool allFlags = flags != nullptr;
      for (int i = 0; allFlags && i < flags->Length(); ++i) {
        const Engine::ITovValuePtr flag = flags->Item(i);
        allFlags = flag && flag->Type() == Engine::TovValueType::Boolean;
      }
      if (allFlags) return 0;
      break;
    }
    default:
      break;
  }
  Error("GuiFieldUnitRow: incorrect value", this, prefix);
  return 1;
}
