/*
 * Applies the server's resource tasks to the city on screen, each finishing in a single Update. A
 * new model is registered and not handed to ResourceManager directly, while removed and collected
 * amounts go to it kind by kind. The tasks test CityView::IsCurrent before they ask for the view,
 * and the update and remove tasks also compare city ids, so amounts of one city are not applied to
 * another.
 */
#include "city/ResourceTasks.h"

#include "city/CityComponents.h"
#include "city/CityView.h"
#include "city/ResourceManager.h"
#include "data/assets/SO_Database.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/ModelManager.h"
#include "data/models/ResRequirements.h"
#include "data/models/ids/ModelIds.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/Log.h"

TaskResult TaskCityResourcesUpdate::Update() {
  if (!model) {
    platform::Log::Error("TaskCityResourcesUpdate.Update: no model");
    return TaskResult::Done;
  }
  if (!CityView::IsCurrent()) return TaskResult::Done;
  const CityView* view = CityView::View();
  // A missing view takes the same path as a view of another city: the warning, and no
  // registration.
  if (view != nullptr && view->GetCityId() == model->GetCityId()) {
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  } else {
    platform::Log::Warning(
        "Received city resources update but cityId is different, most likely desync (received for previous "
        "city) skipping update process..");
  }
  return TaskResult::Done;
}

std::string TaskCityResourcesUpdate::ToString() const {
  if (!model) return std::string(kTypeName);
  const std::shared_ptr<ModelId> id = model->modelId;
  return std::string(kTypeName) + "[" + (id ? id->ToString() : std::string()) + "]";
}

TaskResult TaskCityResourcesRemove::Update() {
  if (!CityView::IsCurrent() || !resources) return TaskResult::Done;
  const CityView* view = CityView::View();
  if (view == nullptr || view->GetCityId() != cityId) return TaskResult::Done;
  // A handler of the change events may touch the task; walk the map it held when the walk began.
  const auto map = resources;
  for (std::size_t i = 0; i < map->size(); ++i) {
    const auto& [kind, amount] = map->EntryAt(i);
    // The loss has no floor at zero, and a kind the held amounts lack is skipped.
    The::resourceManager().RemoveCityResource(kind, amount);
  }
  return TaskResult::Done;
}

// Looks in the model registry, so it does not depend on the city view as Building does.
std::shared_ptr<CityBuildingModel> TaskCollectResources::BuildingModel() const {
  if (!buildingId) return nullptr;
  return The::modelManager().Get<CityBuildingModel>(buildingId);
}

CityObjectBuilding* TaskCollectResources::Building() const {
  if (!buildingId || !CityView::IsCurrent()) return nullptr;
  const CityView* view = CityView::View();
  return view != nullptr ? view->GetBuilding(buildingId) : nullptr;
}

TaskResult TaskCollectResources::Update() {
  if (!CityView::IsCurrent() || !collectedResources || !collectedResources->map) return TaskResult::Done;
  // Without the building on screen there is nowhere to show the effect: the amounts still count.
  const CityObjectBuilding* building = Building();
  if (building == nullptr)
    platform::Log::Warning("TaskCollectResources.Update: building " + (buildingId ? buildingId->ToString() : "") +
                           " is not in the city view; no effect shown");
  // Without a database the effect is skipped in the same way as without a building, and the
  // amounts are still added.
  const SO_Database* database = AppService::isInitialized() ? AppService::Database() : nullptr;
  const auto map = collectedResources->map;
  for (std::size_t i = 0; i < map->size(); ++i) {
    const auto& [kind, amount] = map->EntryAt(i);
    // The effect gets the full collected amount, while AddResource may cap the gain: 10 collected
    // with room for 5 shows 10 and adds 5.
    if (building != nullptr && database != nullptr)
      database->CreateCollectResourceRenderer(building->rendererPosition(), kind, amount);
    The::resourceManager().AddResource(kind, amount);
  }
  return TaskResult::Done;
}

std::string TaskCollectResources::ToString() const {
  return std::string(kTypeName) + "[" + (buildingId ? buildingId->ToString() : std::string()) + "]";
}
