// The army count panel over a city cell, and the army modify popup, the amount slider and the name filter as
// the popup templates build them, filled over both value forms.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/combat/ArmyCountInfoPanel.h"
#include "city/combat/ArmyModifyPanels.h"
#include "city/CityCell.h"
#include "city/CityView.h"
#include "content/Popups.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/core/AppService.h"
#include "foundation/json/DataValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "presentation/widgets/UITabs.h"
#include "tests/city/combat/CombatFixture.h"
#include "tests/data/AssetHub.h"
#include "tests/presentation/GuiFixture.h"

namespace {

using platform::GameObject;

// The rows a count panel container shows now: "unit=count" each.
std::vector<std::string> Rows(platform::Transform* container) {
  std::vector<std::string> rows;
  if (container == nullptr) return rows;
  for (int i = 0; i < container->childCount(); ++i) {
    GameObject* row = container->GetChild(i)->gameObject();
    auto* element = row->GetComponent<ArmyCountInfoPanelElement>();
    // A child that is switched off does not count as shown, even while it is still parented to the
    // container, and a child without the row component is passed over.
    if (!row->activeSelf() || element == nullptr) continue;
    const auto& sprite = element->_typeImage->sprite;
    rows.push_back((sprite ? sprite->name() : std::string("?")) + "=" + element->_countText->text);
  }
  return rows;
}

// ---- The count panel ----

class ArmyCountPanelTest : public combat_test::CombatTest {
 protected:
  // Turns the units info on, lets one frame pass and gives back the cell's panel. The result can
  // be null, so the tests assert on it before use.
  ArmyCountInfoPanel* ShowOn(int x, int y) {
    CityCell* cell = Cell(x, y);
    cell->ShowUnitsInfo(true);
    pump.Step();
    return cell->infoPanel();
  }
  // Looks the expected icon up in the same database by unit name, so the tests need not know what
  // the sprites are called.
  static std::string Icon(const std::string& unit) {
    auto sprite = AppService::Database()->GetTroopIconSmall(unit);
    return sprite ? sprite->name() : std::string("?");
  }
};

TEST_F(ArmyCountPanelTest, ListsEveryUnitLineOfTheAlliedAndEnemyArmiesButNotThePlayersOwn) {
  // The last argument is the count of the army's knight line, as the expected rows below show.
  // This army gets a second line, so it alone gives two rows.
  auto first = combat_test::Army(1, 3, 3, AttitudeKind::Enemy, 10);
  first->unitsContainer->units->Set("archer", std::make_shared<ArmyUnitEntry>(std::string("archer"), 4));
  Register(first);
  Register(combat_test::Army(2, 3, 3, AttitudeKind::Enemy, 7));
  Register(combat_test::Army(3, 3, 3, AttitudeKind::Ally, 5));
  // The player's own army stands on the same cell; its 99 must turn up in neither container.
  Register(combat_test::Army(4, 3, 3, AttitudeKind::Owner, 99));
  pump.Step();

  ArmyCountInfoPanel* panel = ShowOn(3, 3);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->targetCell(), Cell(3, 3));
  EXPECT_EQ(Rows(panel->_allyContainer.get()), (std::vector<std::string>{Icon("knight") + "=5"}));
  // Two armies of one kind are two rows, in the armies' and their lines' order.
  EXPECT_EQ(Rows(panel->_enemyContainer.get()),
            (std::vector<std::string>{Icon("knight") + "=10", Icon("archer") + "=4", Icon("knight") + "=7"}));

  // Shown again after an army left, the rows are rebuilt rather than added to.
  panel->Show(false);
  // The first army takes both of its lines with it, so knight=10 and archer=4 go and the second
  // army's knight=7 is left.
  first->UnregisterModel(ModelRegisterKind::ReceivedFromServer);
  pump.Step();
  ShowOn(3, 3);
  // One more frame before counting the children. Rows skips what is switched off but childCount
  // does not, so old rows still waiting to be destroyed would be counted below.
  pump.Step();
  EXPECT_EQ(Rows(panel->_enemyContainer.get()), (std::vector<std::string>{Icon("knight") + "=7"}));
  EXPECT_EQ(panel->_enemyContainer->childCount(), 1) << "the old rows are gone at the end of the frame";

  // Without an element template the rows go and none come.
  panel->_elementTemplate = platform::Template();
  // Fills the panel directly, with no frame in between, so the old rows must be out of sight at
  // once even though no new ones replace them.
  panel->SetData(Cell(3, 3));
  EXPECT_TRUE(Rows(panel->_allyContainer.get()).empty());
  EXPECT_TRUE(Rows(panel->_enemyContainer.get()).empty());
}

// The panel is made even when there is nothing to list, so an empty panel is a valid state and not
// a null one.
TEST_F(ArmyCountPanelTest, OnlyThePlayersOwnArmiesGiveAnEmptyPanelAndAClickHidesIt) {
  Register(combat_test::Army(1, 2, 2, AttitudeKind::Owner, 10));
  Register(combat_test::Army(2, 2, 2, AttitudeKind::Owner, 3));
  pump.Step();
  ArmyCountInfoPanel* panel = ShowOn(2, 2);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Rows(panel->_allyContainer.get()).empty());
  EXPECT_TRUE(Rows(panel->_enemyContainer.get()).empty());

  platform::PointerEventData click;
  panel->OnPointerClick(click);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  // Showing the units again takes effect at once, without a frame, and brings back the panel that
  // the click hid instead of making a second one.
  Cell(2, 2)->ShowUnitsInfo(true);
  EXPECT_EQ(Cell(2, 2)->infoPanel(), panel) << "made once per cell and reused";
  EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST_F(ArmyCountPanelTest, FollowsTheCellsAnchorWhenTheCameraMoves) {
  Register(combat_test::Army(1, 4, 4, AttitudeKind::Enemy, 10));
  pump.Step();
  ArmyCountInfoPanel* panel = ShowOn(4, 4);
  ASSERT_NE(panel, nullptr);
  auto* rect = dynamic_cast<platform::RectTransform*>(panel->transform());
  // The panel's position is relative to this parent, so the expected point has to be worked out in
  // the parent's space too.
  auto* layer = dynamic_cast<platform::RectTransform*>(rect->parent());
  ASSERT_NE(layer, nullptr);
  platform::Camera* camera = platform::Camera::main();
  // A function and not a stored value, because the expected point has to be worked out again after
  // the camera has moved.
  auto expected = [&] {
    return AppService::WorldToCanvasPosition(*layer, *camera, Cell(4, 4)->GetInfoPanelPosition()->position());
  };
  EXPECT_LT((rect->anchoredPosition() - expected()).magnitude(), 0.01f);
  const platform::Vector2 before = rect->anchoredPosition();
  camera->transform()->SetPosition(camera->transform()->position() + platform::Vector3(2.0f, 0.0f, 0.0f));
  // The panel catches up with the camera during a frame, so its position is not compared before
  // one has passed.
  pump.Step();
  // The first check shows that the panel really moved and the second that it moved to the right
  // place. The second alone would also pass if the camera move had changed nothing.
  EXPECT_GT((rect->anchoredPosition() - before).magnitude(), 1.0f);
  EXPECT_LT((rect->anchoredPosition() - expected()).magnitude(), 0.01f);
}

// ---- The popups ----

class ArmyPopupTest : public gui_test::GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  // The scene is set up first, then the database that supplies the troop icons, then the popup
  // templates that Open instantiates by name. TearDown releases the hub before the scene, in the
  // reverse order.
  void SetUp() override {
    GuiSceneTest::SetUp();
    hub = std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
    RegisterPopupTemplates();
  }
  void TearDown() override {
    hub.reset();
    GuiSceneTest::TearDown();
  }
  // Makes the value in the form under test, so the popups are filled from each kind of value
  // object.
  Engine::ITovValuePtr V(std::string_view json) { return gui_test::ValueOf(GetParam(), json); }

  std::unique_ptr<asset_test::AssetHub> hub;

  template <class T>
  T* Open(const char* name) {
    // One frame passes after the popup is made, before a test touches it. A popup that could not
    // be made, or one without the wanted component, gives null.
    GameObject* object = platform::Object::Instantiate(platform::Template(name));
    pump.Step();
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }
  // The order matters: containers are initialized first, then the value is transformed, then it is
  // set. Setting the raw value would skip the step in which the modify popup turns "units" into
  // its two lists.
  static void Fill(GuiField* field, const Engine::ITovValuePtr& value) {
    if (auto* container = dynamic_cast<GuiContainer*>(field)) container->Init(nullptr);
    field->SetValueToFieldImpl(field->TransformValue(value));
  }
  // Gives readable text for a missing object as well, so a failed search in it can be printed
  // instead of dereferencing null.
  static std::string Text(const Engine::ITovObjectPtr& object) {
    return object ? gui_test::Compact(object->toJson()) : "<none>";
  }
  static std::string Amount(GuiPanelUnitForSelection* element) {
    return element != nullptr ? element->_amountText->text : "<none>";
  }
};

TEST_P(ArmyPopupTest, TheModifyPopupSplitsEachKindIntoWhatStaysAndWhatIsTaken) {
  auto* panel = Open<ArmyModifyPanel>("PopupArmyModify");
  ASSERT_NE(panel, nullptr);
  Engine::ITovValuePtr value =
      V(R"({"popupId":"m","units":[{"name":"knight","totalAmount":10,"amount":3},{"name":"archer","totalAmount":4,"amount":0}]})");
  // The transformation takes the amount off the total: 10 knights with 3 taken leave 7 in the
  // source list and 3 in the destination list, and 4 archers with none taken give 4 and 0. "units"
  // itself is replaced by the two lists.
  const Engine::ITovValuePtr transformed = panel->TransformValue(value);
  ASSERT_NE(transformed, nullptr);
  EXPECT_FALSE(transformed->Obj()->ContainsKey("units"));
  EXPECT_EQ(gui_test::Compact(transformed->Obj()->Get("sourceUnits")->toJson()),
            R"([{"name":"knight","amount":7},{"name":"archer","amount":4}])");
  EXPECT_EQ(gui_test::Compact(transformed->Obj()->Get("destUnits")->toJson()),
            R"([{"name":"knight","amount":3},{"name":"archer","amount":0}])");
  // The steps of Fill are done by hand because the value has already been transformed, and "units"
  // is gone from it.
  panel->Init(nullptr);
  panel->SetValueToFieldImpl(transformed);

  GuiListIndexerArmy* source = panel->_sourceUnitsIndexer.get();
  GuiListIndexerArmy* dest = panel->_destUnitsIndexer.get();
  EXPECT_EQ(Amount(source->GetElement("knight")), "7");
  EXPECT_EQ(Amount(dest->GetElement("knight")), "3");
  EXPECT_EQ(Amount(source->GetElement("archer")), "4");
  ASSERT_NE(source->GetElement("knight")->_unitIcon->sprite, nullptr);
  EXPECT_EQ(source->GetElement("knight")->_unitIcon->sprite, AppService::Database()->GetTroopIcon(std::string("knight")));

  // A slider move before any kind is chosen changes nothing.
  panel->OnSliderChanged(4.0f);
  EXPECT_EQ(Amount(source->GetElement("knight")), "7");
  // The submitted units carry the amounts taken, not those left, and a kind of which none is taken
  // is still listed with 0.
  EXPECT_EQ(Text(panel->GetObjectFromField()).find(R"("units":[{"name":"knight","amount":3},{"name":"archer","amount":0}])") !=
                std::string::npos,
            true)
      << Text(panel->GetObjectFromField());

  panel->GoToNext();
  // Choosing a kind sets the slider's range to that kind's total, 10, and its position to the
  // amount already taken, 3. The kind is highlighted in both lists.
  panel->OnUnitSelected("knight");
  platform::Slider* slider = panel->_unitsSlider.get();
  EXPECT_TRUE(slider->gameObject()->activeSelf());
  EXPECT_EQ(slider->maxValue(), 10.0f);
  EXPECT_EQ(slider->value(), 3.0f);
  EXPECT_TRUE(source->GetElement("knight")->_selection->activeSelf());
  EXPECT_TRUE(dest->GetElement("knight")->_selection->activeSelf());

  // The slider's value counts in whole units, truncated.
  slider->SetWholeNumbers(false);
  slider->SetValue(5.9f);
  EXPECT_EQ(Amount(source->GetElement("knight")), "5");
  EXPECT_EQ(Amount(dest->GetElement("knight")), "5");
  const std::string submitted = Text(panel->GetObjectFromField());
  EXPECT_NE(submitted.find(R"("units":[{"name":"knight","amount":5},{"name":"archer","amount":0}])"), std::string::npos)
      << submitted;

  // Another kind moves the highlight and takes its own amounts; a smaller total clamps nothing it should not.
  panel->OnUnitSelected("archer");
  EXPECT_FALSE(source->GetElement("knight")->_selection->activeSelf());
  EXPECT_TRUE(source->GetElement("archer")->_selection->activeSelf());
  // The slider stood at 5.9 and the new maximum is 4, so its value has to change during the
  // switch. That change must not be booked as an amount for either kind: the archers start at
  // their own 0 and the knights keep their 5.
  EXPECT_EQ(slider->maxValue(), 4.0f);
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_EQ(Amount(dest->GetElement("knight")), "5");
  EXPECT_NE(Text(panel->GetObjectFromField()).find(R"({"name":"knight","amount":5})"), std::string::npos);

  // A kind the lists do not hold highlights nothing.
  panel->OnUnitSelected("catapult");
  EXPECT_FALSE(source->GetElement("archer")->_selection->activeSelf());
  // The choice is still made although no row matches it. The row pointer is cleared, and the next
  // slider move is recorded under the chosen name, so "catapult" appears among the submitted units
  // with 2.
  EXPECT_EQ(panel->selectedSourceUnitObject.get(), nullptr);
  panel->OnSliderChanged(2.0f);
  EXPECT_NE(Text(panel->GetObjectFromField()).find(R"({"name":"catapult","amount":2})"), std::string::npos);
}

TEST_P(ArmyPopupTest, TheModifyPopupPassesOtherValuesOnAndGivesNoneForNonObjects) {
  auto* panel = Open<ArmyModifyPanel>("PopupArmyModify");
  ASSERT_NE(panel, nullptr);
  // Null and a list both give null, while an object without "units" comes back as the very same
  // object and not as a copy.
  EXPECT_EQ(panel->TransformValue(nullptr), nullptr);
  EXPECT_EQ(panel->TransformValue(V("[1,2]")), nullptr);
  Engine::ITovValuePtr plain = V(R"({"description":"x"})");
  EXPECT_EQ(panel->TransformValue(plain), plain);
  // No units read is kept apart from an empty set of units, and this decides below whether the
  // submitted object gets a "units" key.
  EXPECT_FALSE(panel->selectedUnits.has_value());
  // No units read, so none are added; the supplies slider of the last page gives its value all the same.
  const Engine::ITovObjectPtr submitted = panel->GetObjectFromField();
  ASSERT_NE(submitted, nullptr);
  EXPECT_FALSE(submitted->ContainsKey("units")) << Text(submitted);
  EXPECT_TRUE(submitted->ContainsKey("supplies")) << Text(submitted);
}

TEST_P(ArmyPopupTest, AKindListedTwiceGivesTwoRowsAndKeepsItsLaterAmounts) {
  auto* panel = Open<ArmyModifyPanel>("PopupArmyModify");
  ASSERT_NE(panel, nullptr);
  // The rows come from the list and the amounts are kept by name. The second knight entry adds a
  // third row but overwrites the total 10 with 6 and the amount 3 with 1.
  Fill(panel, V(R"({"units":[{"name":"knight","totalAmount":10,"amount":3},{"name":"archer","totalAmount":2,"amount":1},
      {"name":"knight","totalAmount":6,"amount":1}]})"));
  ASSERT_TRUE(panel->maxUnits.has_value());
  EXPECT_EQ(*panel->maxUnits->Find("knight"), 6);
  EXPECT_EQ(*panel->selectedUnits->Find("knight"), 1);
  int shown = 0;
  // Asks for inactive elements too and then counts the active ones, so rows that exist but are
  // switched off do not raise the number.
  for (auto* element : panel->_sourceUnitsIndexer->gameObject()->GetComponentsInChildren<GuiPanelUnitForSelection>(true))
    if (element->gameObject()->activeSelf()) ++shown;
  EXPECT_EQ(shown, 3);
  const std::string submitted = Text(panel->GetObjectFromField());
  // The knights are submitted once, with the later amount, and keep the place of their first entry
  // ahead of the archers.
  EXPECT_NE(submitted.find(R"("units":[{"name":"knight","amount":1},{"name":"archer","amount":1}])"), std::string::npos)
      << submitted;
}

TEST_P(ArmyPopupTest, ThePageButtonsFollowThePageAndTheTabsClampAtBothEnds) {
  auto* panel = Open<ArmyModifyPanel>("PopupArmyModify");
  ASSERT_NE(panel, nullptr);
  Fill(panel, V(R"({"units":[{"name":"knight","totalAmount":10,"amount":0}]})"));
  // What should be visible on a page: back is off on the first page, next gives way to finish on
  // the last, cancel is on the first page alone, and the slider needs both the second page and a
  // chosen kind.
  struct Page {
    int page;
    bool prev, next, finish, cancel, slider;
  };
  // Reads each object's own switch, so the result does not depend on whether a parent is shown.
  auto shown = [&](platform::Component* c) { return c->gameObject()->activeSelf(); };
  auto check = [&](const Page& p, const std::string& when) {
    EXPECT_EQ(panel->_tabs->SelectedIndex(), p.page) << when;
    EXPECT_EQ(shown(panel->_prevTabButton.get()), p.prev) << when << " back";
    EXPECT_EQ(shown(panel->_nextTabButton.get()), p.next) << when << " next";
    EXPECT_EQ(shown(panel->_finishButton.get()), p.finish) << when << " finish";
    EXPECT_EQ(shown(panel->_cancelSelectionButton.get()), p.cancel) << when << " cancel";
    EXPECT_EQ(shown(panel->_unitsSlider.get()), p.slider) << when << " slider";
  };
  check({0, false, true, false, true, false}, "at start");
  // Going back from page 0 stays on page 0, and further down going on from page 2 stays on page 2,
  // with the buttons unchanged in both cases.
  panel->GoBack();
  check({0, false, true, false, true, false}, "back from the first page");
  panel->GoToNext();
  check({1, true, true, false, false, false}, "the second page, nothing chosen");
  panel->OnUnitSelected("knight");
  // Reports the same page again after the choice. The slider must stay on now, where the same page
  // without a choice had it off.
  panel->TabChanged(1);
  check({1, true, true, false, false, true}, "the second page, knights chosen");
  panel->GoToNext();
  check({2, true, false, true, false, false}, "the last page");
  panel->GoToNext();
  check({2, true, false, true, false, false}, "next from the last page");
  EXPECT_EQ(panel->selectedUnit, "knight") << "the choice stays across pages";
  // Goes through the button's click event and not through GoBack, so the wiring of the button is
  // covered too. The slider is back because the choice outlived the page change.
  panel->_prevTabButton->onClick.Invoke();
  check({1, true, true, false, false, true}, "the back button");
}

TEST_P(ArmyPopupTest, TheArmySliderShowsTakenAndLeftAndGivesItsRangeAsNumbers) {
  platform::Slider* slider = platform::ui::CreateSlider("Slider", nullptr, {200.0f, 20.0f}, platform::Color::black,
                                                        platform::Color::white);
  // The slider and its labels are built by hand here, so they must be assigned to the field before
  // it is initialized and filled.
  slider->SetWholeNumbers(true);
  auto* field = slider->gameObject()->AddComponent<GuiArmySlider>();
  field->textTaken = platform::ui::CreateLabel("Taken", slider->transform(), {50.0f, 20.0f}, "", 12);
  field->textLeft = platform::ui::CreateLabel("Left", slider->transform(), {50.0f, 20.0f}, "", 12);
  pump.Step();
  // Validate gives 1 for a missing value, and this already holds before Init. At the end of the
  // test an object gives 0, even one with nothing but "min".
  EXPECT_EQ(field->Validate(nullptr, ""), 1);
  field->Init(nullptr);
  // Init is called a second time on purpose: the field must still work as usual afterwards.
  field->Init(nullptr);
  // The taken label shows the current value and the other one the rest up to the maximum: 4 of 10
  // leaves 6, and after the move to 7 it leaves 3.
  Fill(field, V(R"({"min":0,"max":10,"current":4})"));
  EXPECT_EQ(field->textTaken->text, "4");
  EXPECT_EQ(field->textLeft->text, "6");
  slider->SetValue(7.0f);
  EXPECT_EQ(field->textTaken->text, "7");
  EXPECT_EQ(field->textLeft->text, "3");
  const Engine::ITovValuePtr given = field->GetValueFromField();
  ASSERT_NE(given, nullptr);
  // The value given back is a DataValue whichever form the field was filled from.
  EXPECT_NE(std::dynamic_pointer_cast<Engine::DataValue>(given), nullptr) << "the binary value form";
  EXPECT_EQ(gui_test::Compact(given->toJson()), R"({"current":7,"min":0,"max":10})");
  // The entries must be numbers and not text holding digits, which the type shows directly.
  EXPECT_EQ(given->Obj()->Get("current")->Type(), Engine::TovValueType::Number);
  EXPECT_EQ(field->Validate(V(R"({"min":0})"), ""), 0);
}

TEST_P(ArmyPopupTest, TheFilterKeepsTheNamesThatHoldItInAnyCase) {
  // Each list item is an EchoField, which keeps the last value it was given. That is how the names
  // shown can be read back below.
  platform::Template::Register("FilterTestItem", [] {
    GameObject* root = GameObject::Create("Item");
    root->AddComponent<gui_test::EchoField>();
    return root;
  });
  GuiListExitCityFilter* list = nullptr;
  {
    // The inner braces end the build scope before the first frame, so the item template is already
    // in place when that frame runs.
    platform::detail::BuildScope build;
    list = Add<GuiListExitCityFilter>(GameObject::Create("Cities"), "cities");
    list->templateItemSource = platform::Template("FilterTestItem");
  }
  pump.Step();
  const std::string cities = R"([{"name":"Abc"},{"name":"cab"},{"name":"ba"},{"name":"Éclair"},{"id":5}])";
  // Counts the items that are switched on, in list order. The cast relies on the template above,
  // which puts an EchoField on each item.
  auto names = [&] {
    std::vector<std::string> shown;
    for (const auto& item : list->fields)
      if (item && item->gameObject()->activeSelf())
        shown.push_back(static_cast<gui_test::EchoField*>(item.get())->lastValue->Obj()->GetString("name"));
    return shown;
  };
  Fill(list, V(cities));
  EXPECT_EQ(names().size(), 5u) << "no filter: every element, one without a name too";
  struct Case {
    std::string filter;
    std::vector<std::string> shown;
  };
  // The text may stand anywhere in the name: "ab" is found in "cab" but not in "ba". Case is
  // ignored beyond ASCII as well, as "é" finds "Éclair". The element without a name drops out as
  // soon as there is a filter.
  for (const Case& c : std::vector<Case>{
           {"ab", {"Abc", "cab"}},
           {"AB", {"Abc", "cab"}},
           {"é", {"Éclair"}},
           {"ÉCL", {"Éclair"}},
           {"zz", {}},
       }) {
    list->OnEditEnd(c.filter);
    EXPECT_EQ(names(), c.shown) << c.filter;
  }
  // Empty text lifts the filter and all five elements are back, so filtering must not throw away
  // the value it works on.
  list->OnEditEnd("");
  EXPECT_EQ(names().size(), 5u);
  // A new value is filtered by the text typed before.
  list->OnEditEnd("b");
  // The filter "b" is still in force for the new list: "Bree" holds it in upper case, "Dale" does
  // not.
  Fill(list, V(R"([{"name":"Bree"},{"name":"Dale"}])"));
  EXPECT_EQ(names(), (std::vector<std::string>{"Bree"}));
  // An object in place of a list clears what was shown; the items of the previous value must not
  // stay behind.
  Fill(list, V(R"({"name":"not a list"})"));
  EXPECT_TRUE(names().empty());
}

// The popup tests run once per wire form, while the count panel tests above take no parameter and
// run once.
INSTANTIATE_TEST_SUITE_P(Forms, ArmyPopupTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
