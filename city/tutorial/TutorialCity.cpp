// The tutorial host's waits on the city: a building to appear, a building to be clicked, a camera move,
// and the predicate that ends a building step once the building has gone up one level.

#include <memory>

#include "city/combat/CityCombat.h"
#include "data/models/CombatEntity.h"
#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/ModelManager.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "city/MoveCamOverMap.h"
#include "tutorials/FocusManager.h"
#include "tutorials/OwnFocus.h"
#include "tutorials/Tutorial.h"

namespace Tutorials {

platform::Routine Tutorial::WaitGetBuilding(TutorialCallId cid, std::string buildingType, BuildingReference reference,
                                            float timeWait, int maxLevel) {
  // Outside the city view the reference is left as it was, so callers learn the outcome by testing
  // the reference.
  if (!CityView::IsCurrent()) co_return;
  if (logTutorial()) Engine::Logger::Log(Engine::Format("{0} WaitGetBuilding: {1}", cid.ToString(), buildingType));
  // Unscaled time keeps the limit in real seconds, matching the real-time poll below, even when
  // game time is slowed or paused.
  const double start = platform::Time::unscaledTimeAsDouble();
  auto lookup = [&]() -> CityObjectBuilding* {
    CityView* city = CityView::View();
    return city != nullptr ? city->GetBuilding(buildingType, maxLevel) : nullptr;
  };
  CityObjectBuilding* building = lookup();
  // A timeWait of 0 or less means a single lookup. With 8, the lookup repeats every kPollSeconds
  // until more than 8 seconds have passed.
  while (building == nullptr && timeWait > 0 && platform::Time::unscaledTimeAsDouble() - start <= timeWait) {
    co_await platform::WaitForSecondsRealtime(kPollSeconds);
    building = lookup();
  }
  if (building == nullptr) {
    Engine::Logger::LogError(
        Engine::Format("{0} WaitGetBuilding: no building with type '{1}'", cid.ToString(), buildingType));
    co_return;
  }
  if (reference) reference->value = building;
}

platform::Routine Tutorial::WaitHighlightBuilding(TutorialCallId cid, platform::Ref<CityObjectBuilding> building,
                                                  FuncContinue funcContinue) {
  // An empty predicate means no condition. One that is already false ends the wait before any
  // popup is closed or the camera is moved.
  if (funcContinue && !funcContinue()) co_return;
  ClosePopupsAndPanels();
  CityObjectBuilding* target = building.get();
  if (target == nullptr) co_return;
  // The name is built from the building's kind, not from the single building. Everything needed
  // from target is read before the first wait, because the building could be destroyed while the
  // routine is suspended.
  const std::string signal = target->type() + ".click";
  OwnFocus focus;
  focus.Focus(std::make_shared<FocusTargetTransform>(cid, target->transform()));
  platform::Routine move = WaitMoveCamera(target->rendererPosition());
  co_await std::move(move);
  platform::Routine clicked = WaitSignal(cid, signal, funcContinue, 0.0f);
  co_await std::move(clicked);
  focus.Release();
}

// Asks for the move and ends without suspending, so a caller that awaits it does not wait for the
// camera to arrive.
platform::Routine Tutorial::WaitMoveCamera(platform::Vector3 pos) {
  CityView* city = CityView::View();
  if (city == nullptr) co_return;
  // The offset puts the point under the screen centre with the city camera's tilt.
  if (MoveCamOverMap* mover = city->uiMoveCamOverMap.get())
    mover->MoveTo(pos + platform::Vector3(1.0f, 0.0f, 0.7f), false);
  co_return;
}

FuncContinue Tutorial::GetFuncContinueForBuildingLevelUp(const TutorialCallId& cid,
                                                         const BuildingReference& refBuilding) {
  CityObjectBuilding* building = refBuilding ? refBuilding->value.get() : nullptr;
  // The empty result counts as no condition in WaitHighlightBuilding, so a missing building or
  // model does not stop that wait.
  if (building == nullptr) return {};
  std::shared_ptr<ModelId> modelId = building->modelId();
  std::shared_ptr<CityBuildingModel> model = The::modelManager().Get<CityBuildingModel>(modelId);
  if (!model) return {};
  // The level is fixed when the predicate is made, so make it before the level-up can finish. Made
  // at level 3, it turns false when the model reads 4.
  const int levelBefore = model->level;
  platform::Ref<Tutorial> self(this);
  return [self, cid, refBuilding, modelId, levelBefore]() {
    // Stopping also closes popups and panels, so calling the predicate is not free of effects:
    // each call that answers false logs and closes again.
    auto stop = [&](const std::string& line) {
      Engine::Logger::Log(line);
      if (Tutorial* host = self.get()) host->ClosePopupsAndPanels();
      return false;
    };
    if (refBuilding->value.get() == nullptr) return stop(Engine::Format("{0} stop: no building", cid.ToString()));
    std::shared_ptr<CityBuildingModel> now = The::modelManager().Get<CityBuildingModel>(modelId);
    if (!now) return stop(Engine::Format("{0} stop: no model", cid.ToString()));
    if (now->level == levelBefore + 1) return stop(Engine::Format("{0} stop: level {1}", cid.ToString(), now->level));
    return true;
  };
}

// Answers the first army among the owned combat entities, or null when the city view, its combat
// part or an army is absent.
std::shared_ptr<CombatEntityArmy> Tutorial::GetCombatEntityArmy() {
  CityView* city = CityView::View();
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  if (combat == nullptr) return nullptr;
  for (const std::shared_ptr<CombatEntity>& entity : combat->GetOwnedCombatEntities())
    if (auto army = std::dynamic_pointer_cast<CombatEntityArmy>(entity)) return army;
  return nullptr;
}

}  // namespace Tutorials
