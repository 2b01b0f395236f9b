#pragma once
// A shown city of grass for the combat view tests, with makers of army and group models and orders, and
// helpers that register models as the server's answers do and walk the frame loop on game time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "data/assets/SO_Database.h"
#include "data/models/ModelManager.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "platform/core/Time.h"
#include "social/UIActivityLog.h"
#include "tests/city/CityFixture.h"
#include "tests/data/WireForms.h"

namespace combat_test {

inline std::shared_ptr<CombatEntityArmyId> ArmyId(std::int32_t id) { return std::make_shared<CombatEntityArmyId>(id); }

inline std::shared_ptr<CombatEntityArmy> Army(std::int32_t id, int x, int y, AttitudeKind attitude,
                                              std::int32_t knights = 10) {
  auto army = std::make_shared<CombatEntityArmy>();
  army->modelId = ArmyId(id);
  army->position = MapPosition::Create(x, y);
  army->attitude = attitude;
  army->presentation = std::make_shared<CombatEntityPresentation>();
  army->presentation->name = "Army " + std::to_string(id);
  army->presentation->icon = std::string("ArmyKnights");
  army->maxAttackDistance = 2;
  army->unitsContainer = std::make_shared<CombatEntityUnitContainer>();
  army->unitsContainer->units = Wire::NewMap<std::string, std::shared_ptr<ArmyUnitEntry>>();
  army->unitsContainer->units->Set("knight", std::make_shared<ArmyUnitEntry>(std::string("knight"), knights));
  return army;
}

inline std::shared_ptr<CombatEntityGroup> Group(int x, int y, AttitudeKind attitude, std::vector<std::int32_t> members) {
  auto group = std::make_shared<CombatEntityGroup>();
  auto id = std::make_shared<CombatEntityGroupId>();
  id->attitude = attitude;
  id->pos = MapPosition::Create(x, y);
  group->modelId = id;
  group->position = MapPosition::Create(x, y);
  group->attitude = attitude;
  group->presentation = std::make_shared<CombatEntityPresentation>();
  group->presentation->name = std::string("Group");
  group->armyCount = static_cast<std::int32_t>(members.size());
  group->ids = std::make_shared<std::vector<std::shared_ptr<CombatEntityArmyId>>>();
  for (std::int32_t member : members) group->ids->push_back(ArmyId(member));
  return group;
}

// An order read from its JSON, so its countdowns start on the UTC clock as the server's do.
inline std::shared_ptr<ArmyOrderModel> Order(const std::string& json) {
  return ArmyOrderModel::DeserializeJson(wire_test::JsonForm(json));
}

// A war target at a cell, as its own object.
inline std::string TargetAt(int x, int y) {
  return R"("warTarget":{"position":{"x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}}";
}

inline void GiveOrder(CombatEntity& entity, std::int32_t armyId, std::shared_ptr<ArmyOrderModel> order) {
  entity._orders->Set(ArmyId(armyId), std::move(order));
}

class CombatTest : public city_test::CityTest {
 protected:
  void SetUp() override {
    AbstractCombatEntity::ResetForTesting();
    UIActivityLog::ResetForTesting();
    city = OpenCity(city_test::MakeCity(std::vector<std::string>(8, "........")));
    ASSERT_NE(city, nullptr);
    combat = city->uiCombat.get();
    ASSERT_NE(combat, nullptr);
    speed = AppService::Database()->heroMovementSpeed()->value();
    ASSERT_GT(speed, 0.0f);
  }
  void TearDown() override { platform::Time::SetTimeScale(1.0f); }

  static void Register(const std::shared_ptr<ServerModel>& model) {
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }
  AbstractCombatEntity* View(const std::shared_ptr<ModelId>& id) const {
    AbstractCombatEntity* view = nullptr;
    return combat->GetCombatEntity(id, view) ? view : nullptr;
  }
  AbstractCombatEntity* View(std::int32_t armyId) const { return View(ArmyId(armyId)); }
  CityCell* Cell(int x, int y) const { return city->cityGrid()->GetCell(x, y); }
  // Runs frames until every view stands still (bounded).
  void SettleWalks(int maxFrames = 600) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      bool moving = false;
      for (const auto& [key, ref] : combat->entities()) moving = moving || (ref.get() != nullptr && ref->IsRendererMoving());
      if (!moving) return;
      pump.Step();
    }
  }
  // The renderer's world offset from the centre of the view's cell.
  static platform::Vector3 PlaceOnCell(AbstractCombatEntity* view) {
    return view->rendererTransform()->position() - view->CurrentCell()->worldPosition();
  }

  CityView* city = nullptr;
  CityCombat* combat = nullptr;
  float speed = 0.0f;
};

}  // namespace combat_test
