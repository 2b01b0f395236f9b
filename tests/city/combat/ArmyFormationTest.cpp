// The stance tasks on the shown city's armies, the stance buttons' refresh, the formation panel's row summary
// over the registered formations, the unit choice and its request, and the row numeral field.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/ArmyStanceButtons.h"
#include "city/combat/ArmyTasks.h"
#include "city/combat/UIArmyFormation.h"
#include "city/CityGuiStates.h"
#include "content/ArmyFormation.h"
#include "data/config/TroopConfig.h"
#include "data/config/TroopsSetup.h"
#include "data/models/FormationModel.h"
#include "platform/render/Canvas.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFactory.h"
#include "server/requests/ArmyRequests.h"
#include "foundation/tasks/Task.h"
#include "tests/city/combat/CombatFixture.h"
#include "tests/data/WireForms.h"

namespace {

using combat_test::Army;
using combat_test::ArmyId;

// Armies are registered as models, their views are selected, and the stance button, the formation
// panel and the unit choice popup are read back through their icons, texts and row counts.
// Formations are registered under a name that the armies refer to, and the panel adds up the units
// of the selected armies for each row. Selection goes through static calls on the city's GUI
// state, and the panel and its button follow it without being called by the test. The fixture
// registers troop kinds and templates before it builds the panel. The last test covers the row
// numeral field by itself.
std::shared_ptr<Task> Decode(const std::string& json) { return Task::DeserializeJson(wire_test::JsonForm(json)); }

std::string Aggression(AbstractCombatEntity* view) {
  // The two fallback texts keep an army whose stance is unset apart from a view that is missing or
  // has no army model.
  auto* army = view != nullptr ? view->GetEntityObject() : nullptr;
  return army != nullptr && army->armyModel() ? army->armyModel()->aggression.value_or("<none>") : "<no view>";
}

class ArmyFormationTest : public combat_test::CombatTest {
 protected:
  void SetUp() override {
    combat_test::CombatTest::SetUp();
    // Only these three kinds are known to the setup. A test that uses another one, such as
    // "catapult", is testing an unknown kind.
    for (const char* kind : {"knight", "archer", "hero"}) {
      auto config = std::make_shared<TroopConfig>();
      config->type = std::string(kind);
      // The type list marks the hero, and the unit choice leaves such kinds out. The vector is
      // built with one element.
      if (std::string(kind) == "hero") config->types = std::make_shared<std::vector<Wire::Text>>(1, std::string("HERO"));
      The::troopsSetup().Add(config);
    }
    RegisterArmyFormationTemplates();
    platform::Canvas* canvas = platform::ui::CreateCanvas("Test Canvas", {1280.0f, 720.0f});
    AddArmyFormationPanel(canvas->transform());
    pump.Step();
    // The argument includes inactive objects, so the panel is found even while it is hidden.
    panel = platform::Object::FindObjectOfType<UIArmyFormation>(true);
    ASSERT_NE(panel, nullptr);
  }
  // Each inner list is one row, and its position is the row number. An empty list still takes up a
  // row: in {{"knight"}, {}, {"archer"}} the archers stand in row 2.
  static void Formation(const std::string& name, std::vector<std::vector<std::string>> rows) {
    auto formation = std::make_shared<FormationModel>();
    formation->modelId = std::make_shared<FormationModelId>(name);
    formation->rows = std::make_shared<std::vector<FormationModel::Row>>();
    for (auto& row : rows) {
      FormationModel::Row keys;
      for (auto& key : row) keys.emplace_back(key);
      formation->rows->push_back(keys);
    }
    Register(formation);
  }
  // The army is only built here; the caller registers it. No formation with the given name needs
  // to exist, which some tests use on purpose.
  std::shared_ptr<CombatEntityArmy> OwnArmy(std::int32_t id, const std::string& formation,
                                            std::vector<std::pair<std::string, std::int32_t>> units,
                                            const std::string& aggression = "DEFENSIVE") {
    auto army = Army(id, 2, 2, AttitudeKind::Owner, 0);
    // A new map replaces whatever the helper put in, so the army holds exactly the units listed
    // and the sums below can be exact.
    army->unitsContainer->units = Wire::NewMap<std::string, std::shared_ptr<ArmyUnitEntry>>();
    for (auto& [key, count] : units) army->unitsContainer->units->Set(key, std::make_shared<ArmyUnitEntry>(key, count));
    army->SetFormationId(formation);
    army->aggression = aggression;
    army->range = std::string("NEAR");
    return army;
  }
  // The panel's children stand in row order, so the child index is the row number. It must be a
  // row the panel really has, as nothing is checked here.
  UIFormationUnit* Row(int i) const {
    return panel->_infoContent->GetChild(i)->gameObject()->GetComponent<UIFormationUnit>();
  }
  // "hidden" means the icon's object is off, and "?" means it is on but has no sprite.
  static std::string IconOf(const UIFormationUnit* unit) {
    const auto& sprite = unit->_iconUnit->sprite;
    return unit->_iconUnit->gameObject()->activeSelf() ? (sprite ? sprite->name() : "?") : "hidden";
  }

  UIArmyFormation* panel = nullptr;
};

TEST_F(ArmyFormationTest, StanceTasksChangeOnlyArmyViewsAndAreDoneAtOnce) {
  Register(OwnArmy(1, "line", {{"knight", 5}}));
  Register(OwnArmy(2, "line", {{"knight", 5}}));
  // Id 7 belongs to a member of this group. Looking it up leads to a group's view, which the
  // stance task has to leave alone.
  Register(combat_test::Group(5, 5, AttitudeKind::Owner, {7, 8}));
  pump.Step();
  // Both forms: an army with a view, one without, a group member's id, a non-object element.
  const std::string json = R"({"_t":"TaskArmyChangeAggression","aggression":"PASSIVE","armies":[)"
                           R"({"_t":"CombatEntityArmyId","armyId":1},{"_t":"CombatEntityArmyId","armyId":99},)"
                           R"({"_t":"CombatEntityArmyId","armyId":7},5]})";
  // Both forms run against the same armies. The second pass sets a value that is already there and
  // must report Done as well.
  for (const auto& form : wire_test::WireForms()) {
    auto task = std::dynamic_pointer_cast<TaskArmyChangeAggression>(Task::DeserializeJson(form.fromJson(json)));
    ASSERT_NE(task, nullptr) << form.name;
    ASSERT_EQ(task->armies->size(), 4u);
    // The element that is not an object keeps its place in the list as null, so the list stays
    // four long and Update has to step over the gap.
    EXPECT_EQ(task->armies->at(3), nullptr);
    EXPECT_EQ(task->Update(), TaskResult::Done);
  }
  EXPECT_EQ(Aggression(View(1)), "PASSIVE");
  // Army 2 was not in the list, so it shows that the task touches only the armies it names.
  EXPECT_EQ(Aggression(View(2)), "DEFENSIVE");

  auto range = std::dynamic_pointer_cast<TaskArmyChangeRange>(
      Decode(R"({"_t":"TaskArmyChangeRange","range":"FAR","armies":[{"_t":"CombatEntityArmyId","armyId":2}]})"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->Update(), TaskResult::Done);
  EXPECT_EQ(View(2)->GetEntityObject()->armyModel()->range.value_or(""), "FAR");
  // Without a list nothing changes; the info task shows nothing and is done.
  EXPECT_EQ(Decode(R"({"_t":"TaskArmyChangeRange","range":"NEAR"})")->Update(), TaskResult::Done);
  auto info = Decode(R"({"_t":"TaskArmyShowInfo","enemies":{"raiders":4},"allies":{}})");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Update(), TaskResult::Done);
  EXPECT_EQ(wire_test::Printed(info->Serialize()),
            wire_test::Printed(R"({"_t":"TaskArmyShowInfo","enemies":{"raiders":4},"allies":{}})"));
  // Equal by value, lists by identity.
  auto a = Decode(R"({"_t":"TaskArmyChangeRange","range":"FAR"})");
  EXPECT_TRUE(a->Equals(*Decode(R"({"_t":"TaskArmyChangeRange","range":"FAR"})")));
  // Both tasks name army 2 with the same range, but each was decoded into its own list object, and
  // that alone makes them unequal. The pair before this one has no lists, so only the range
  // counts.
  EXPECT_FALSE(range->Equals(*Decode(
      R"({"_t":"TaskArmyChangeRange","range":"FAR","armies":[{"_t":"CombatEntityArmyId","armyId":2}]})")));
}

TEST_F(ArmyFormationTest, StanceButtonShowsTheCommonValueOrMixedAndFollowsOnlySelectedArmies) {
  Register(OwnArmy(1, "line", {{"knight", 5}}, "DEFENSIVE"));
  Register(OwnArmy(2, "line", {{"knight", 7}}, "DEFENSIVE"));
  Register(OwnArmy(3, "line", {{"knight", 7}}, "AGGRESSIVE"));
  pump.Step();
  ButtonChangeArmyAggression* button = panel->changeAggressionButton.get();
  ASSERT_NE(button, nullptr);
  // "off:" in front of the name tells a disabled image from a hidden button. The lambda holds a
  // plain pointer to the button and must not be called once the button is destroyed below.
  auto icon = [button] {
    if (!button->gameObject()->activeSelf()) return std::string("hidden");
    const auto& sprite = button->_icon->sprite;
    return (button->_icon->enabled() ? "" : "off:") + (sprite ? sprite->name() : std::string("none"));
  };
  EXPECT_EQ(icon(), "hidden") << "no army selected";
  GuiStateCityArmySelected::SelectArmy(View(1));
  GuiStateCityArmySelected::SelectArmy(View(2));
  EXPECT_EQ(icon(), "icon_army_aggression_defensive");
  GuiStateCityArmySelected::SelectArmy(View(3));
  // Two armies say DEFENSIVE and one says AGGRESSIVE, so there is no common value. Deselecting the
  // third brings the common icon back.
  EXPECT_EQ(icon(), "icon_army_aggression_mixed");
  GuiStateCityArmySelected::DeselectArmy(View(3), false);
  EXPECT_EQ(icon(), "icon_army_aggression_defensive");
  // The button must also have let go of army 3, not just left it out of the icon.
  EXPECT_EQ(button->WatchedCount(), 2u);
  // A deselected army's change no longer reaches the button; a watched one's does.
  View(3)->GetEntityObject()->SetAggression(std::string("PASSIVE"));
  EXPECT_EQ(icon(), "icon_army_aggression_defensive");
  // Army 1 now differs from army 2, so the icon is mixed even though the value is unknown. Only
  // when army 2 gets the same value is there a common one to look up.
  View(1)->GetEntityObject()->SetAggression(std::string("UNHEARD_OF"));
  EXPECT_EQ(icon(), "icon_army_aggression_mixed");
  View(2)->GetEntityObject()->SetAggression(std::string("UNHEARD_OF"));
  EXPECT_EQ(icon(), "off:none") << "a value without a sprite leaves the image off, the button shown";
  // Once the button is gone, a change reaches nothing.
  platform::Object::DestroyImmediate(button->gameObject());
  View(1)->GetEntityObject()->SetAggression(std::string("DEFENSIVE"));
  // There is nothing left to read here; the test passes if the change above does not crash.
  SUCCEED();
}

TEST_F(ArmyFormationTest, RowSummaryAddsTheSelectedArmiesUnitsPerRow) {
  // The knight stands in both rows of this formation, and its full count goes into each of them.
  // Row 0 gets 5 from army 1 and 7 from army 2, 12 together. Row 1 gets 2 archers and 5 knights
  // from army 1 alone, as that row of the wedge is empty.
  Formation("line", {{"knight"}, {"archer", "knight"}});
  Formation("wedge", {{"knight"}, {}, {"archer"}});
  Register(OwnArmy(1, "line", {{"knight", 5}, {"archer", 2}}));
  Register(OwnArmy(2, "wedge", {{"knight", 7}, {"archer", 0}}));
  // This army's formation is not registered. It counts among the 3 selected armies, but its 100
  // knights must not appear in any row.
  Register(OwnArmy(3, "unknown-formation", {{"knight", 100}}));
  pump.Step();
  EXPECT_EQ(IconOf(Row(0)), "hidden") << "no selection, no data";
  for (int id : {1, 2, 3}) GuiStateCityArmySelected::SelectArmy(View(id));
  EXPECT_EQ(panel->_amountText->text, "3");
  EXPECT_EQ(panel->CollectUnitsByRow(0), (FormationUnitCounts{{"knight", 12}}));
  // A row with one kind shows that kind's icon. Row 1 holds two kinds and therefore falls back to
  // the unknown icon.
  EXPECT_EQ(IconOf(Row(0)), "knight_small");
  EXPECT_EQ(Row(0)->_textAmount->text, "12");
  EXPECT_EQ(panel->CollectUnitsByRow(1), (FormationUnitCounts{{"archer", 2}, {"knight", 5}}));
  EXPECT_EQ(IconOf(Row(1)), "unknown_small");
  EXPECT_EQ(Row(1)->_textAmount->text, "7");
  // Row 2: only the wedge's archers, of which there are none: a faint icon and no amount.
  EXPECT_EQ(panel->CollectUnitsByRow(2), (FormationUnitCounts{{"archer", 0}}));
  EXPECT_FLOAT_EQ(Row(2)->_iconUnit->color.a, 0.3f);
  EXPECT_FALSE(Row(2)->_textContainer->gameObject()->activeSelf());
  // A destroyed view counts as absent.
  platform::Object::DestroyImmediate(View(2)->gameObject());
  // Recalculated by a direct call, so the check does not depend on when the panel would next
  // refresh. Only army 1's 5 knights are left in row 0.
  panel->UpdateInfoData();
  EXPECT_EQ(panel->_amountText->text, "2");
  EXPECT_EQ(panel->CollectUnitsByRow(0), (FormationUnitCounts{{"knight", 5}}));
}

TEST_F(ArmyFormationTest, ThePanelFollowsEveryLiveArmyOnceThroughManyArmiesComingAndGoing) {
  Formation("line", {{"knight"}});
  // One knight per army makes the row count equal to the number of armies followed, so a lost or
  // doubled army shows up directly.
  for (int id = 1; id <= 100; ++id) Register(OwnArmy(id, "line", {{"knight", 1}}));
  // Most go; their places are dropped and their addresses may be taken by the armies that come next.
  for (int id = 1; id <= 80; ++id) platform::Object::DestroyImmediate(View(id)->gameObject());
  for (int id = 101; id <= 200; ++id) Register(OwnArmy(id, "line", {{"knight", 1}}));
  for (int id = 81; id <= 200; ++id) {
    ASSERT_NE(View(id), nullptr) << id;
    UIArmyFormation::RegisterArmy(View(id)->GetEntityObject());  // a second offer changes nothing
    GuiStateCityArmySelected::SelectArmy(View(id));
  }
  // Armies 81 to 100 survived and 101 to 200 are new, 120 in all. If the second RegisterArmy call
  // had any effect, this sum is where it would show.
  EXPECT_EQ(panel->_amountText->text, "120");
  EXPECT_EQ(panel->CollectUnitsByRow(0), (FormationUnitCounts{{"knight", 120}}));
  // A unit change of a newcomer reaches the panel.
  auto* newcomer = View(150)->GetEntityObject();
  ASSERT_NE(newcomer, nullptr);
  // 31 replaces the one knight army 150 had: 120 - 1 + 31 = 150.
  newcomer->armyModel()->unitsContainer->units->Set("knight", std::make_shared<ArmyUnitEntry>("knight", 31));
  // The map was changed directly on the model, so the event is raised by hand. The row text
  // checked below shows that the panel received it.
  newcomer->onUnitsChanged.Trigger(newcomer, {});
  EXPECT_EQ(panel->CollectUnitsByRow(0), (FormationUnitCounts{{"knight", 150}}));
  EXPECT_EQ(Row(0)->_textAmount->text, "150");
}

TEST_F(ArmyFormationTest, UnitChoiceListsNonHeroKindsWithTheirRowsAndReusesItsElements) {
  Formation("line", {{"knight"}, {"archer"}});
  Formation("wedge", {{"archer"}, {}, {"knight"}});
  // Three kinds with three outcomes: the knight is offered, the hero is dropped for its type, and
  // the catapult is dropped because the setup does not know it.
  Register(OwnArmy(1, "line", {{"knight", 5}, {"hero", 1}, {"catapult", 3}}));
  Register(OwnArmy(2, "wedge", {{"knight", 7}}));
  Register(OwnArmy(3, "line", {{"archer", 4}}));
  Register(OwnArmy(4, "none", {{"archer", 9}}));
  pump.Step();
  platform::Canvas* canvas = platform::ui::CreateCanvas("Popup Canvas", {1280.0f, 720.0f});
  auto* choice = platform::GameObject::Create("Choice")->AddComponent<PopupSelectUnitForSlot>();
  choice->transform()->SetParent(canvas->transform(), false);
  // The popup is added as a bare component, so its contents have to be built before SetData can
  // fill the list.
  FillSelectUnitForSlotPopup(choice);
  choice->SetData({View(1), View(2), View(3), View(4)}, 0);
  platform::Transform* list = choice->_selectionContent.get();
  ASSERT_EQ(list->childCount(), 2) << "knight and archer; the hero, the unknown kind and the army without formation are left out";
  auto* knights = list->GetChild(0)->gameObject()->GetComponent<UIFormationUnit>();
  auto* archers = list->GetChild(1)->gameObject()->GetComponent<UIFormationUnit>();
  EXPECT_EQ(knights->key, "knight");
  // 5 from army 1 and 7 from army 2.
  EXPECT_EQ(knights->_textAmount->text, "12");
  EXPECT_EQ(knights->_textSlot->text, "?") << "rows 0 and 2";
  // Only an army's own formation counts for the kinds it has. Army 3 has archers in row 1 of its
  // line, shown as II. The wedge puts archers in row 0, but army 2 has none, and army 4 names a
  // formation that is not registered, so its 9 archers do not count.
  EXPECT_EQ(archers->_textSlot->text, "II");

  // Reopened for one army: the first element is reused, the surplus one deactivated.
  Formation("plain", {{}});
  Register(OwnArmy(5, "plain", {{"archer", 1}}));
  pump.Step();
  choice->SetData({View(5)}, 2);
  EXPECT_EQ(list->childCount(), 2);
  // The pointer still refers to the first list element, which now shows the archer. That proves
  // the element was refilled and not replaced.
  EXPECT_EQ(knights->key, "archer");
  EXPECT_FALSE(knights->_slotContainer->activeSelf()) << "a kind in no row hides the marker";
  EXPECT_FALSE(archers->gameObject()->activeSelf());

  // The request: the popup's own slot; 0 sends no "slotNum".
  choice->selectedUnitKey = "archer";
  EXPECT_EQ(wire_test::Printed(choice->GetRequest()->SerializeJson()->ToString()).find("slotNum") != std::string::npos, true);
  // The slot came in as the second argument of SetData, here 2. Setting it to 0 must drop the key
  // from the request altogether, not send a zero.
  choice->selectedSlot = 0;
  const std::string body = choice->GetRequest()->SerializeJson()->ToString();
  EXPECT_EQ(body.find("slotNum"), std::string::npos) << body;
  // The request names the army from the latest SetData call.
  EXPECT_NE(body.find(R"("armyId":5)"), std::string::npos) << body;
}

struct RowCase {
  // Raw JSON text that is pasted in as the value of "v".
  const char* value;
  const char* shown;  // "hidden" when the field's object is off
};

TEST_F(ArmyFormationTest, UnitRowFieldShowsRowNumbersAndFlags) {
  platform::Text* label = platform::ui::CreateLabel("Row", nullptr, {100.0f, 30.0f}, "", 20);
  auto* field = label->gameObject()->AddComponent<GuiFieldUnitRow>();
  field->row = label;
  // Rows count from 0 but are shown as Roman numerals from 1. In a flag list the position of the
  // single true is the row: [false,true,false] is row 1, shown as II. Several flags or a negative
  // number give "?", and no flag hides the field. 3998 is shown as 3999, the largest standard
  // Roman numeral, so 3999 already gives "?".
  const RowCase cases[] = {
      {"[false,true,false]", "II"}, {"[true,true]", "?"},  {"[false,false]", "hidden"}, {"-1", "?"},
      {"0", "I"},                   {"-2", "?"},           {"3999", "?"},              {"3998", "MMMCMXCIX"},
      {"null", "hidden"},
  };
  for (const RowCase& c : cases) {
    // Each case starts visible and with a known text, so a result cannot be left over from the
    // case before it.
    label->gameObject()->SetActive(true);
    label->text = "before";
    auto object = wire_test::JsonForm(std::string(R"({"v":)") + c.value + "}");
    field->SetValueToField(object->Get("v"));
    const std::string shown = label->gameObject()->activeSelf() ? label->text : "hidden";
    EXPECT_EQ(shown, c.shown) << c.value;
  }
  // A float and a broken flag list change nothing.
  label->text = "before";
  field->SetValueToField(wire_test::JsonForm(R"({"v":1.5})")->Get("v"));
  field->SetValueToField(wire_test::JsonForm(R"({"v":[true,3]})")->Get("v"));
  // Only the text is compared, as the null case at the end of the table left the label's object
  // hidden.
  EXPECT_EQ(label->text, "before");
  // The check: absent, floats, null and the shown forms pass; other values count one.
  EXPECT_EQ(field->Validate(nullptr, ""), 0);
  EXPECT_EQ(field->Validate(wire_test::JsonForm(R"({"v":1.5})")->Get("v"), ""), 0);
  EXPECT_EQ(field->Validate(wire_test::JsonForm(R"({"v":2})")->Get("v"), ""), 0);
  // The numeral is only for display. A value has to come as a row number or a list of flags, and a
  // list holding a number is refused in the same way.
  EXPECT_EQ(field->Validate(wire_test::JsonForm(R"({"v":"II"})")->Get("v"), ""), 1);
  EXPECT_EQ(field->Validate(wire_test::JsonForm(R"({"v":[1]})")->Get("v"), ""), 1);
}

}  // namespace
