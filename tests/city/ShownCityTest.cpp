// The city view draws only its own city's models: buildings and armies pushed for another city stay in the
// model registry but get no object in the shown city, whether they appear or change.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/BuildingTasks.h"
#include "city/CityView.h"
#include "city/combat/CombatUpdateModel.h"
#include "data/events/EventManager.h"
#include "data/models/CombatModel.h"
#include "data/models/ids/ModelIds.h"
#include "tests/city/combat/CombatFixture.h"

namespace combat_test {
namespace {

// The fixture shows city 1, "Testburg"; city 2 is another one.
constexpr std::int64_t kShown = 1;
constexpr std::int64_t kOther = 2;

std::shared_ptr<CityBuildingModel> BuildingOf(std::int64_t cityId, std::int64_t buildingId, int x, int y, int level) {
  auto building = city_test::MakeBuilding(buildingId, "foodfarm", x, y, level);
  std::static_pointer_cast<BuildingModelId>(building->modelId)->cityId = cityId;
  return building;
}

class ShownCity : public CombatTest {};

TEST_F(ShownCity, BuildingsOfAnotherCityAreRegisteredButNotDrawnWhenTheyAppearOrChange) {
  BuildingOf(kShown, 7, 2, 2, 1)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_EQ(city->GetBuildings().size(), 1u);
  CityObjectBuilding* own = city->GetBuildings()[0];

  // The same building number in another city: appearing, then changing, then going.
  log.Clear();
  auto foreign = BuildingOf(kOther, 7, 5, 5, 1);
  foreign->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(city->GetBuildings().size(), 1u);
  EXPECT_NE(The::modelManager().Get<CityBuildingModel>(foreign->modelId), nullptr) << "still registered";
  BuildingOf(kOther, 7, 5, 5, 3)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(own->level(), 1);
  EXPECT_EQ(city->GetBuildings().size(), 1u);
  EXPECT_FALSE(log.Contains("Received building model update for building which does not exist"))
      << "another city's building is no missing building of this one";
  EXPECT_FALSE(city->cityGrid()->GetCell(5, 5)->ContainsEnvironment());
  The::modelManager().Get<CityBuildingModel>(foreign->modelId)->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_EQ(city->GetBuildings().size(), 1u);
  EXPECT_EQ(city->GetBuildings()[0], own);

  // A building of another number in another city.
  BuildingOf(kOther, 9, 5, 5, 1)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(city->GetBuildings().size(), 1u);

  // A create task for another city's building builds nothing here; one for the shown city does.
  TaskCityBuildingCreate create;
  create.model = BuildingOf(kOther, 11, 6, 6, 1);
  create.Update();
  EXPECT_EQ(city->GetBuildings().size(), 1u);
  EXPECT_FALSE(city->cityGrid()->GetCell(6, 6)->ContainsEnvironment());
  create.model = BuildingOf(kShown, 11, 6, 6, 1);
  create.Update();
  EXPECT_EQ(city->GetBuildings().size(), 2u);

  // The shown city's own change still reaches its object.
  BuildingOf(kShown, 7, 2, 2, 2)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(own->level(), 2);
}

TEST_F(ShownCity, TheCombatModelOfAnotherCityLeavesTheShownArmiesAsTheyAre) {
  auto shownCombat = std::make_shared<CombatModel>();
  shownCombat->modelId = std::make_shared<CombatModelId>(kShown);
  shownCombat->entities = std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>();
  shownCombat->entities->push_back(Army(51, 1, 1, AttitudeKind::Owner));
  EventManager::ServerModelEvent<CombatModel>::ModelChanged(shownCombat);
  ASSERT_TRUE(combat->ContainsCombatEntity(ArmyId(51)));

  auto otherCombat = std::make_shared<CombatModel>();
  otherCombat->modelId = std::make_shared<CombatModelId>(kOther);
  otherCombat->entities = std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>();
  otherCombat->entities->push_back(Army(50, 3, 3, AttitudeKind::Enemy));
  EventManager::ServerModelEvent<CombatModel>::ModelChanged(otherCombat);
  EXPECT_FALSE(combat->ContainsCombatEntity(ArmyId(50)));
  EXPECT_TRUE(combat->ContainsCombatEntity(ArmyId(51))) << "no resync against another city's armies";
}

TEST_F(ShownCity, CombatDeltasBringArmiesOnlyIntoTheCityTheyName) {
  struct Case {
    const char* cityName;  // the delta's id names its city by name or by number
    bool shown;
  };
  const Case cases[] = {{"Brackenmoor", false}, {"2", false}, {"Testburg", true}, {"1", true}};
  std::int32_t armyId = 60;
  for (const Case& c : cases) {
    auto delta = std::make_shared<CombatUpdateModel>();
    delta->modelId = std::make_shared<DefaultModelId>(std::string("CombatUpdateModel"), std::string(c.cityName));
    delta->changedCombatEntities = std::make_shared<CombatEventEntityChanged>();
    delta->changedCombatEntities->entities =
        Wire::NewMap<std::shared_ptr<MapPosition>, Wire::List<std::shared_ptr<CombatEntity>>>();
    auto list = std::make_shared<std::vector<std::shared_ptr<CombatEntity>>>();
    list->push_back(Army(++armyId, 4, 4, AttitudeKind::Enemy));
    delta->changedCombatEntities->entities->Set(MapPosition::Create(4, 4), list);
    // Pushed: it appears the first time and changes the next.
    EventManager::ServerModelEvent<CombatUpdateModel>::ModelAppeared(delta);
    EXPECT_EQ(combat->ContainsCombatEntity(ArmyId(armyId)), c.shown) << c.cityName << " appearing";
    list->at(0) = Army(++armyId, 4, 4, AttitudeKind::Enemy);
    EventManager::ServerModelEvent<CombatUpdateModel>::ModelChanged(delta);
    EXPECT_EQ(combat->ContainsCombatEntity(ArmyId(armyId)), c.shown) << c.cityName << " changed";
  }
}

}  // namespace
}  // namespace combat_test
