/*
 * Turns decoded tutorial tasks into runs of the tutorial host's step routines. The shared
 * UpdateRoutine takes the driver key, checks the city view and the host, and only then awaits the
 * kind's RunTutorial. Each RunTutorial reads absent text values as empty, makes a call id and
 * hands both to the host. The building highlight goes its own way, without a driver key, and calls
 * the host's wait directly. The registration at the end enters the concrete kinds in the task
 * decoder registry.
 */
#include "city/tutorial/TutorialCityTasks.h"

#include "city/CityDecoders.h"

#include <climits>

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "foundation/binary/AutoJsonDecoder.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "tutorials/DriverKey.h"
#include "tutorials/Tutorial.h"

using Tutorials::Tutorial;
using Tutorials::TutorialCallId;

namespace {

// Dereferences without a test, so it may be called only once a host is known to exist.
// UpdateRoutine makes that check right before RunTutorial.
Tutorial& Host() { return *Tutorial::Singleton(); }

}  // namespace

platform::Routine TaskTutorialCity::UpdateRoutine() {
  // The key is a local of the coroutine, so it lives through every wait below and goes when the
  // routine ends or is destroyed.
  Tutorials::DriverKey key(GetDriverKey(), shared_from_this());
  if (!key.held()) co_return;
  if (!CityView::IsCurrent()) {
    Engine::Logger::LogError(Engine::Format("{0}: not in CityView", ToString()));
    co_return;
  }
  // A missing host gets a tenth of a second to appear. The live check below then decides whether
  // the step runs or ends.
  if (!Tutorial::Exists()) {
    Engine::Logger::LogError(Engine::Format("{0}: no Tutorial", ToString()));
    co_await platform::WaitForSeconds(0.1);
  }
  if (Tutorials::LiveSingleton<Tutorial>() == nullptr) co_return;
  platform::Routine step = RunTutorial();
  co_await std::move(step);
}

// The separator goes before every value but the first, and absent values keep their place:
// TaskTutorialBuildingAdd with buildingId "a" and no hintId gives "TaskTutorialBuildingAdd[a, ]".
std::string TaskTutorialCity::DriverKeyOf(
    std::initializer_list<std::reference_wrapper<const Wire::Text>> values, const char* separator) const {
  std::string key(TypeName());
  key += '[';
  const char* between = "";
  for (const Wire::Text& value : values) {
    key += between;
    key += value.value_or("");
    between = separator;
  }
  key += ']';
  return key;
}

platform::Routine TaskTutorialArmyAdvance::RunTutorial() {
  const std::string kind = buildingType.value_or("");
  return Host().RoutineArmyAdvance(TutorialCallId("ArmyAdvance." + kind), kind);
}

platform::Routine TaskTutorialArmySelect::RunTutorial() {
  return Host().RoutineArmySelect(TutorialCallId("ArmySelect"));
}

platform::Routine TaskTutorialArmySetAggression::RunTutorial() {
  const std::string wanted = aggression.value_or("");
  return Host().RoutineArmySetAggression(TutorialCallId("ArmySetAggression." + wanted), wanted);
}

platform::Routine TaskTutorialArmySetRange::RunTutorial() {
  const std::string wanted = range.value_or("");
  return Host().RoutineArmySetRange(TutorialCallId("ArmySetRange." + wanted), wanted);
}

platform::Routine TaskTutorialBuildingAdd::RunTutorial() {
  const std::string kind = buildingId.value_or("");
  return Host().RoutineBuildingAdd(TutorialCallId("Add." + kind), kind, hintId.value_or(""));
}

platform::Routine TaskTutorialBuildingJob::RunTutorial() {
  const std::string kind = buildingType.value_or("");
  const std::string job = jobId.value_or("");
  return Host().RoutineBuildingJob(TutorialCallId("BuildingJob." + kind + "." + job), kind, job);
}

// Formatted by hand because DriverKeyOf takes only text values and level is an integer. Kind "a",
// level 3 and no hints give "TaskTutorialBuildingUpgrade[a, 3, , ]".
std::string TaskTutorialBuildingUpgrade::GetDriverKey() const {
  return Engine::Format("TaskTutorialBuildingUpgrade[{0}, {1}, {2}, {3}]", buildingId.value_or(""), level,
                        hintId.value_or(""), hintId2.value_or(""));
}

platform::Routine TaskTutorialBuildingUpgrade::RunTutorial() {
  const std::string kind = buildingId.value_or("");
  return Host().RoutineBuildingUpgrade(TutorialCallId("Upgrade." + kind), kind, level, hintId.value_or(""),
                                       hintId2.value_or(""));
}

platform::Routine TaskTutorialHireHero::RunTutorial() {
  // The building kind is fixed here; the task carries only the hint.
  return Host().RoutineHireHero(TutorialCallId("HireHero"), hint.value_or(""), "TAVERN");
}

platform::Routine TaskTutorialHireUnits::RunTutorial() {
  const std::string kind = buildingType.value_or("");
  const std::string troop = unit.value_or("");
  return Host().RoutineHireUnits(TutorialCallId("HireUnits." + kind + "." + troop), kind, troop);
}

platform::Routine TaskTutorialHighlightBuilding::UpdateRoutine() {
  Tutorial* host = Tutorials::LiveSingleton<Tutorial>();
  if (host == nullptr) co_return;
  const std::string kind = buildingType.value_or("");
  CityView* city = CityView::View();
  // INT_MAX as the level limit lets a building of whatever level match.
  CityObjectBuilding* building = city != nullptr ? city->GetBuilding(kind, INT_MAX) : nullptr;
  if (building == nullptr) {
    Engine::Logger::LogError("[Tutorial] TaskTutorialHighlightBuilding: no building of type " + kind);
    co_return;
  }
  // The empty predicate sets no condition of its own, so the wait is for the building's click.
  platform::Routine highlight = host->WaitHighlightBuilding(TutorialCallId("Highlight." + kind), building, {});
  co_await std::move(highlight);
}

void RegisterTutorialCityDecoders() {
  // TaskTutorialCity is not entered because it is abstract: it leaves RunTutorial and GetDriverKey
  // to the kinds.
  auto& tasks = Engine::AutoJsonDecoderTasks::Registry();
  tasks.Register<TaskTutorialArmyAdvance>();
  tasks.Register<TaskTutorialArmySelect>();
  tasks.Register<TaskTutorialArmySetAggression>();
  tasks.Register<TaskTutorialArmySetRange>();
  tasks.Register<TaskTutorialBuildingAdd>();
  tasks.Register<TaskTutorialBuildingJob>();
  tasks.Register<TaskTutorialBuildingUpgrade>();
  tasks.Register<TaskTutorialHireHero>();
  tasks.Register<TaskTutorialHireUnits>();
  tasks.Register<TaskTutorialHighlightBuilding>();
}
