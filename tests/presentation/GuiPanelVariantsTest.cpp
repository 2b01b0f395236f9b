// Panel variants: the optional panel's content within one frame (made, refilled, destroyed and made again
// before the destruction lands), the ordered panel's order and its propagation to keyed fields, a template
// panel without an instance, tab groups, and a kept value sent back under its key.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "presentation/gui/GuiPanelVariants.h"
#include "tests/presentation/GuiServerFixture.h"

using namespace gui_test;
using platform::GameObject;

namespace {

// Fills each kind of container through SetValueToField and checks what reached the fields below
// it, which objects exist afterwards and what can be collected again. The probes record calls:
// OrderProbe writes to a list shared through a global pointer, and CountingTab counts its hooks.
// Running a frame matters wherever destruction is deferred, so the tests compare the state before
// and after pump.Step. The server fixture underneath lets the last test follow a kept value from
// the fill to the recorded request.
class GuiPanelVariantsTest : public GuiServerTest {};

// Points at a list local to the running test, which must reset it to null before that list goes
// out of scope. While it is null the probes note nothing.
std::vector<std::string>* fillOrder = nullptr;

// Notes its key in the shared order when filled.
class OrderProbe : public ProbeField {
 public:
  ENGINE_TYPE_NAME(OrderProbe)
  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override {
    // The base call comes first so that last() works for this probe as it does for the plain one.
    ProbeField::SetValueToFieldImpl(value);
    if (fillOrder != nullptr) fillOrder->push_back(entityId);
  }
};

// The hooks only count. The selected flag still changes in the tests, so it is kept by the tab
// itself and not by these overrides.
class CountingTab : public GuiFieldTab {
 public:
  ENGINE_TYPE_NAME(CountingTab)
  int created = 0;
  int selects = 0;
  int unselects = 0;
  void OnCreated() override { ++created; }
  void OnSelected() override { ++selects; }
  void OnUnSelected() override { ++unselects; }
};

// Stands for a template choice that finds nothing: every value gives a null instance.
class NoInstanceTemplate : public GuiFieldTemplate {
 public:
  ENGINE_TYPE_NAME(NoInstanceTemplate)
  GameObject* GetInstance(const Engine::ITovValuePtr&) override { return nullptr; }
  std::string GetButtonId(const Engine::ITovValuePtr&) override { return "unused"; }
};

TEST_F(GuiPanelVariantsTest, AnOptionalPanelMakesItsContentOnceAndANewOneAfterLosingItInTheSameFrame) {
  // Each instantiation runs this function and builds a new tree, with the field "name" one level
  // below the content's root.
  platform::Template::Register("OptionalContent", [] {
    GameObject* content = GameObject::Create("Content");
    GameObject* child = GameObject::Create("name");
    child->transform()->SetParent(content->transform(), false);
    child->AddComponent<ProbeField>()->entityId = "name";
    return content;
  });
  GameObject* top = Node(nullptr, "Optional");
  auto* panel = Add<GuiPanelOptional>(top, "reward");
  panel->_template = platform::Template("OptionalContent");

  panel->SetValueToField(JsonValue(R"({"name":"Ann"})"));
  GameObject* first = panel->_instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->transform()->parent(), top->transform());
  EXPECT_EQ(first->GetComponentInChildren<ProbeField>(true)->last(), R"("Ann")");
  panel->SetValueToField(JsonValue(R"({"name":"Bo"})"));
  EXPECT_EQ(panel->_instance.get(), first) << "refilled, not remade";
  EXPECT_EQ(first->GetComponentInChildren<ProbeField>(true)->last(), R"("Bo")");

  // An absent value drops the content. The next fill comes before any frame has run, so the panel
  // must not reuse the object that is waiting to be destroyed.
  panel->SetValueToField(Engine::ITovValuePtr());
  EXPECT_EQ(panel->_instance.get(), nullptr) << "forgotten at once, though destroyed at the frame's end";
  panel->SetValueToField(JsonValue(R"({"name":"Cy"})"));
  GameObject* second = panel->_instance.get();
  ASSERT_NE(second, nullptr);
  // Comparing addresses is meaningful here because the first object still exists until the frame
  // ends, so its memory cannot have been given to the second.
  EXPECT_NE(second, first);
  // The pending destruction lands in this step. One child left means that the old content went and
  // the new one survived.
  pump.Step();
  EXPECT_EQ(top->transform()->childCount(), 1);
  EXPECT_EQ(second->GetComponentInChildren<ProbeField>(true)->last(), R"("Cy")");
}

TEST_F(GuiPanelVariantsTest, AnOrderedPanelFillsItsListFirstAndPropagatesToEveryField) {
  std::vector<std::string> order;
  fillOrder = &order;
  GameObject* top = Node(nullptr, "Ordered");
  auto* panel = Add<GuiPanelOrderedInitialization>(top, "ordered");
  auto* a = Field<OrderProbe>(top, "a");
  auto* b = Field<OrderProbe>(top, "b");
  auto* c = Field<OrderProbe>(top, "c");
  // Lists c before b, against their order in the tree, and leaves out a. The fill therefore goes
  // c, b from the list and then a, the field that remains.
  panel->fieldsToInit = {c, b};
  panel->SetValueToField(JsonValue(R"({"a":1,"b":2,"c":3,"popupId":"X"})"));
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(a->last(), "1");
  EXPECT_EQ(panel->GetServerId(), "") << "the ordered panel does not read popupId";
  order.clear();
  // A text has no keys, yet all three keyed fields receive it, unlike in a plain GuiPanel, where
  // only keyless fields would.
  panel->SetValueToField(JsonValue(R"("all")"));
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(a->last(), R"("all")") << "keyed fields receive the whole value too";
  fillOrder = nullptr;
}

TEST_F(GuiPanelVariantsTest, ATemplatePanelWithoutInstanceHidesItselfAndStillFillsItsFields) {
  GameObject* top = Node(nullptr, "Template");
  auto* panel = Add<NoInstanceTemplate>(top, "style");
  auto* name = Field<ProbeField>(top, "name");
  auto* kept = Field<GuiSimpleSendBack>(top, "bonus");
  panel->SetValueToField(JsonValue(R"({"name":"Ann","bonus":{"x":1}})"));
  EXPECT_FALSE(top->activeSelf());
  EXPECT_EQ(name->last(), R"("Ann")");
  EXPECT_EQ(Compact(kept->value->toJson()), R"({"x":1})");
  // The result is the kept object itself, not {"bonus":{"x":1}}: the field's key is not wrapped
  // around it.
  EXPECT_EQ(Compact(panel->GetObjectFromField()->ToValue()->toJson()), R"({"x":1})")
      << "the object of its first editable content";
  // A plain panel counts a null value as one problem; this one counts none.
  EXPECT_EQ(panel->Validate(nullptr, ""), 0);
}

TEST_F(GuiPanelVariantsTest, TabsSelectWithinTheirGroup) {
  auto tab = [this](const std::string& group) {
    GameObject* object = Node(nullptr, "tab");
    object->AddComponent<platform::Button>();
    auto* made = object->AddComponent<CountingTab>();
    // Set after the component has been added, so code that runs inside AddComponent does not see
    // this group yet.
    made->tabGroupId = group;
    return made;
  };
  CountingTab* a = tab("top");
  CountingTab* b = tab("top");
  CountingTab* other = tab("side");
  EXPECT_EQ(a->created, 1);
  a->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_TRUE(a->selected);
  b->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_FALSE(a->selected);
  EXPECT_TRUE(b->selected);
  // b's click reached a through the shared event, and a unselected itself because both have the
  // group "top".
  EXPECT_EQ(a->unselects, 1);
  b->OnClick();
  EXPECT_EQ(b->selects, 1) << "clicking the selected tab again does nothing";
  EXPECT_EQ(other->selects + other->unselects, 0) << "another group is untouched";

  // Filling sets the flag without raising the event, so for a while two tabs of one group are
  // selected.
  a->SetValueToField(JsonValue(R"({"selected":true})"));
  EXPECT_TRUE(a->selected);
  EXPECT_TRUE(b->selected) << "a fill does not tell the other tabs";

  platform::Object::Destroy(b->gameObject());
  pump.Step();
  a->OnClick();  // b is gone and no longer listens
  // Three tabs subscribed and b left with its destruction: 3 - 1 = 2, for a and other.
  EXPECT_EQ(GuiFieldTab::OnGuiFieldTabSelected().Count(), 2u);
}

TEST_F(GuiPanelVariantsTest, AKeptValueTravelsBackUnderItsKey) {
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<GuiPanel>(top, "POPUP_A");
  Field<GuiSimpleSendBack>(top, "bonus");
  auto* simple = Field<GuiSimple>(top, "note");
  GuiButtonSubmit* ok = SubmitButton(top, "ok", true);
  panel->Init(nullptr);
  pump.Step();
  panel->SetValueToField(JsonValue(R"({"popupId":"P","bonus":7,"note":"x"})"));
  EXPECT_EQ(simple->value->toJson(), R"("x")");
  // The button is a keyed field of the panel too, so the value needs a key "ok" as well for the
  // count to be zero.
  EXPECT_EQ(panel->Validate(JsonValue(R"({"bonus":7,"note":"x","ok":"ok"})"), ""), 0);
  ok->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(AwaitAnswered(1));
  // "note" was filled like "bonus" but is not sent, since GuiSimple only holds its value while
  // GuiSimpleSendBack gives it back. The popup id from the fill and the button's key complete the
  // body.
  EXPECT_EQ(Sent()[0].BodyText(), wire_test::Printed(R"({"bonus":7,"popupId":"P","buttonId":"ok"})"));
}

}  // namespace
