// The city's starting state: selecting a building (punch, menu, a second selection ignored), a pending
// default button sending its job instead, job clicks without a context, obstacles and nothing ignored;
// and the camera flight's three ends.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityComponents.h"
#include "city/GuiStateCityDefault.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelIds.h"
#include "platform/render/ValueAnimation.h"
#include "tests/data/WireForms.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/presentation/SelectionMenuFixture.h"
#include "tests/support/LogCapture.h"

using platform::Vector3;

namespace {

class GuiStateCityDefaultTest : public gui_test::GuiServerTest, public selection_test::SelectionSceneParts {
 protected:
  void SetUp() override {
    GuiServerTest::SetUp();
    fixture.server().Script("rest/ui/jobClick", localserver::ScriptedAnswer::Json(R"({"_t":"TaskOk"})"));
    hub = std::make_unique<asset_test::AssetHub>(Database());
    Build(true);
    GuiStateCityDefault::ResetForTesting();
    // The view woke before the menu existed: enter the state again now that it does.
    view->SetGuiState(std::make_shared<GuiStateCityDefault>());
    state = GuiStateCityDefault::GetState();
  }
  void TearDown() override {
    GuiStateCityDefault::ResetForTesting();
    GuiState::ResetInputControllerForTesting();
    hub.reset();
    GuiServerTest::TearDown();
  }
  // A foodfarm: its jobs are HARVEST and UPGRADE.
  CityObjectBuilding* Building(int64_t id) {
    platform::GameObject* object = platform::GameObject::Create("Building" + std::to_string(id));
    auto* building = object->AddComponent<CityObjectBuilding>();
    building->_model = std::make_shared<CityBuildingModel>();
    auto modelId = std::make_shared<BuildingModelId>();
    modelId->buildingId = id;
    building->_model->modelId = modelId;
    building->_model->type = "foodfarm";
    building->_model->level = 1;
    return building;
  }
  std::string JobBody(const std::string& job, int64_t id) {
    return wire_test::Printed(R"({"jobId":")" + job + R"(","modelId":{"_t":"BuildingModelId","buildingId":)" +
                              std::to_string(id) + "}}");
  }

  platform::HeadlessBackend backend{platform::BackendOptions{1920, 1080}};
  std::unique_ptr<asset_test::AssetHub> hub;
  std::shared_ptr<GuiStateCityDefault> state;
};

}  // namespace

TEST_F(GuiStateCityDefaultTest, SelectingABuildingPunchesItAndOpensItsJobMenuOnce) {
  ASSERT_EQ(view->guiState(), state);
  CityObjectBuilding* farm = Building(1);
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
  ASSERT_TRUE(menu->IsOpen());
  EXPECT_EQ(lower->buttons.size(), 2u);
  EXPECT_EQ(menu->currentBuilding.get(), farm);
  pump.Step(5);
  EXPECT_NE(farm->transform()->localScale(), Vector3::one) << "the punch runs";

  // A second selection of the same building does nothing; selecting it anew after a stop leaves no trace.
  SelectionButton* first = lower->buttons[0].get();
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_EQ(lower->buttons[0].get(), first);
  GuiStateCityDefault::DeselectBuilding();
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  GuiStateCityDefault::SelectBuilding(farm);
  pump.Step(2);
  GuiStateCityDefault::DeselectBuilding();
  GuiStateCityDefault::SelectBuilding(farm);
  pump.StepSeconds(1.0);
  EXPECT_EQ(farm->transform()->localScale(), Vector3::one) << "ends exactly on its size";
}

TEST_F(GuiStateCityDefaultTest, AJobButtonSendsItsJobWithoutContextAndACommandSendsNothing) {
  CityObjectBuilding* farm = Building(3);
  GuiStateCityDefault::SelectBuilding(farm);
  ASSERT_EQ(lower->buttons.size(), 2u);
  menu->ClickButton(lower->buttons[0].get());
  ASSERT_TRUE(AwaitAnswered(1));
  auto items = std::vector<SelectionButtonDataPtr>{Data("SELECT_ALL_ARMIES")};
  std::vector<SelectionButton*> made = menu->Open(Vector3::zero, &items, nullptr);
  menu->ClickButton(made[0]);
  testing_support::LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150));
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/ui/jobClick");
  EXPECT_EQ(sent[0].BodyText(), JobBody("HARVEST", 3));
}

TEST_F(GuiStateCityDefaultTest, APendingDefaultButtonSendsItsJobInsteadOfSelecting) {
  CityObjectBuilding* farm = Building(4);
  auto service = std::make_shared<JobButtonDetails>("COLLECT");
  defaults->AddOrRefreshBuilding(farm, service);
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  EXPECT_EQ(defaults->GetBuildingService(farm), nullptr) << "the button is used up";
  EXPECT_FALSE(menu->IsOpen());
  ASSERT_TRUE(AwaitAnswered(1));
  EXPECT_EQ(Sent()[0].BodyText(), JobBody("COLLECT", 4));

  // The next selection opens the menu as usual.
  GuiStateCityDefault::SelectBuilding(farm);
  EXPECT_TRUE(GuiStateCityDefault::IsBuildingSelected(farm));
}

TEST_F(GuiStateCityDefaultTest, NothingOrAnObstacleIsNotSelected) {
  testing_support::LogCapture log;
  GuiStateCityDefault::SelectBuilding(nullptr);
  auto* rock = platform::GameObject::Create("Rock")->AddComponent<CityObjectObstacle>();
  GuiStateCityDefault::SelectBuilding(rock);
  EXPECT_EQ(selection_test::CountLines(log, "Select building is null skipping.."), 2);
  EXPECT_EQ(GuiStateCityDefault::selectedBuilding(), nullptr);
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(GuiStateCityDefaultTest, ACameraFlightEndsOnArrivalWithoutTargetOrOnAPressOutsideTheInterface) {
  Vector3 target = AppService::GetWorldPosition() + Vector3(4, 0, 2);
  GuiStateFollowTarget::SetTarget(target);
  auto flight = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState());
  ASSERT_NE(flight, nullptr);
  pump.Step();
  float left = Vector3::Distance(AppService::GetWorldPosition(), target);
  EXPECT_NEAR(left, Vector3::Distance(Vector3(), Vector3(4, 0, 2)) * (1.0f - 6.0f / 60.0f), 1e-3f)
      << "covers six times the frame time of the way";
  for (int i = 0; i < 600 && std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState()); ++i) pump.Step();
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "arrived";
  EXPECT_LE(Vector3::Distance(AppService::GetWorldPosition(), target), 0.02f);

  GuiStateFollowTarget::SetTarget(target + Vector3(10, 0, 0));
  auto pressed = std::dynamic_pointer_cast<GuiStateFollowTarget>(view->guiState());
  ASSERT_NE(pressed, nullptr);
  pressed->PointerDown({100, 100});
  EXPECT_FALSE(pressed->ContainsTarget());
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "a press outside the UI";

  auto empty = std::make_shared<GuiStateFollowTarget>(static_cast<platform::Transform*>(nullptr));
  view->SetGuiState(empty);
  pump.Step();
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "no target";
}
