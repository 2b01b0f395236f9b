#pragma once
// The City scene with the tutorial host for the city tutorial's tests: a ten by ten city with a castle at
// (1, 1), building and army makers whose models are registered as the server's would be, keyed buttons
// under the host's canvas, and signals raised by hand. Time moves only by the pump's fixed steps.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "data/events/EventManager.h"
#include "data/models/ModelManager.h"
#include "server/FlagManager.h"
#include "platform/render/Canvas.h"
#include "platform/resources/ScriptableObject.h"
#include "presentation/popups/PopupManager.h"
#include "platform/ui/UiFactory.h"
#include "tests/city/CityFixture.h"
#include "tests/tutorials/TutorialFixture.h"
#include "tutorials/FocusManager.h"
#include "tutorials/Tutorial.h"

namespace tutorial_test {

class TutorialCityTest : public city_test::CityTest {
 protected:
  TutorialCityTest() {
    Tutorials::TutorialCallId::IdGenerator = 1;
    // Popups register with the hub's manager: the routines look into the last one.
    hub->hub->_popupManager = platform::ScriptableObject::CreateInstance<PopupManager>();
    auto city = city_test::MakeCity(std::vector<std::string>(10, ".........."));
    city->buildings = std::make_shared<std::vector<std::shared_ptr<CityBuildingModel>>>();
    city->buildings->push_back(city_test::MakeBuilding(1, "CASTLE", 1, 1, 1));
    view = OpenCity(city);
    host = Tutorials::Tutorial::Singleton();
    focus = Tutorials::FocusManager::Singleton();
    for (const auto& building : *city->buildings) Register(building);
  }
  ~TutorialCityTest() override { The::flagManager().Clear(); }

  static void Register(const std::shared_ptr<ServerModel>& model) {
    if (The::modelManager().Get<CityBuildingModel>(model->modelId) == nullptr &&
        The::modelManager().Get<CombatEntityArmy>(model->modelId) == nullptr)
      model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  }

  // A building made and stored by the city view, its model registered.
  CityObjectBuilding* AddBuilding(std::int64_t id, const std::string& kind, int x, int y, std::int32_t level) {
    auto model = city_test::MakeBuilding(id, kind, x, y, level);
    view->model()->buildings->push_back(model);
    Register(model);
    if (view->GetBuilding(model->modelId) == nullptr) {
      EXPECT_TRUE(view->Build(model));
    }
    return view->GetBuilding(model->modelId);
  }

  // An own army view at the cell, entered in the city's combat, its model registered.
  CityCombatEntityArmy* AddArmy(std::int32_t id, int x, int y) {
    auto* army = platform::GameObject::Create("Army" + std::to_string(id))->AddComponent<CityCombatEntityArmy>();
    auto model = std::make_shared<CombatEntityArmy>();
    model->modelId = std::make_shared<CombatEntityArmyId>(id);
    model->attitude = AttitudeKind::Owner;
    model->position = MapPosition::Create(x, y);
    army->_model = model;
    army->_data = model;
    model->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    view->uiCombat->RegisterForTesting(army);
    return army;
  }

  // A button under the host's canvas that the tutorial finds by its id.
  KeyedButton* Button(const std::string& id, platform::Transform* parent = nullptr) {
    platform::Transform* under = parent != nullptr ? parent : host->uiCanvas->transform();
    platform::Button* button = platform::ui::CreateButton(id + "Button", under, {120.0f, 40.0f}, id, platform::Color::white);
    auto* keyed = button->gameObject()->AddComponent<KeyedButton>();
    keyed->id = id;
    return keyed;
  }

  static void Signal(const std::string& signal) { EventManager::OnSignal().Trigger(signal); }

  platform::RoutineHandle Start(platform::Routine routine) { return host->StartCoroutine(std::move(routine)); }

  // The name of the focused target; empty when nothing is focused.
  std::string Focused() const {
    return focus != nullptr && focus->HasFocus() ? focus->currentTarget()->GetTargetName() : std::string();
  }

  static Tutorials::BuildingReference NewReference() {
    return std::make_shared<Reference<platform::Ref<CityObjectBuilding>>>();
  }

  CityView* view = nullptr;
  Tutorials::Tutorial* host = nullptr;
  Tutorials::FocusManager* focus = nullptr;
};

}  // namespace tutorial_test
