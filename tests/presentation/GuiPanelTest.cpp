// The panel: discovery (boundaries, walk order as key order, the double walk), fills of every value kind
// over both wire forms, collection, validation, popup mimicry, and the registry of entities by key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/gui/GuiManager.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LogCapture;

namespace {

// Builds small object trees of panels and probe fields, fills them from JSON text, and compares
// what each probe received, what the panel collected back and what was logged. The first suite
// runs once per wire form, so a fill has to behave the same however the value was encoded; the
// second suite, near the end, holds the cases that do not depend on the form. Most tests build the
// whole tree first, then call Init, then fill. Keys turns the panel's field map into entries such
// as "ex2" (key e, two fields), kept in map order so that the walk order can be asserted.
std::vector<std::string> Keys(GuiPanel& panel) {
  std::vector<std::string> keys;
  for (const auto& [key, list] : *panel.GetFields()) keys.push_back(key + "x" + std::to_string(list.size()));
  return keys;
}

class GuiPanelTest : public GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  // Makes the value in the wire form under test. The result may be null: the binary form has no
  // Null, so V("null") yields no value there.
  Engine::ITovValuePtr V(std::string_view json) { return ValueOf(GetParam(), json); }
};

// A tree with every case of the walk: a field, a field under a plain object, a nested panel, a child with
// two plain fields over a subtree, an inactive child.
struct WalkScene {
  GuiPanel* root;
  ProbeField* a;
  ProbeField* b;
  GuiPanel* reward;
  ProbeField* c;
  ProbeField* e;
  ProbeField* f;

  // Children are created in the order a, Group, Nested, Twice, f, and the discovery test asserts
  // the map in that order, so moving a line here changes the expected keys.
  explicit WalkScene(GameObject* top) {
    root = top->AddComponent<GuiPanel>();
    a = GuiSceneTest_Field<ProbeField>(top, "a");
    GameObject* group = Node(top, "Group");
    b = GuiSceneTest_Field<ProbeField>(group, "b");
    GameObject* nested = Node(top, "Nested");
    reward = nested->AddComponent<GuiPanel>();
    reward->entityId = "reward";
    c = GuiSceneTest_Field<ProbeField>(nested, "c");
    // Two fields share one object and e sits below it. The walk goes down once for each of them,
    // so e is recorded twice.
    GameObject* twice = Node(top, "Twice");
    twice->AddComponent<ProbeField>()->entityId = "d1";
    twice->AddComponent<ProbeField>()->entityId = "d2";
    e = GuiSceneTest_Field<ProbeField>(twice, "e");
    f = GuiSceneTest_Field<ProbeField>(top, "f");
    // Deactivated only after its field is set up; f must still be found and filled.
    f->gameObject()->SetActive(false);
  }
  // The parent is dereferenced, so unlike the fixture calls elsewhere that pass nullptr, this
  // helper needs a real parent.
  static GameObject* Node(GameObject* parent, const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    return o;
  }
  template <class T>
  static T* GuiSceneTest_Field(GameObject* parent, const char* key) {
    T* field = Node(parent, key)->AddComponent<T>();
    field->entityId = key;
    return field;
  }
};

TEST_P(GuiPanelTest, DiscoveryStopsAtContainersKeepsWalkOrderAndWalksTwiceUnderTwoPlainFields) {
  WalkScene scene(GameObject::Create("Root"));
  // The key e stands before d1, so what lies below an object is recorded ahead of that object's
  // own fields. The key c is absent because the walk records the nested panel as "reward" and goes
  // no deeper.
  EXPECT_EQ(Keys(*scene.root),
            (std::vector<std::string>{"ax1", "bx1", "rewardx1", "ex2", "d1x1", "d2x1", "fx1"}));
  EXPECT_EQ(Keys(*scene.reward), (std::vector<std::string>{"cx1"}));

  scene.root->Init(nullptr);
  // The nested object goes to the panel keyed "reward", which passes 3 on to c. d2 is left out of
  // the value and its probe is not checked.
  scene.root->SetValueToField(V(R"({"a":1,"b":2,"reward":{"c":3},"e":4,"d1":5,"f":7})"));
  EXPECT_EQ(scene.a->received, (std::vector<std::string>{"1"}));
  EXPECT_EQ(scene.b->received, (std::vector<std::string>{"2"}));
  EXPECT_EQ(scene.c->received, (std::vector<std::string>{"3"})) << "the nested panel fills its own fields";
  EXPECT_EQ(scene.e->received, (std::vector<std::string>{"4", "4"})) << "walked once per plain field";
  EXPECT_EQ(scene.f->received, (std::vector<std::string>{"7"})) << "inactive children take part";
  // The nested panel is linked to the panel that found it, although a plain fill never names that
  // parent.
  EXPECT_EQ(scene.reward->GetParentContainer(), scene.root);
}

TEST_P(GuiPanelTest, FillsEveryKindOfValue) {
  struct Case {
    const char* name;
    bool disableOnNull;
    const char* value;  // "" for no value
    bool active;
    const char* keyed;    // what the keyed field received last
    const char* keyless;  // what the keyless field received last
  };
  // "<nothing>" stands for a probe that was not filled at all, "none" for one filled with an
  // absent value. So {"other":1} reaches the field k and clears it, while the text "hello" has no
  // keys to look up and leaves k untouched.
  const Case cases[] = {
      {"no value hides", true, "", false, "<nothing>", "<nothing>"},
      {"Null hides and reaches keyless fields", true, "null", false, "<nothing>", "null"},
      {"an object shows", true, R"({"k":1})", true, "1", "none"},
      {"a missing key clears its field", false, R"({"other":1})", true, "none", "none"},
      {"a text reaches only keyless fields", false, R"("hello")", true, "<nothing>", R"("hello")"},
      {"no value without disableOnNull keeps the panel shown", false, "", true, "<nothing>", "<nothing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The binary form has no Null value: a null there is no value, the first case.
    if (std::string_view(c.value) == "null" && !V("null")) continue;
    GameObject* top = GameObject::Create("Panel");
    auto* panel = top->AddComponent<GuiPanel>();
    panel->disableOnNull = c.disableOnNull;
    auto* keyed = Field<ProbeField>(top, "k");
    // An empty key makes the field keyless: it receives the panel's whole value when that is not
    // an object, and an absent value when it is.
    auto* keyless = Field<ProbeField>(top, "");
    panel->Init(nullptr);
    panel->SetValueToField(V(c.value));
    EXPECT_EQ(top->activeSelf(), c.active);
    EXPECT_EQ(keyed->last(), c.keyed);
    EXPECT_EQ(keyless->last(), c.keyless);
    // Each case starts from a new tree, so neither the active flag nor a probe's last value
    // carries over.
    platform::Object::DestroyImmediate(top);
  }
}

TEST_P(GuiPanelTest, PopupIdSetsTheServerIdAndALaterFillWithoutItKeepsIt) {
  GameObject* top = GameObject::Create("Panel");
  auto* panel = top->AddComponent<GuiPanel>();
  panel->entityId = "POPUP_SHOP";
  panel->Init(nullptr);
  // The panel has no server id yet, so its entityId is compared with the type and the differing id
  // "p1" is ignored.
  EXPECT_TRUE(panel->IsPopup("POPUP_SHOP", "p1")) << "by type while it has no id";
  panel->SetValueToField(V(R"({"popupId":"p7"})"));
  panel->SetValueToField(V(R"({"x":1})"));
  EXPECT_EQ(panel->GetServerId(), "p7");
  // Once the id is set the match is on the id alone: "OTHER" with "p7" matches, while the right
  // type with "p1" no longer does.
  EXPECT_TRUE(panel->IsPopup("OTHER", "p7"));
  EXPECT_FALSE(panel->IsPopup("POPUP_SHOP", "p1")) << "by id once it has one";
}

TEST_P(GuiPanelTest, CollectsNestedPanelsUnderTheirKeyAndTheLaterDuplicateWins) {
  // Only the third switch is on, which is enough for the duplicate messages expected below.
  GuiEntity::SetLogSwitchesForTesting({false, false, true});
  LogCapture log;
  GameObject* top = GameObject::Create("Panel");
  auto* panel = top->AddComponent<GuiPanel>();
  // Two fields share the key "name". Both stay in the map, and the later one's text ends up in the
  // collected object.
  Field<EditableProbe>(top, "name")->give = Text("first");
  Field<EditableProbe>(top, "name")->give = Text("second");
  Field<EditableProbe>(top, "empty");  // gives nothing
  Field<ProbeField>(top, "label");     // not editable
  GameObject* nested = Node(top, "Nested");
  auto* inner = nested->AddComponent<GuiPanel>();
  inner->entityId = "army";
  Field<EditableProbe>(nested, "size")->give = Text("12");
  panel->Init(nullptr);

  Engine::ITovObjectPtr collected = panel->GetObjectFromField();
  ASSERT_NE(collected, nullptr);
  // Both sides are printed by the same routine, so spacing cannot cause a mismatch. "empty" and
  // "label" leave no key behind, and the nested panel's object sits under "army".
  EXPECT_EQ(wire_test::Printed(Engine::JsonObject::Parse(collected->toJson())),
            wire_test::Printed(R"({"name":"second","army":{"size":"12"}})"));
  // The brackets after GuiPanel are empty because this panel was given no key.
  EXPECT_TRUE(
      log.Contains("<color=#000088>GuiPanel[]</color>: duplicated editable field: EditableProbe[name]"));
  EXPECT_TRUE(log.Contains("conflict with EditableProbe[name]"));
}

TEST_P(GuiPanelTest, NothingEditableCollectsNoObject) {
  GameObject* top = GameObject::Create("Panel");
  auto* panel = top->AddComponent<GuiPanel>();
  Field<EditableProbe>(top, "silent");
  Field<ProbeField>(top, "label");
  // Collection is asked for without Init or a fill before it. With no field giving a value the
  // result is null rather than an empty object, through both getters.
  EXPECT_EQ(panel->GetObjectFromField(), nullptr);
  EXPECT_EQ(panel->GetValueFromField(), nullptr);
}

TEST_P(GuiPanelTest, ValidationCountsKeylessFieldsAndKeysWithoutField) {
  GuiEntity::SetLogSwitchesForTesting({true, true, true});
  LogCapture log;
  GameObject* top = GameObject::Create("Panel");
  auto* panel = top->AddComponent<GuiPanel>();
  Field<ProbeField>(top, "a");
  Field<ProbeField>(top, "");
  // The two problems are the keyless field and the key "stray"; "a" has both a field and a value
  // and adds nothing.
  EXPECT_EQ(panel->Validate(V(R"({"a":1,"stray":[1,2]})"), ""), 2);
  EXPECT_TRUE(log.Contains("no JSON key"));
  EXPECT_TRUE(log.Contains("no UI field for JSON key \"stray\" = ["));
  EXPECT_TRUE(log.Contains("validate: <color=#880000>BAD (2)</color>"));
  // A value that is not an object counts as one problem in total. The keyless field, counted
  // above, is not added on top, and a null value counts the same way.
  EXPECT_EQ(panel->Validate(V(R"("text")"), ""), 1);
  EXPECT_TRUE(log.Contains("JSON targetValue not an Object, but \"text\""));
  EXPECT_EQ(panel->Validate(nullptr, ""), 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, GuiPanelTest, ::testing::ValuesIn(wire_test::WireForms()),
                         wire_test::FormName);

class GuiPanelSceneTest : public GuiSceneTest {};

TEST_F(GuiPanelSceneTest, GetPopupsFindsInnerPanelsStandingForThePopup) {
  GameObject* top = GameObject::Create("Popup");
  auto* root = top->AddComponent<GuiPanel>();
  root->entityId = "POPUP_MAIN";
  auto* inner = Field<GuiPanel>(top, "POPUP_INNER");
  auto* other = Field<GuiPanel>(top, "POPUP_OTHER");
  root->Init(nullptr);
  // Neither inner panel has an id yet, so both are compared by type and only POPUP_INNER matches.
  auto found = root->GetPopups("POPUP_INNER", "p2");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, (std::vector<GuiField*>{inner}));
  // With the id "p2" the second panel matches by id although its type differs, while the first,
  // still without an id, goes on matching by type. The result follows the order of the children.
  other->SetServerId("p2");
  found = root->GetPopups("POPUP_INNER", "p2");
  EXPECT_EQ(*found, (std::vector<GuiField*>{inner, other}));
  // The panel asked can be in its own result: it has no id and its type matches.
  EXPECT_EQ(*root->GetPopups("POPUP_MAIN", "x"), (std::vector<GuiField*>{root}));
}

TEST_F(GuiPanelSceneTest, MisconfiguredContainersAreForcedErrors) {
  LogCapture log;
  GameObject* top = GameObject::Create("Panel");
  auto* panel = top->AddComponent<GuiPanel>();
  // A second field on the panel's own object is the misconfiguration that Init reports. This test
  // sets no log switches.
  top->AddComponent<ProbeField>();
  panel->Init(nullptr);
  EXPECT_TRUE(log.Contains("GuiContainer: GuiContainer together with another GuiField!"));
  auto* inner = Field<GuiPanel>(Node(nullptr, "Loose"), "");
  inner->SetServerId("");
  // The qualified name bypasses virtual dispatch, so the GuiContainer version runs even if
  // GuiPanel overrides it. The panel sits under a loose object, hence has no parent container to
  // pass the submit to.
  static_cast<GuiContainer*>(inner)->GuiContainer::OnSubmit("ok", false);
  EXPECT_TRUE(log.Contains("GuiContainer.OnSubmit: no parent container"));
}

TEST_F(GuiPanelSceneTest, DestroyedFieldsAreSkippedAndADestroyedPanelHasNoMap) {
  GameObject* top = GameObject::Create("Panel");
  auto* panel = top->AddComponent<GuiPanel>();
  Field<EditableProbe>(top, "gone")->give = Text("x");
  auto* kept = Field<EditableProbe>(top, "kept");
  kept->give = Text("y");
  panel->Init(nullptr);
  // Child 0 is "gone", the first one created. It is destroyed after Init, when the panel already
  // knows it, so both the fill and the collection below meet a dead entry.
  platform::Object::DestroyImmediate(top->transform()->GetChild(0)->gameObject());
  panel->SetValueToField(JsonValue(R"({"gone":1,"kept":2})"));
  EXPECT_EQ(kept->last(), "2");
  EXPECT_EQ(panel->GetObjectFromField()->toJson().find("gone"), std::string::npos);
  platform::Object::DestroyImmediate(top);
  EXPECT_EQ(panel->GetObjectFromField(), nullptr);
}

TEST_F(GuiPanelSceneTest, GuiManagerListsTheEntitiesOfItsSyncsFromCreationToDestruction) {
  LogCapture log;
  GameObject* top = GameObject::Create("Popup");
  Add<GuiPanel>(top, "shop");
  GameObject* hidden = Node(top, "Hidden");
  hidden->SetActive(false);
  Field<ProbeField>(hidden, "price");
  Field<ProbeField>(top, "price");
  // The sync is added last, when the tree is complete. The counts are read straight after, without
  // running a frame, so registration happens at once.
  top->AddComponent<GuiManagerSync>();
  GuiManager& manager = The::guiManager();
  EXPECT_EQ(manager.GetRegisteredCount("price"), 2) << "inactive ones included";
  EXPECT_EQ(manager.GetRegisteredCount("shop"), 1);
  ASSERT_NE(manager.Get(std::string("price")), nullptr);
  EXPECT_EQ(manager.Get(std::string("price"))->size(), 2u);

  // Destroying the tree takes its entities out of the registry. The list under "price" is left
  // empty, which differs from a key that was never registered and gives null.
  platform::Object::DestroyImmediate(top);
  EXPECT_EQ(manager.GetRegisteredCount("price"), 0);
  EXPECT_NE(manager.Get(std::string("price")), nullptr) << "an emptied list stays";
  EXPECT_EQ(manager.Get(std::string("never")), nullptr);

  manager.Register(nullptr);
  manager.Unregister(nullptr);
  EXPECT_EQ(manager.Get(std::nullopt), nullptr);
  // This field has a key but no sync above it, so nothing registered it and Unregister finds no
  // entry to remove.
  auto* loose = Field<ProbeField>(nullptr, "loose");
  manager.Unregister(loose);
  EXPECT_TRUE(log.Contains("GuiManager.Register: entity is null"));
  // Unregister(nullptr) complains of the missing id, where Register(nullptr) complains of the
  // missing entity.
  EXPECT_TRUE(log.Contains("GuiManager.Unregister: entityId is null"));
  EXPECT_TRUE(log.Contains("GuiManager.Get: entityId is null"));
  EXPECT_TRUE(log.Contains("GuiManager.Unregister: no loose is registered"));
}

}  // namespace
