/*
 * Applies the server's orders on single buildings to the city view and the model registry. Every
 * path returns Done, so a task that finds nothing to act on finishes too. Creation and countdown
 * go through CityView, while removal works on the registry alone.
 */
#include "city/BuildingTasks.h"

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "data/models/ModelManager.h"
#include "foundation/core/The.h"
#include "foundation/utils/EnumNames.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"

TaskResult TaskCityBuildingCreate::Update() {
  if (!CityView::IsCurrent() || !model) return TaskResult::Done;
  CityView* view = CityView::View();
  if (view == nullptr) return TaskResult::Done;
  // Another city's building is not this city's to draw.
  if (model->modelId != nullptr && !view->IsOfShownCity(model->modelId)) {
    platform::Log::Warning(Engine::Format("{0}: building {1} is not of the shown city", kTypeName, model->modelId->ToString()));
    return TaskResult::Done;
  }
  // A model without an id skips the city check above and is built as well.
  view->Build(model);
  return TaskResult::Done;
}

// There is no check for a shown city here, so the model is unregistered even when none is on
// screen.
TaskResult TaskUnregisterBuilding::Update() {
  if (std::shared_ptr<CityBuildingModel> model = The::modelManager().Get<CityBuildingModel>(modelId))
    model->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  return TaskResult::Done;
}

TaskResult TaskBuildingConstruct::Update() {
  if (!CityView::IsCurrent() || !buildingModelId) return TaskResult::Done;
  CityView* view = CityView::View();
  // A missing view and an unknown building both end as null and share the warning below.
  CityObjectBuilding* building = view != nullptr ? view->GetBuilding(buildingModelId) : nullptr;
  if (building != nullptr) {
    building->SetConstruction(secondsCurrent, secondsMax, state);
  } else {
    platform::Log::Warning(Engine::Format("{0} received for building which does not exist", kTypeName));
  }
  return TaskResult::Done;
}

std::string TaskBuildingConstruct::ToString() const {
  return Engine::Format("{0} updated building<{1}> state<{2}> toLevel<{3}> seconds<{4}> secondsMax<{5}>", kTypeName,
                        buildingModelId ? buildingModelId->ToString() : std::string(), Engine::EnumToString(state),
                        toLevel, secondsCurrent, secondsMax);
}
