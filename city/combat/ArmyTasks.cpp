#include "city/combat/ArmyTasks.h"

#include <array>
#include <functional>

#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "city/CityView.h"

namespace {

constexpr std::array<std::string_view, 3> kRangeNames{"Melee", "Adaptive", "Ranged"};

// The army views of the shown city under the ids, in list order; none outside the city.
void EachArmyView(const Wire::List<std::shared_ptr<CombatEntityArmyId>>& ids,
                  const std::function<void(CityCombatEntityArmy*)>& action) {
  if (!ids || !CityView::IsCurrent()) return;
  CityView* city = CityView::View();
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  if (combat == nullptr) return;
  // A handler of the change events may replace the task's list; walk the one held when the walk began.
  const auto list = ids;
  for (const auto& id : *list) {
    if (id == nullptr) continue;
    AbstractCombatEntity* view = nullptr;
    if (!combat->GetCombatEntity(id, view)) continue;
    // A group view is registered under its members' ids too: only army views take a stance.
    if (auto* army = dynamic_cast<CityCombatEntityArmy*>(view)) action(army);
  }
}

}  // namespace

std::string_view ArmyRangeName(ArmyRange range) {
  const auto index = static_cast<std::size_t>(range);
  return index < kRangeNames.size() ? kRangeNames[index] : std::string_view();
}

bool ArmyRangeFromName(std::string_view name, ArmyRange& range) {
  for (std::size_t i = 0; i < kRangeNames.size(); ++i) {
    if (kRangeNames[i] == name) {
      range = static_cast<ArmyRange>(i);
      return true;
    }
  }
  return false;
}

TaskResult TaskArmyChangeAggression::Update() {
  EachArmyView(armies, [value = aggression.value_or(std::string())](CityCombatEntityArmy* army) { army->SetAggression(value); });
  return TaskResult::Done;
}

TaskResult TaskArmyChangeRange::Update() {
  EachArmyView(armies, [value = range.value_or(std::string())](CityCombatEntityArmy* army) { army->SetRange(value); });
  return TaskResult::Done;
}
