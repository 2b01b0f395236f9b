// Beside the menu: the selection marker's progress, the per-building default buttons (a click removes
// the button before the menu runs it; a gone building loses its button), and the puff.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityComponents.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/JobButtonDetails.h"
#include "data/models/ids/ModelIds.h"
#include "platform/core/Object.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/ui/KeepOnScreen.h"
#include "tests/presentation/SelectionMenuFixture.h"

using platform::Vector3;
using selection_test::SelectionScreen;

namespace {

// Checks what stands beside the selection menu: the marker's growing and shrinking, the default
// button each building can have, and the puff copied from a template. Buildings are made by hand
// with just a model and an id, and the default buttons are then looked up through their building.
// Much of the work ends with the frame, so tests step the pump before they check for destroyed
// objects, moved buttons or marker progress. A button that leaves the lookup at once may still
// exist until that step.
class PuffProbe : public platform::Component {};

// The marker, the menu, the default buttons and the frame pump used by the tests come from
// SelectionScreen.
class SelectionMarkerTest : public ::testing::Test, public SelectionScreen {
 protected:
  // The id matters as well as the object: a button can be removed by an equal model id without the
  // building at hand.
  CityObjectBuilding* Building(const std::string& name, int64_t id, Vector3 at) {
    platform::GameObject* object = platform::GameObject::Create(name);
    object->transform()->SetPosition(at);
    auto* building = object->AddComponent<CityObjectBuilding>();
    building->_model = std::make_shared<CityBuildingModel>();
    auto modelId = std::make_shared<BuildingModelId>();
    modelId->buildingId = id;
    building->_model->modelId = modelId;
    return building;
  }
  static std::shared_ptr<JobButtonDetails> Job(const std::string& id) {
    auto job = std::make_shared<JobButtonDetails>(id);
    job->state = CityServiceState::Default;
    return job;
  }
};

}  // namespace

TEST_F(SelectionMarkerTest, MarkerProgressStaysInRangeAndAFreshOpenGrowsFromNothing) {
  // The two values outside the range check the clamp at both ends. 0.4 comes last because the
  // following checks start from it.
  for (float value : {1.7f, -0.3f, 0.4f}) {
    marker->SetProgressCurrent(value);
    EXPECT_GE(marker->ProgressCurrent(), 0.0f);
    EXPECT_LE(marker->ProgressCurrent(), 1.0f);
  }
  EXPECT_FLOAT_EQ(marker->_effect->localScale().x, 0.4f) << "the ring is scaled by the curve";

  marker->Open({2, 0, 3}, false);
  EXPECT_FLOAT_EQ(marker->ProgressCurrent(), 0.4f) << "continues from its current size";
  pump.StepWith(0.1);
  // Progress moves by 3 per second, so a frame of 0.1 s adds 0.3 to the 0.4 kept by a non-fresh
  // open.
  EXPECT_NEAR(marker->ProgressCurrent(), 0.7f, 1e-4f);
  EXPECT_EQ(marker->transform()->position(), Vector3(2, 0, 3));
  marker->Open({0, 0, 0}, true);
  EXPECT_FLOAT_EQ(marker->ProgressCurrent(), 0.0f) << "fresh restarts the grow-in";
  // Ten frames would add 3 in all, so this also shows that growth stops at 1.
  pump.StepWith(0.1, 10);
  EXPECT_FLOAT_EQ(marker->ProgressCurrent(), 1.0f);

  // Without the immediate flag only the target changes; the next frame takes 0.3 off the full
  // size. With the flag, below, the progress is 0 at once and no frame is needed.
  marker->Close(false);
  pump.StepWith(0.1);
  EXPECT_NEAR(marker->ProgressCurrent(), 0.7f, 1e-4f) << "shrinks away";
  marker->Close(true);
  EXPECT_FLOAT_EQ(marker->ProgressCurrent(), 0.0f);
  // The menu's close only aims the marker at nothing.
  marker->Open({0, 0, 0}, false);
  pump.StepWith(0.1, 10);
  menu->Close();
  // No frame has passed since the menu closed, so the size is still full while the target is
  // already 0.
  EXPECT_FLOAT_EQ(marker->ProgressCurrent(), 1.0f);
  EXPECT_FLOAT_EQ(marker->_progressTarget, 0.0f);
}

TEST_F(SelectionMarkerTest, ADefaultButtonClickRemovesTheButtonBeforeTheMenuRunsIt) {
  CityObjectBuilding* farm = Building("Farm", 1, {0, 0, 0});
  defaults->AddOrRefreshBuilding(farm, Job("HARVEST"));
  DefaultSelectionButton* button = defaults->GetBuildingService(farm);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gameObject()->name(), "SelectionButton[HARVEST]");
  ASSERT_TRUE(button->data());
  // The service was made without these flags; the default button fills in its own data, set to
  // close on a click and not to submit by itself.
  EXPECT_TRUE(button->data()->autoCloseOnClick);
  EXPECT_FALSE(button->data()->autoSubmit);

  std::vector<std::string> seen;
  // The listener looks the button up at the moment of the call, which records whether it was
  // already removed when the menu took over.
  menu->onBeforeClick.AddListener([&](BaseSelectionButton* b) {
    seen.push_back(b->GetButtonId() + (defaults->GetBuildingService(farm) == nullptr ? " removed" : " kept"));
  });
  auto signal = EventManager::OnSignal().Subscribe(nullptr, [&](const std::string& s) { seen.push_back(s); });
  button->_button->onClick.Invoke();
  // The order is the point: the button leaves the lookup, the menu announces the click, and only
  // then does the signal go out.
  EXPECT_EQ(seen, (std::vector<std::string>{"HARVEST removed", "HARVEST.click"}));
  // The handler captures the local list by reference, so it must not stay subscribed after the
  // test ends.
  EventManager::OnSignal().UnSubscribe(nullptr, signal);
  // The click has removed the button from the lookup, but the object itself lives until the frame
  // ends, so a Ref can still be taken.
  platform::Ref<DefaultSelectionButton> gone(button);
  pump.Step();
  EXPECT_EQ(gone.get(), nullptr) << "destroyed at the end of the frame";
}

TEST_F(SelectionMarkerTest, DefaultButtonsAreReplacedRemovedHiddenAndFollowTheirBuilding) {
  CityObjectBuilding* farm = Building("Farm", 1, {0, 0, 0});
  CityObjectBuilding* mill = Building("Mill", 2, {2, 0, 2});
  defaults->AddOrRefreshBuilding(farm, Job("HARVEST"));
  platform::Ref<DefaultSelectionButton> first(defaults->GetBuildingService(farm));
  // A second service for the same building replaces the first button instead of adding one, so
  // farm and mill together count 2.
  defaults->AddOrRefreshBuilding(farm, Job("COLLECT"));
  defaults->AddOrRefreshBuilding(mill, Job("GRIND"));
  EXPECT_EQ(defaults->GetBuildingService(farm)->GetButtonId(), "COLLECT");
  EXPECT_EQ(defaults->count(), 2);
  pump.Step();
  EXPECT_EQ(first.get(), nullptr) << "the replaced button is gone";

  // Each button floats its offset above its building's canvas point, at the icon scale; the mill's point lies
  // past the screen's top edge, so its button comes down just far enough to be whole in sight.
  platform::RectTransform* farmRect = defaults->GetBuildingService(farm)->rectTransform();
  platform::Vector2 farmAt = CanvasOf(farm->rendererPosition()) + defaults->_buttonOffset;
  EXPECT_NEAR(farmRect->anchoredPosition().x, farmAt.x, 1e-2f);
  EXPECT_NEAR(farmRect->anchoredPosition().y, farmAt.y, 1e-2f);
  platform::RectTransform* rect = defaults->GetBuildingService(mill)->rectTransform();
  platform::Vector2 expected = CanvasOf(mill->rendererPosition()) + defaults->_buttonOffset;
  EXPECT_NEAR(rect->anchoredPosition().x, expected.x, 1e-2f);
  // Only the height is corrected; the horizontal position above still matches the plain offset.
  EXPECT_LT(rect->anchoredPosition().y, expected.y);
  auto* canvasRect = dynamic_cast<platform::RectTransform*>(
      rect->gameObject()->GetComponentInParent<platform::Canvas>(true)->rootCanvas()->transform());
  ASSERT_NE(canvasRect, nullptr);
  // The result is the move still needed to bring the button inside the canvas, so about zero on
  // both axes means that it is wholly visible.
  const platform::Vector2 shift = ShiftIntoCanvas(*canvasRect, *rect);
  EXPECT_NEAR(shift.x, 0.0f, 1e-3f);
  EXPECT_NEAR(shift.y, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(rect->localScale().x, 0.8f);

  defaults->SetButtonsActive(false);
  EXPECT_FALSE(defaults->GetBuildingService(mill)->gameObject()->activeSelf());
  defaults->SetButtonsActive(true);
  EXPECT_TRUE(defaults->GetBuildingService(mill)->gameObject()->activeSelf());

  // No service only removes; removal by model id finds the building.
  defaults->AddOrRefreshBuilding(farm, nullptr);
  EXPECT_EQ(defaults->GetBuildingService(farm), nullptr);
  // A new id object with the same number as the mill's: the match is by value, not by pointer.
  auto millId = std::make_shared<BuildingModelId>();
  millId->buildingId = 2;
  defaults->RemoveBuilding(std::shared_ptr<ModelId>(millId));
  EXPECT_EQ(defaults->count(), 0);
}

TEST_F(SelectionMarkerTest, AGoneBuildingLosesItsButtonInTheNextLateUpdate) {
  CityObjectBuilding* farm = Building("Farm", 1, {0, 0, 0});
  defaults->AddOrRefreshBuilding(farm, Job("HARVEST"));
  platform::Ref<DefaultSelectionButton> button(defaults->GetBuildingService(farm));
  platform::Object::Destroy(farm->gameObject());
  // Leaves one frame for the building to go and another for the late update to notice it and for
  // the button to be destroyed.
  pump.Step(2);
  EXPECT_EQ(defaults->count(), 0);
  EXPECT_EQ(button.get(), nullptr);
}

TEST_F(SelectionMarkerTest, APuffIsACopyOfItsTemplateAtThePoint) {
  platform::Template::Register("TestPuff", [] {
    platform::GameObject* object = platform::GameObject::Create("Puff");
    object->AddComponent<PuffProbe>();
    // The template is inactive, so a copy becomes visible only because Play activates it.
    object->SetActive(false);
    return object;
  });
  auto* puff = platform::GameObject::Create("Puffs")->AddComponent<Selection_Puff>();
  puff->Play({1, 0, 1});
  // Passing true also finds inactive objects, so a hidden copy would be caught here. The later
  // search leaves it out and counts active copies only.
  EXPECT_TRUE(platform::Object::FindObjectsOfType<PuffProbe>(true).empty()) << "nothing without a template";
  puff->_template = platform::Template("TestPuff");
  puff->Play({1, 0, 1});
  puff->Play({2, 0, 2});
  std::vector<PuffProbe*> copies = platform::Object::FindObjectsOfType<PuffProbe>();
  ASSERT_EQ(copies.size(), 2u) << "each play makes its own active copy";
  EXPECT_EQ(copies[0]->gameObject()->transform()->position(), Vector3(1, 0, 1));
}
