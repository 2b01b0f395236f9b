// Lists over both wire forms: copies keyed and named, reuse and hiding, objects as key/value pairs,
// PreventReuse, the limited list and its marker, collection, validation, the indexer and the value
// factory a list uses before any answer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json/DataValue.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiListIndexer.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LogCapture;

namespace {

// Item templates are registered by name, a list is built from them under a root panel, and the
// tests read back the items shown, the collected JSON, the validation counts and the log. The
// parameterized suite runs each of its tests once per wire form, with V parsing in the form under
// test, while GuiListSceneTest runs once and registers the templates it needs itself. MakeList
// also sets the panel that Fill sends its data through, so a test that composes its own list must
// set panel before it calls Fill.
constexpr const char* kEcho = "GuiTestEchoItem";
constexpr const char* kPanelItem = "GuiTestPanelItem";
constexpr const char* kMarker = "GuiTestMoreMarker";

class GuiListTest : public GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  // The base set-up goes first because it resets the shared state and loads the scene that the
  // lists are built in.
  void SetUp() override {
    GuiSceneTest::SetUp();
    platform::Template::Register(kEcho, [] {
      GameObject* root = GameObject::Create("Echo");
      // An EchoField records what it was given and gives it back on collection, so one item serves
      // both the fill and the collection tests.
      root->AddComponent<EchoField>();
      return root;
    });
    // An item that is itself a panel: an element such as {"value":1} is spread over its children,
    // and the label keyed "value" takes the 1.
    platform::Template::Register(kPanelItem, [] {
      GameObject* root = GameObject::Create("Row");
      root->AddComponent<GuiPanel>();
      GameObject* label = GameObject::Create("Label");
      label->transform()->SetParent(root->transform(), false);
      label->AddComponent<EchoField>()->entityId = "value";
      return root;
    });
    platform::Template::Register(kMarker, [] { return GameObject::Create("More"); });
  }

  Engine::ITovValuePtr V(std::string_view json) { return ValueOf(GetParam(), json); }

  // A list keyed "units" under a root panel, whose template item lies in the scene (or is only a template).
  template <class TList = GuiList>
  TList* MakeList(const char* itemTemplate = kEcho, bool sceneItem = true) {
    // The scope stays open until the list is returned, so its key and templates are in place
    // before the objects come out of their dormant state.
    platform::detail::BuildScope build;
    GameObject* top = GameObject::Create("Popup");
    panel = top->AddComponent<GuiPanel>();
    GameObject* object = Node(top, "List");
    auto* list = Add<TList>(object, "units");
    // The source names the template to copy from; templateItem below is an actual object under the
    // list, which the list hides once it is filled.
    list->templateItemSource = platform::Template(itemTemplate);
    if (sceneItem) {
      GameObject* item = platform::Object::Instantiate(platform::Template(itemTemplate), object->transform());
      list->templateItem = item->GetComponent<GuiField>();
    }
    return list;
  }
  // The data takes the real path through the panel, which hands it on by key, so the list must be
  // keyed "units". The JSON text is inserted unquoted, so a text value has to bring its own
  // quotes.
  void Fill(GuiList* list, std::string_view json) {
    panel->Init(nullptr);
    panel->SetValueToField(V("{\"units\":" + std::string(json) + "}"));
    (void)list;
  }
  // Gives key=value for the active items, in the order of fields. The cast is unchecked: the items
  // must be probe fields, so this does not suit lists made from kPanelItem.
  static std::vector<std::string> Shown(GuiList* list) {
    std::vector<std::string> shown;
    for (const auto& item : list->fields)
      if (item && item->gameObject()->activeSelf())
        shown.push_back(item->entityId + "=" + static_cast<ProbeField*>(item.get())->last());
    return shown;
  }

  // Null until MakeList or the test itself sets it; Fill uses it without a check.
  GuiPanel* panel = nullptr;
};

TEST_P(GuiListTest, CopiesItemsKeyedAndNamedThenHidesTheUnusedOnes) {
  GuiList* list = MakeList();
  Fill(list, R"(["a","b","c"])");
  ASSERT_EQ(list->fields.size(), 3u);
  EXPECT_EQ(Shown(list), (std::vector<std::string>{R"(units0="a")", R"(units1="b")", R"(units2="c")"}));
  // A copy is named after its field's class and its index, not after the template's root, which is
  // called Echo.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list->fields[i]->gameObject()->name(), "EchoField" + std::to_string(i));
  EXPECT_FALSE(list->templateItem->gameObject()->activeSelf()) << "the scene's item is hidden";

  // One element for three items: the first is refilled in place, the other two are switched off
  // and stay in fields.
  Fill(list, R"(["z"])");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{R"(units0="z")"}));
  EXPECT_EQ(list->fields.size(), 3u) << "hidden, not destroyed";
  EXPECT_TRUE(list->fields[2]);
}

TEST_P(GuiListTest, ShowsObjectsAsKeyValuePairsAndNothingForOtherValues) {
  GuiList* list = MakeList(kEcho, false);
  // Each member of the object becomes one item holding a key and a value, so two members give two
  // items, and a nested object is kept whole as the value.
  Fill(list, R"({"a":1,"b":{"x":true}})");
  ASSERT_EQ(Shown(list).size(), 2u);
  // The recorded text was stripped of line breaks and tabs; parsing and printing it again restores
  // the printer's layout for the comparison with Printed.
  auto pair = [&](int i) {
    return Engine::JsonObject::Parse(static_cast<EchoField*>(list->fields[i].get())->last())->ToString();
  };
  EXPECT_EQ(pair(0), wire_test::Printed(R"({"key":"a","value":1})"));
  EXPECT_EQ(pair(1), wire_test::Printed(R"({"key":"b","value":{"x":true}})"));
  // A text, a null and a number have no elements to show, so the items of the previous fill must
  // be hidden rather than left standing.
  for (const char* nothing : {R"("text")", "null", "12"}) {
    SCOPED_TRACE(nothing);
    Fill(list, nothing);
    EXPECT_TRUE(Shown(list).empty());
  }
  panel->SetValueToField(V(R"({"other":1})"));
  EXPECT_TRUE(Shown(list).empty()) << "a missing key shows no item";
}

TEST_P(GuiListTest, AnItemMarkedPreventReuseStaysHiddenAndTheNextTakesItsElement) {
  GuiList* list = MakeList();
  Fill(list, R"([1,2])");
  // The marked item 0 is passed over, so item 1 takes the 7; no item is left for the 8, and a
  // third is made for it.
  list->fields[0]->SetPreventReuse(true);
  Fill(list, R"([7,8])");
  // A copy is keyed by the element it was made for, so it shares its key with the reused item.
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"units1=7", "units1=8"}));
  EXPECT_EQ(list->fields.size(), 3u);
  // The marked item comes first, so nothing is collected before the stop, and the result is no
  // value rather than an empty array.
  EXPECT_EQ(list->GetValueFromField(), nullptr) << "collection stops at the item marked first";
}

TEST_P(GuiListTest, LimitedListShowsTheLimitAndAMarkerAndHiddenSurplusItemsStillTakeElements) {
  auto* list = MakeList<GuiListLimited>();
  list->_itemsLimit = 3;
  list->_moreItemsTemplate = platform::Template(kMarker);
  int added = 0;
  // Counts the elements handed to items, which is not the same as the number of items shown once
  // there is hidden surplus.
  list->OnElementAdded.Subscribe(
      nullptr, [&added](const int&, GuiField* const&, const Engine::ITovValuePtr&) { ++added; });
  // Five elements against a limit of three: three items are made and reported, and the marker
  // stands for the rest.
  Fill(list, "[1,2,3,4,5]");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"units0=1", "units1=2", "units2=3"}));
  ASSERT_TRUE(list->_moreItemsTemplateInstance);
  EXPECT_TRUE(list->_moreItemsTemplateInstance->activeSelf());
  EXPECT_EQ(added, 3);

  Fill(list, "[1,2]");
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"units0=1", "units1=2"}));
  // Two elements are within the limit; the marker's instance is kept and switched off, not
  // destroyed.
  EXPECT_FALSE(list->_moreItemsTemplateInstance->activeSelf());

  // Items made while unlimited stay as hidden surplus: they still take the elements beyond the limit.
  list->_itemsLimit = 0;
  // With the limit at 0 all five elements get an item, which leaves items 3 and 4 to become
  // surplus when the limit returns.
  Fill(list, "[1,2,3,4,5]");
  list->_itemsLimit = 3;
  added = 0;
  Fill(list, "[6,7,8,9,10]");
  EXPECT_EQ(Shown(list).size(), 3u);
  EXPECT_EQ(static_cast<EchoField*>(list->fields[4].get())->last(), "10");
  // All five elements were handed out although three are shown; in the first fill, without surplus
  // items, it was three.
  EXPECT_EQ(added, 5);
  EXPECT_EQ(list->Validate(V("[1]"), ""), 0);
}

TEST_P(GuiListTest, CollectionStopsAtTheFirstHiddenItem) {
  GuiList* list = MakeList();
  panel->entityId = "";
  Fill(list, R"(["a","b","c"])");
  // The third item stays active, yet its "c" is not collected: collection gives the unbroken run
  // of active items from the start.
  list->fields[1]->gameObject()->SetActive(false);
  Engine::ITovValuePtr collected = list->GetValueFromField();
  ASSERT_NE(collected, nullptr);
  EXPECT_EQ(Compact(collected->toJson()), R"(["a"])");
  Engine::ITovObjectPtr all = panel->GetObjectFromField();
  EXPECT_EQ(Compact(all->toJson()), R"({"units":["a"]})") << "the panel sends the list under its key";
}

TEST_P(GuiListTest, ValidationReportsElementsBeyondTheItemsWithoutReadingPastThem) {
  // The test reads log texts, so the switches are turned on here; the fixture's TearDown resets
  // them.
  GuiEntity::SetLogSwitchesForTesting({true, true, true});
  LogCapture log;
  GuiList* list = nullptr;
  {
    platform::detail::BuildScope build;
    GameObject* object = GameObject::Create("List");
    list = Add<GuiList>(object, "rows");
    // The items are children without a key, so the keys checked below can come from nowhere but
    // the list.
    Field<ProbeField>(object, "");
    Field<ProbeField>(object, "");
  }
  EXPECT_EQ(list->fields.size(), 2u);
  EXPECT_EQ(list->fields[1]->entityId, "rows1") << "found items take the list key and their sibling index";
  // The result is the number of errors: four elements against two items leave the elements 2 and 3
  // without a field.
  EXPECT_EQ(list->Validate(V("[1,2,3,4]"), ""), 2);
  EXPECT_TRUE(log.Contains("no field 2"));
  EXPECT_TRUE(log.Contains("no field 3"));
  EXPECT_TRUE(log.Contains("templateItem is null"));
  // An object where an array is expected counts as a single error, whatever it holds.
  EXPECT_EQ(list->Validate(V(R"({"a":1})"), ""), 1);
  EXPECT_TRUE(log.Contains("JSON targetValue not an Array, but {"));
}

TEST_P(GuiListTest, AListWithoutTemplateItemKeepsItsStaleItems) {
  GuiEntity::SetLogSwitchesForTesting({false, false, true});
  LogCapture log;
  GameObject* top = GameObject::Create("Popup");
  panel = top->AddComponent<GuiPanel>();
  GuiList* list = nullptr;
  {
    platform::detail::BuildScope build;
    GameObject* object = Node(top, "List");
    list = Add<GuiList>(object, "units");
    Field<EchoField>(object, "");
    Field<EchoField>(object, "");
  }
  Fill(list, "[1,2]");
  Fill(list, "[3]");
  // The second fill reaches the first item alone: the other one stays active and keeps the 2 of
  // the fill before.
  EXPECT_EQ(Shown(list), (std::vector<std::string>{"units0=3", "units1=2"})) << "neither shown nor hidden";
  EXPECT_TRUE(log.Contains("templateItem is null"));
}

TEST_P(GuiListTest, TheIndexerMapsTheCurrentFillOnly) {
  GuiList* list = MakeList(kPanelItem);
  // The indexer has to be there before the fill, because it learns of the items through
  // OnElementAdded.
  auto* indexer = list->gameObject()->AddComponent<GuiListIndexerPanelByIndex>();
  Fill(list, R"([{"value":1},{"value":2},{"value":3}])");
  ASSERT_NE(indexer->GetElement(2), nullptr);
  EXPECT_EQ(indexer->GetElement(2), list->fields[2].get());
  Fill(list, R"([{"value":9}])");
  // The list still holds three items after the shorter fill, two of them hidden; the indexer must
  // forget those, so index 2 gives null.
  EXPECT_EQ(indexer->_fields.size(), 1u);
  EXPECT_EQ(indexer->GetElement(0), list->fields[0].get());
  EXPECT_EQ(indexer->GetElement(2), nullptr);
  // Destroying at once lets the subscription count be checked on the next line, without running a
  // frame.
  platform::Object::DestroyImmediate(indexer);
  EXPECT_EQ(list->OnElementAdded.Count(), 0u) << "unsubscribed when destroyed";
}

INSTANTIATE_TEST_SUITE_P(Forms, GuiListTest, ::testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

class GuiListSceneTest : public GuiSceneTest {};

TEST_F(GuiListSceneTest, AnIndexerOfAnotherItemClassStoresNothingAndOneWithoutListStaysInert) {
  LogCapture log;
  platform::Template::Register(kEcho, [] {
    GameObject* root = GameObject::Create("Echo");
    root->AddComponent<EchoField>();
    return root;
  });
  GameObject* object = nullptr;
  GuiList* list = nullptr;
  {
    platform::detail::BuildScope build;
    object = GameObject::Create("List");
    list = Add<GuiList>(object, "units");
    list->templateItemSource = platform::Template(kEcho);
  }
  // This indexer takes GuiPanel items, while the list's template makes plain EchoFields, so each
  // added item is logged and left out.
  auto* indexer = object->AddComponent<GuiListIndexerPanelByIndex>();
  list->SetValueToField(JsonValue("[1,2]"));
  EXPECT_TRUE(indexer->_fields.empty());
  EXPECT_TRUE(log.Contains("GuiListIndexerPanelByIndex: the item EchoField is not a GuiPanel"));

  GameObject::Create("Alone")->AddComponent<GuiListIndexerPanelByIndex>();
  EXPECT_TRUE(log.Contains("GuiList not found for GuiListIndexer!"));
  // A list refuses a server id of its own by throwing, instead of ignoring the call.
  EXPECT_THROW(list->SetServerId("p"), GuiList::NotImplemented);
}

TEST_F(GuiListSceneTest, CloneGuiFieldCopiesUnderItsParentAndAddsTheCopyToTheList) {
  platform::Template::Register(kEcho, [] {
    GameObject* root = GameObject::Create("Echo");
    root->AddComponent<EchoField>();
    return root;
  });
  GameObject* object = GameObject::Create("List");
  auto* list = object->AddComponent<GuiList>();
  auto* clone = GameObject::Create("Cloner")->AddComponent<CloneGuiField>();
  clone->field = platform::Template(kEcho);
  clone->parent = object->transform();
  // The first call runs without a list and just places a copy under the parent; the second also
  // adds its copy to the list, hence two children but one field.
  clone->CloneField();
  clone->list = list;
  clone->CloneField();
  EXPECT_EQ(object->transform()->childCount(), 2);
  ASSERT_EQ(list->fields.size(), 1u);
  EXPECT_EQ(list->fields[0]->transform()->parent(), object->transform());
}

TEST_F(GuiListSceneTest, PairsComeFromTheJsonFormBeforeAnyAnswerWithoutStoringItsFactory) {
  GameObject* object = GameObject::Create("List");
  auto* list = object->AddComponent<GuiList>();
  // The fixture cleared the factory, so the pairs are built in the JSON form as a fallback, and
  // the holder must still be empty afterwards.
  Engine::ITovValuePtr pairs = list->TransformValue(JsonValue(R"({"a":1})"));
  ASSERT_NE(pairs, nullptr);
  EXPECT_NE(dynamic_cast<Engine::FormValue*>(pairs.get()), nullptr);
  EXPECT_EQ(Engine::TovFactoryHolder::Get(), nullptr);
  EXPECT_EQ(pairs->Array()->Length(), 1);

  // The input stays in the JSON form while the pairs come out as DataValue: their form follows the
  // factory, not the value being transformed.
  Engine::TovFactoryHolder::Set(std::make_shared<Engine::TovDataFactory>());
  pairs = list->TransformValue(JsonValue(R"({"a":1,"b":2})"));
  EXPECT_NE(dynamic_cast<Engine::DataValue*>(pairs.get()), nullptr) << "the current factory's form";
  EXPECT_EQ(Compact(pairs->toJson()), R"([{"key":"a","value":1},{"key":"b","value":2}])");
  // No value gives an empty array instead of null, so its length can be read without a check.
  EXPECT_EQ(list->TransformValue(nullptr)->Array()->Length(), 0);
}

}  // namespace
