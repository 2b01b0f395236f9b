// The process-wide army selection: selecting makes the army state current and closes the menu, nothing is
// added twice, deselecting the last returns to the starting state when asked, destroyed views are dropped,
// a removed army model deselects its view, and entering the starting state clears the selection.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityGuiStates.h"
#include "city/GuiStateCityDefault.h"
#include "data/models/ids/ModelIds.h"
#include "platform/core/Object.h"
#include "tests/presentation/SelectionMenuFixture.h"

namespace {

// Drives the static army-selection calls against the view and menu of the shared selection screen.
// Armies made here are registered with one CityCombat, which lets a selection by model id find its
// view. The outcome is read from three places that have to agree: the view's current state, the
// static selection list and each army's own flag.
class GuiStateCityArmySelectedTest : public ::testing::Test, public selection_test::SelectionScreen {
 protected:
  GuiStateCityArmySelectedTest() {
    // The selection is static and outlives a test, so it is cleared before the view gets its state
    // and again in the destructor.
    GuiStateCityArmySelected::ResetForTesting();
    GuiStateCityDefault::ResetForTesting();
    combat = view->gameObject()->AddComponent<CityCombat>();
    view->uiCombat = combat;
    view->SetGuiState(std::make_shared<GuiStateCityDefault>());
  }
  ~GuiStateCityArmySelectedTest() override {
    GuiStateCityArmySelected::ResetForTesting();
    GuiStateCityDefault::ResetForTesting();
  }
  AbstractCombatEntity* Army(int64_t id) {
    auto* army = platform::GameObject::Create("Army" + std::to_string(id))->AddComponent<CityCombatEntityArmy>();
    auto model = std::make_shared<CombatEntityArmy>();
    auto modelId = std::make_shared<CombatEntityArmyId>();
    modelId->armyId = static_cast<std::int32_t>(id);
    model->modelId = modelId;
    model->attitude = AttitudeKind::Owner;
    // Both fields share one model object, so the id and attitude are the same whichever of them is
    // read.
    army->_model = model;
    army->_data = model;
    combat->RegisterForTesting(army);
    return army;
  }
  std::shared_ptr<GuiStateCityArmySelected> ArmyState() {
    return std::dynamic_pointer_cast<GuiStateCityArmySelected>(view->guiState());
  }
  std::size_t Count() const { return GuiStateCityArmySelected::selectedArmies().size(); }

  CityCombat* combat = nullptr;
};

}  // namespace

TEST_F(GuiStateCityArmySelectedTest, SelectingEntersTheArmyStateOnceAndTheLastDeselectionReturns) {
  AbstractCombatEntity* first = Army(1);
  AbstractCombatEntity* second = Army(2);
  auto items = std::vector<SelectionButtonDataPtr>{Data("x")};
  // Opened first so that the later closed check means something; a menu that was never opened
  // would pass it too.
  menu->Open(platform::Vector3::zero, &items, nullptr);

  GuiStateCityArmySelected::SelectArmy(first);
  std::shared_ptr<GuiStateCityArmySelected> state = ArmyState();
  ASSERT_NE(state, nullptr);
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_TRUE(first->IsSelected());
  GuiStateCityArmySelected::SelectArmy(first);
  GuiStateCityArmySelected::SelectArmy(nullptr);
  GuiStateCityArmySelected::SelectArmy(std::shared_ptr<ModelId>(second->modelId()));
  EXPECT_EQ(Count(), 2u) << "nothing twice; by id through the city's combat views";
  EXPECT_EQ(ArmyState(), state) << "the same state takes further armies";

  // Toggling a selected army takes it out. The second army is still selected, so the army state
  // stays current.
  GuiStateCityArmySelected::ToggleArmy(first);
  EXPECT_FALSE(first->IsSelected());
  EXPECT_EQ(ArmyState(), state);
  // This empties the list, yet the false argument keeps the army state.
  GuiStateCityArmySelected::DeselectArmy(second, false);
  EXPECT_EQ(ArmyState(), state) << "no return unless asked";
  // Selected again so that the list goes from one to zero a second time, now through the id
  // overload without a flag, which does return to the starting state.
  GuiStateCityArmySelected::SelectArmy(second);
  GuiStateCityArmySelected::DeselectArmy(std::shared_ptr<ModelId>(second->modelId()));
  EXPECT_EQ(Count(), 0u);
  EXPECT_NE(std::dynamic_pointer_cast<GuiStateCityDefault>(view->guiState()), nullptr) << "the last one returns";
}

TEST_F(GuiStateCityArmySelectedTest, DestroyedViewsAreDroppedAndRemovedModelsDeselect) {
  AbstractCombatEntity* first = Army(1);
  AbstractCombatEntity* second = Army(2);
  AbstractCombatEntity* third = Army(3);
  GuiStateCityArmySelected::SelectArmy(first);
  GuiStateCityArmySelected::SelectArmy(second);
  GuiStateCityArmySelected::SelectArmy(third);

  // The removal of an army's model deselects that army alone.
  second->model()->ModelRemoved();
  EXPECT_FALSE(second->IsSelected());
  EXPECT_EQ(Count(), 2u);

  // The first view dies while it is still in the list, so the next call meets an entry whose
  // object is gone and must get past it to reach the third army.
  platform::Object::DestroyImmediate(first->gameObject());
  GuiStateCityArmySelected::DeselectAllArmies(false);
  EXPECT_EQ(Count(), 0u) << "a destroyed view is just dropped";
  EXPECT_FALSE(third->IsSelected());
  // The list is empty, but false was passed, so the army state is still current.
  EXPECT_NE(ArmyState(), nullptr);

  // Entering the starting state clears the selection.
  GuiStateCityArmySelected::SelectArmy(third);
  view->SetGuiState(std::make_shared<GuiStateCityDefault>());
  EXPECT_EQ(Count(), 0u);
  EXPECT_FALSE(third->IsSelected());
}
