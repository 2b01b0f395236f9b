// Army numbers at the edges of their ranges: a unit count below zero in a combat delta, an army slider
// whose current lies outside its range, and modify-popup amounts outside 0..total, in both wire forms.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "city/combat/ArmyModifyPanels.h"
#include "content/Popups.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "tests/city/combat/CombatFixture.h"
#include "tests/data/AssetHub.h"
#include "tests/presentation/GuiFixture.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;
using platform::GameObject;

// Numbers outside their range go into a combat delta, an army slider and the modify popup, and
// what is stored, shown and submitted has to agree. The unit count test applies a delta and reads
// the army back from the model manager. The two popup tests decode JSON in the wire form under
// test, hand it to a field, then compare its labels with the object it gives back. Each test walks
// through a table of cases, so every case needs its own army or its own freshly built object.
class ArmyUnitCountsTest : public combat_test::CombatTest {};

TEST_F(ArmyUnitCountsTest, ACountOfZeroOrLessRemovesTheUnitAndANegativeOneIsLogged) {
  struct Case {
    std::int32_t count;
    bool logged;
  };
  // Zero is an ordinary way to remove a unit and stays silent, while a negative count is removed
  // and logged. INT32_MIN is listed because it has no positive counterpart in 32 bits, so code
  // that negates the count would overflow.
  const Case cases[] = {{-30, true}, {-1, true}, {INT32_MIN, true}, {0, false}};
  std::int32_t id = 1;
  for (const Case& c : cases) {
    auto army = Army(id, 1, 1, AttitudeKind::Owner, 10);
    // The archers are the control group. The delta names only the knight, so exactly these 5
    // troops in one entry must be left.
    army->unitsContainer->units->Set("archer", std::make_shared<ArmyUnitEntry>(std::string("archer"), 5));
    Register(army);
    auto entry = std::make_shared<MyUnitsCountUpdatedModel>();
    entry->id = ArmyId(id);
    entry->newAmounts = std::make_shared<std::vector<std::shared_ptr<ArmyUnitEntry>>>();
    entry->newAmounts->push_back(std::make_shared<ArmyUnitEntry>(std::string("knight"), c.count));
    // Cleared right before the update, otherwise the message of an earlier negative case would
    // still be found in the case of 0.
    log.Clear();
    combat->UpdateCombatModels({entry});
    auto stored = The::modelManager().Get<CombatEntityArmy>(ArmyId(id));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->TotalTroops(), 5) << c.count;
    EXPECT_EQ(stored->GetUnitCountById("knight"), 0) << c.count;
    EXPECT_EQ(stored->unitsContainer->GetList().size(), 1u) << c.count << ": only the archers are left";
    EXPECT_EQ(log.Contains("Negative unit count"), c.logged) << c.count;
    ++id;
  }
}

class ArmyPopupEdgeTest : public gui_test::GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    // The hub is set up before the popup templates are registered, and TearDown drops it before
    // the base class takes the scene down.
    hub = std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
    RegisterPopupTemplates();
  }
  void TearDown() override {
    hub.reset();
    GuiSceneTest::TearDown();
  }
  Engine::ITovValuePtr V(const std::string& json) { return gui_test::ValueOf(GetParam(), json); }
  static std::string Amount(GuiPanelUnitForSelection* element) {
    // A missing element gives a text that no case expects, so the check fails with a readable
    // message instead of following a null pointer.
    return element != nullptr ? element->_amountText->text : "<none>";
  }

  std::unique_ptr<asset_test::AssetHub> hub;
};

TEST_P(ArmyPopupEdgeTest, TheArmySliderShowsWhatItSubmits) {
  struct Case {
    const char* json;
    const char* taken;
    const char* left;
    const char* submitted;
  };
  // The current value is first brought into min..max, and what is left is then counted from max.
  // With min 2, max 10 and current 0, the slider takes 2 and leaves 8, not 10.
  const Case cases[] = {
      {R"({"min":0,"max":10,"current":15})", "10", "0", R"({"current":10,"min":0,"max":10})"},
      {R"({"min":2,"max":10,"current":0})", "2", "8", R"({"current":2,"min":2,"max":10})"},
      {R"({"min":0,"max":10,"current":-3})", "0", "10", R"({"current":0,"min":0,"max":10})"},
      {R"({"min":0,"max":10,"current":4})", "4", "6", R"({"current":4,"min":0,"max":10})"},
  };
  for (const Case& c : cases) {
    platform::Slider* slider = platform::ui::CreateSlider("Slider", nullptr, {200.0f, 20.0f}, platform::Color::black,
                                                          platform::Color::white);
    slider->SetWholeNumbers(true);
    auto* field = slider->gameObject()->AddComponent<GuiArmySlider>();
    // Both labels are attached before the value is set, because they are where the result is read
    // from.
    field->textTaken = platform::ui::CreateLabel("Taken", slider->transform(), {50.0f, 20.0f}, "", 12);
    field->textLeft = platform::ui::CreateLabel("Left", slider->transform(), {50.0f, 20.0f}, "", 12);
    field->Init(nullptr);
    field->SetValueToField(V(c.json));
    EXPECT_EQ(field->textTaken->text, c.taken) << c.json;
    EXPECT_EQ(field->textLeft->text, c.left) << c.json;
    // The submitted object carries the corrected number, not the one received: a current of 15
    // goes back as 10, the same as the label shows.
    EXPECT_EQ(gui_test::Compact(field->GetValueFromField()->toJson()), c.submitted) << c.json;
    platform::Object::Destroy(slider->gameObject());
    // A frame passes after Destroy so that the old object is gone before the next case builds its
    // own.
    pump.Step();
  }
}

TEST_P(ArmyPopupEdgeTest, TheModifyPopupKeepsEachAmountWithinZeroAndTheTotal) {
  struct Case {
    int total;
    int amount;
    const char* stays;
    const char* taken;
  };
  // The amount is limited to 0..total, and a negative total counts as 0: 12 of 10 takes 10 and
  // leaves 0, while 2 of -4 gives 0 and 0. The INT_MIN case would overflow if the amount were
  // subtracted from the total before being limited.
  const Case cases[] = {
      {10, 12, "0", "10"}, {10, -3, "10", "0"}, {10, INT_MIN, "10", "0"}, {10, INT_MAX, "0", "10"},
      {-4, 2, "0", "0"},   {10, 3, "7", "3"},
  };
  for (const Case& c : cases) {
    const std::string where = std::to_string(c.total) + "/" + std::to_string(c.amount);
    GameObject* object = platform::Object::Instantiate(platform::Template("PopupArmyModify"));
    pump.Step();
    auto* panel = object->GetComponent<ArmyModifyPanel>();
    ASSERT_NE(panel, nullptr);
    panel->Init(nullptr);
    panel->SetValueToField(V(R"({"units":[{"name":"knight","totalAmount":)" + std::to_string(c.total) +
                             R"(,"amount":)" + std::to_string(c.amount) + "}]}"));
    EXPECT_EQ(Amount(panel->_sourceUnitsIndexer->GetElement("knight")), c.stays) << where;
    EXPECT_EQ(Amount(panel->_destUnitsIndexer->GetElement("knight")), c.taken) << where;
    const std::string submitted = gui_test::Compact(panel->GetObjectFromField()->toJson());
    // This is a plain text search, so it also fixes the key order and shows that totalAmount is
    // not sent back with the unit.
    EXPECT_NE(submitted.find(std::string(R"("units":[{"name":"knight","amount":)") + c.taken + "}]"), std::string::npos)
        << where << " " << submitted;
    // Choosing the kind puts the slider at the taken amount, within its range.
    panel->OnUnitSelected("knight");
    // The slider holds a floating-point number, so it is cut to an int before it is compared with
    // the label text. The check after it makes sure that choosing a kind does not move any units.
    EXPECT_EQ(std::to_string(static_cast<int>(panel->_unitsSlider->value())), c.taken) << where;
    EXPECT_EQ(Amount(panel->_sourceUnitsIndexer->GetElement("knight")), c.stays) << where;
    platform::Object::Destroy(object);
    pump.Step();
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, ArmyPopupEdgeTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
