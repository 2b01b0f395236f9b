// Submit buttons and submitters: which control changes submit, renaming and restyling from data, the
// enabling button, the submitter's checks and its 0.3 s real-time debounce, handlers removed on destroy;
// and the fill guard: a fill that switches a control under a submit button or a submitter sends nothing,
// while the player's own switch of the same control submits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "presentation/gui/GuiButtonStyled.h"
#include "presentation/gui/GuiFieldSubmitter.h"
#include "presentation/gui/GuiList.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/presentation/ShippedStyleSheets.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// A container that records the submits that reach it.
class RecordingContainer : public GuiContainer {
 public:
  ENGINE_TYPE_NAME(RecordingContainer)
  std::vector<std::string> submits;
  void SetValueToFieldImpl(const Engine::ITovValuePtr&) override {}
  Engine::ITovValuePtr GetValueFromField() override { return nullptr; }
  // Folds both arguments into one string, so a single vector comparison checks id, data flag,
  // order and number of submits. A call with "notify" and true is kept as "notify+data", one with
  // "agree" and false as plain "agree".
  void OnSubmit(const std::string& buttonId, bool submitData) override {
    submits.push_back(buttonId + (submitData ? "+data" : ""));
  }
};

// Records whether a fill was running when it was given its value.
class FillProbe : public GuiField {
 public:
  ENGINE_TYPE_NAME(FillProbe)
  std::vector<bool> filling;
  // Samples the flag during the call itself, because the scope may be gone once the outer fill
  // returns. One entry is added per fill, so the vector's length also tells how often the field
  // was given a value.
  void SetValueToFieldImpl(const Engine::ITovValuePtr&) override {
    filling.push_back(GuiFillScope::IsFilling());
  }
};

class GuiButtonsTest : public GuiSceneTest {
 protected:
  RecordingContainer* Container() { return Add<RecordingContainer>(Node(nullptr, "Container"), "box"); }
  // An object under the parent with an entity of that key, a control of type C and a submitter.
  template <class C>
  GuiFieldSubmitter* Submitter(GameObject* parent, std::string key) {
    // The order matters. The submitter does its checks as soon as it is added, without waiting for
    // a frame, so the object must already hang under its container and carry its entity and
    // control. Added earlier, it would report a missing part and hook nothing.
    GameObject* object = Node(parent, key);
    Add<GuiEntity>(object, key);
    object->AddComponent<C>();
    return object->AddComponent<GuiFieldSubmitter>();
  }
};

// Four switches give three submits. The button answers the switch to on and ignores the switch to
// off, and submits without data; the submitter answers both directions and submits with data.
TEST_F(GuiButtonsTest, ASubmitButtonsToggleSubmitsWhenSwitchedOnAndASubmittersInBothDirections) {
  RecordingContainer* box = Container();
  GameObject* buttonObject = Node(box->gameObject(), "agree");
  auto* buttonToggle = buttonObject->AddComponent<platform::Toggle>();
  auto* button = Add<GuiButtonSubmit>(buttonObject, "agree");
  button->Init(box);
  GuiFieldSubmitter* submitter = Submitter<platform::Toggle>(box->gameObject(), "notify");
  auto* submitterToggle = submitter->GetComponent<platform::Toggle>();
  // A submit button hooks its controls when it starts, which takes a frame. Without this step the
  // first SetIsOn(true) below would go unheard and "agree" would be missing.
  pump.Step();

  buttonToggle->SetIsOn(true);
  buttonToggle->SetIsOn(false);
  submitterToggle->SetIsOn(true);
  submitterToggle->SetIsOn(false);
  EXPECT_EQ(box->submits, (std::vector<std::string>{"agree", "notify+data", "notify+data"}));
}

TEST_F(GuiButtonsTest, ASubmitterWithSliderAndButtonSubmitsItsButtonIdWhileSendingIsAllowed) {
  RecordingContainer* box = Container();
  GameObject* object = Node(box->gameObject(), "speed");
  Add<GuiEntity>(object, "speed");
  auto* slider = Add<GuiFieldSlider>(object, "speed");
  auto* control = object->AddComponent<platform::Button>();
  auto* submitter = object->AddComponent<GuiFieldSubmitter>();
  // No buttonId is set yet, so the submit carries the entity's key, "speed". It reaches the
  // container at once: slider changes and clicks have no debounce, unlike the end of editing in a
  // text input.
  slider->onValueChanged.Trigger(0.5f);
  submitter->buttonId = "go";
  control->onClick.Invoke();
  // The flag is cleared after the handlers were hooked, so it has to be read when the event
  // arrives. The change to 0.7 that follows must leave the list at its two entries.
  submitter->allowSendingData = false;
  slider->onValueChanged.Trigger(0.7f);
  EXPECT_EQ(box->submits, (std::vector<std::string>{"speed+data", "go+data"}));
}

TEST_F(GuiButtonsTest, TwoEndsOfEditingWithinTheDebounceGiveOneSubmitInRealTime) {
  RecordingContainer* box = Container();
  GuiFieldSubmitter* submitter = Submitter<platform::InputField>(box->gameObject(), "name");
  auto* input = submitter->GetComponent<platform::InputField>();
  platform::Time::SetTimeScale(0.0f);  // the wait is real time: a paused game still submits
  // With steps of 0.1 s the 0.3 s wait can be counted in frames: two steps are too short for it,
  // five are well past it.
  pump.SetDelta(0.1);
  input->onEndEdit.Invoke("An");
  pump.Step(2);
  EXPECT_TRUE(box->submits.empty());
  input->onEndEdit.Invoke("Ann");
  // These two steps make 0.4 s since the first end of editing but 0.2 s since the second. A wait
  // that was not restarted would already have submitted here.
  pump.Step(2);
  EXPECT_TRUE(box->submits.empty()) << "restarted by the second end of editing";
  // Now 0.5 s have passed since the second end of editing. The margin over 0.3 s keeps rounding in
  // the summed steps from deciding the result, and the single entry shows that the first wait was
  // replaced, not merely delayed.
  pump.Step(3);
  EXPECT_EQ(box->submits, (std::vector<std::string>{"name+data"}));

  input->onEndEdit.Invoke("Anna");
  pump.Step();
  // The submitter goes 0.1 s into a pending wait. The five steps that follow run well past the
  // moment that wait would have ended, so a timer outliving its owner would show up as a second
  // submit.
  platform::Object::Destroy(submitter);
  pump.Step(5);
  EXPECT_EQ(box->submits.size(), 1u) << "none once the submitter is destroyed";
  EXPECT_EQ(input->onEndEdit.listenerCount(), 0);
  // The time scale is global and would otherwise stay at zero for later tests. The checks above
  // are all EXPECT, so a failing one still reaches this line.
  platform::Time::SetTimeScale(1.0f);
}

// Three submitters lack one part each: "a" has no entity, "b" has no container above it and "c"
// has no control. Each case leaves the other parts in place, so each message can be traced to one
// omission.
TEST_F(GuiButtonsTest, ASubmitterLackingItsPartsSaysSoAndNeverSubmits) {
  // Must exist before the submitters are added, since they log their complaints at that moment.
  LogCapture log;
  RecordingContainer* box = Container();
  GameObject* noEntity = Node(box->gameObject(), "a");
  noEntity->AddComponent<platform::Button>();
  noEntity->AddComponent<GuiFieldSubmitter>();
  GameObject* noContainer = Node(nullptr, "b");
  Add<GuiEntity>(noContainer, "b");
  noContainer->AddComponent<platform::Button>();
  noContainer->AddComponent<GuiFieldSubmitter>();
  GameObject* noControl = Node(box->gameObject(), "c");
  Add<GuiEntity>(noControl, "c");
  noControl->AddComponent<GuiFieldSubmitter>();
  EXPECT_TRUE(log.Contains("Can't submit anything without GuiEntity!"));
  EXPECT_TRUE(log.Contains("Can't submit anything without parent GuiContainer!"));
  EXPECT_TRUE(log.Contains("No components to submit from submitter!"));
  // The click shows that nothing is submitted, and the listener count shows why: a submitter that
  // fails its checks does not hook the control at all, instead of hooking it and refusing later.
  noEntity->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(noEntity->GetComponent<platform::Button>()->onClick.listenerCount(), 0);
  EXPECT_TRUE(box->submits.empty());
}

TEST_F(GuiButtonsTest, ASubmitButtonRemovesItsHandlersAndChecksItsContainer) {
  // The third switch turns on the log that Validate writes to; the messages looked for below
  // depend on it.
  GuiEntity::SetLogSwitchesForTesting({false, false, true});
  LogCapture log;
  GameObject* object = Node(nullptr, "ok");
  auto* control = object->AddComponent<platform::Button>();
  auto* toggle = object->AddComponent<platform::Toggle>();
  auto* input = object->AddComponent<platform::InputField>();
  auto* button = Add<GuiButtonSubmit>(object, "ok");
  pump.Step();
  // One handler for each of the three controls on the object. The sum is taken again after the
  // button is destroyed, where zero means that every one of them was removed, since counts can't
  // cancel out.
  EXPECT_EQ(control->onClick.listenerCount() + toggle->onValueChanged.listenerCount() +
                input->onEndEdit.listenerCount(),
            3);
  // A missing container is logged but not counted as a problem, so the result stays 0 while the
  // message appears.
  EXPECT_EQ(button->Validate(nullptr, ""), 0);
  EXPECT_TRUE(log.Contains("no uiGuiContainer"));
  RecordingContainer* box = Container();
  // Emptying the id takes Validate past the missing container check and into the next one, which
  // complains about the container's id instead.
  box->entityId.clear();
  button->Init(box);
  button->Validate(nullptr, "");
  EXPECT_TRUE(log.Contains("ButtonPanelSubmit.OnClick: no uiGuiContainer.entityId"));
  // Removes the component alone and at once. The three controls stay on the object, so their
  // listener counts can be read in the next statement without a frame step.
  platform::Object::DestroyImmediate(button);
  EXPECT_EQ(control->onClick.listenerCount() + toggle->onValueChanged.listenerCount() +
                input->onEndEdit.listenerCount(),
            0);
}

TEST_F(GuiButtonsTest, AStyledButtonTakesItsSpritesFromTheStyleSheet) {
  ShippedStyleSheets shipped;
  ASSERT_TRUE(shipped.loaded());
  const SO_UI_Stylesheets& sheets = shipped.sheets();

  struct Case {
    const char* value;
    Style style;
    Type type;
    const char* buttonId;
  };
  // Whatever can't be matched falls back to RECTANGULAR and INFO: absent keys, an empty type, and
  // "round", because names are matched with their case. A bare string such as "accept" is taken as
  // the button id and gets the default look, while the object forms leave the id empty.
  const Case cases[] = {
      {R"({"style":"ROUND","type":"NEGATIVE"})", Style::ROUND, Type::NEGATIVE, ""},
      {R"({"x":1})", Style::RECTANGULAR, Type::INFO, ""},
      {R"({"style":"round","type":""})", Style::RECTANGULAR, Type::INFO, ""},
      {R"("accept")", Style::RECTANGULAR, Type::INFO, "accept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    GameObject* object = Node(nullptr, "styled");
    auto* image = object->AddComponent<platform::Image>();
    auto* control = object->AddComponent<platform::Button>();
    // Restyling needs an Image as the target graphic. The "plain" button at the end has a Text
    // there and keeps its transition.
    control->targetGraphic = image;
    auto* button = Add<GuiButtonStyled>(object, "ok");
    button->SetValueToField(JsonValue(c.value));
    EXPECT_EQ(control->transition, platform::Selectable::Transition::SpriteSwap);
    EXPECT_EQ(image->type, platform::Image::Type::Sliced);
    // Guards the comparisons that follow: if the lookup gave null, an image that was never given a
    // sprite would pass as equal.
    ASSERT_NE(sheets.GetSprite(c.style, c.type, State::DEFAULT), nullptr);
    EXPECT_EQ(image->sprite, sheets.GetSprite(c.style, c.type, State::DEFAULT));
    EXPECT_EQ(control->spriteState.highlightedSprite, sheets.GetSprite(c.style, c.type, State::HOVERED));
    EXPECT_EQ(control->spriteState.pressedSprite, sheets.GetSprite(c.style, c.type, State::PRESSED));
    EXPECT_EQ(control->spriteState.selectedSprite, nullptr);
    EXPECT_EQ(control->spriteState.disabledSprite, sheets.GetSprite(c.style, c.type, State::DISABLED));
    EXPECT_EQ(button->buttonId, c.buttonId);
    // Each case gets a new object, so sprites or an id left by the previous case can't satisfy the
    // next one.
    platform::Object::DestroyImmediate(object);
  }

  GameObject* plain = Node(nullptr, "plain");
  auto* control = plain->AddComponent<platform::Button>();
  control->targetGraphic = plain->AddComponent<platform::Text>();
  Add<GuiButtonStyled>(plain, "ok")->SetValueToField(JsonValue(R"({"style":"ROUND"})"));
  EXPECT_EQ(control->transition, platform::Selectable::Transition::ColorTint) << "a label is not restyled";
}

TEST_F(GuiButtonsTest, TheEnablingButtonTakesBooleansOnly) {
  LogCapture log;
  GameObject* object = Node(nullptr, "buy");
  auto* control = object->AddComponent<platform::Button>();
  auto* enabled = Add<GuiButtonEnabled>(object, "canBuy");
  enabled->SetValueToField(JsonValue("false"));
  EXPECT_FALSE(control->interactable());
  // Sent while the button is off, so that a number taken as true would switch it on and be
  // noticed. The refusal is logged and the state is kept.
  enabled->SetValueToField(JsonValue("12"));
  EXPECT_TRUE(log.Contains("Value is not boolean"));
  EXPECT_FALSE(control->interactable()) << "left as it was";
  enabled->SetValueToField(JsonValue("true"));
  EXPECT_TRUE(control->interactable());
  // With no Button on the object the field logs the lack and carries on.
  Add<GuiButtonEnabled>(Node(nullptr, "alone"), "x")->SetValueToField(JsonValue("true"));
  EXPECT_TRUE(log.Contains("Target Button is null"));
}

TEST_F(GuiButtonsTest, NestedFillsKeepTheScopeUpUntilTheOuterFillEnds) {
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<GuiPanel>(top, "POPUP");
  // The nested panel comes before "b" both among the children and in the JSON, so its own fill has
  // ended by the time "b" gets its value. A plain flag cleared by the inner fill would make the
  // probe record false.
  GameObject* nested = Node(top, "Nested");
  Add<GuiPanel>(nested, "inner");
  Field<FillProbe>(nested, "a");
  auto* after = Field<FillProbe>(top, "b");
  panel->Init(nullptr);
  // The popup code's road: the impl called directly.
  panel->SetValueToFieldImpl(JsonValue(R"({"inner":{"a":1},"b":2})"));
  EXPECT_EQ(after->filling, (std::vector<bool>{true})) << "still up after the nested panel's fill ended";
  EXPECT_FALSE(GuiFillScope::IsFilling());
}

class GuiFillGuardTest : public GuiServerTest {};

TEST_F(GuiFillGuardTest, AFillSendsNothingWhileThePlayersOwnSwitchSubmits) {
  // Builds the row of the list case. The data key "agree" belongs to the fill field, which
  // switches the toggle; the toggle's own entity is "agreed". The fill therefore reaches the
  // control indirectly, through its change event, just as a player's switch does.
  platform::Template::Register("GuiTestToggleRow", [] {
    GameObject* row = GameObject::Create("Row");
    row->AddComponent<GuiPanel>();
    GameObject* control = GameObject::Create("Toggle");
    // Parented before the submitter is added, because the submitter looks for a container above it
    // straight away and must find the row's panel.
    control->transform()->SetParent(row->transform(), false);
    control->AddComponent<GuiEntity>()->entityId = "agreed";
    auto* toggle = control->AddComponent<platform::Toggle>();
    control->AddComponent<GuiFieldSubmitter>();
    GameObject* fill = GameObject::Create("Fill");
    fill->transform()->SetParent(row->transform(), false);
    auto* field = fill->AddComponent<ToggleFillField>();
    field->entityId = "agree";
    field->target = toggle;
    return row;
  });
  struct Scene {
    GameObject* root;
    platform::Toggle* toggle;
    std::function<void()> fill;
  };
  struct Case {
    const char* name;
    std::function<Scene(GuiFillGuardTest&)> build;
  };
  // A popup panel with a toggle whose change the submit road hears, and a field that switches it.
  auto popup = [](GuiFillGuardTest& t, bool submitter) {
    GameObject* top = Node(nullptr, "Popup");
    auto* panel = Add<GuiPanel>(top, "POPUP");
    panel->serverId = "P";
    platform::Toggle* toggle = nullptr;
    if (submitter) {
      GameObject* object = Node(top, "agreed");
      Add<GuiEntity>(object, "agreed");
      toggle = object->AddComponent<platform::Toggle>();
      object->AddComponent<GuiFieldSubmitter>();
    } else {
      GuiButtonSubmit* button = t.SubmitButton(top, "agreed", true);
      // The toggle may be added after the button, since the button hooks its controls at its
      // start, in the frame step the loop makes later. The submitter branch has to add the toggle
      // first.
      toggle = button->gameObject()->AddComponent<platform::Toggle>();
    }
    Field<ToggleFillField>(top, "agree")->target = toggle;
    panel->Init(nullptr);
    return Scene{top, toggle, [panel] { panel->SetValueToField(JsonValue(R"({"agree":true})")); }};
  };
  const Case cases[] = {
      {"a submit button in a popup panel", [&](GuiFillGuardTest& t) { return popup(t, false); }},
      {"a submitter in a popup panel", [&](GuiFillGuardTest& t) { return popup(t, true); }},
      {"a submit button without container",
       [](GuiFillGuardTest& t) {
         GameObject* loose = Node(nullptr, "Loose");
         GuiButtonSubmit* button = t.SubmitButton(loose, "agreed", true);
         auto* toggle = button->gameObject()->AddComponent<platform::Toggle>();
         auto* field = Field<ToggleFillField>(loose, "agree");
         field->target = toggle;
         // The value goes straight to the field with no panel involved, so a guard raised by
         // panels alone would let this case submit.
         return Scene{loose, toggle, [field] { field->SetValueToField(JsonValue("true")); }};
       }},
      {"a submitter on a list item",
       [](GuiFillGuardTest&) {
         GameObject* top = Node(nullptr, "Popup");
         auto* panel = Add<GuiPanel>(top, "POPUP");
         panel->serverId = "P";
         GuiList* list = nullptr;
         {
           platform::detail::BuildScope build;
           list = Add<GuiList>(Node(top, "Rows"), "rows");
           list->templateItemSource = platform::Template("GuiTestToggleRow");
         }
         panel->Init(nullptr);
         // The first fill makes the row from the template, with the toggle off. The second one,
         // run later through the scene, again holds one item, so the same row is filled and the
         // toggle pointer taken here must remain valid.
         panel->SetValueToField(JsonValue(R"({"rows":[{"agree":false}]})"));
         auto* toggle = list->fields[0]->GetComponentInChildren<platform::Toggle>(true);
         return Scene{top, toggle,
                      [panel] { panel->SetValueToField(JsonValue(R"({"rows":[{"agree":true}]})")); }};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Requests of the previous case would otherwise be counted in this one.
    fixture.server().ClearRequests();
    Scene scene = c.build(*this);
    pump.Step();  // buttons start and hook their controls
    int heard = 0;
    // This listener proves that the fill really changed the toggle and raised its event. Without
    // it, "sent nothing" could pass because nothing had happened.
    scene.toggle->onValueChanged.AddListener([&heard](bool) { ++heard; });
    scene.fill();
    EXPECT_TRUE(scene.toggle->isOn());
    EXPECT_EQ(heard, 1) << "another listener of the toggle hears the fill";
    EXPECT_FALSE(Anticipating());
    // A request that must not come can only be ruled out by waiting, so the frames run for 150 ms
    // before the list is looked at.
    LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150));
    EXPECT_TRUE(Sent().empty()) << "the fill sent nothing";

    // The player switches it off and on again.
    scene.toggle->SetIsOn(false);
    // Both switches happen without a frame between them and one request is expected in all four
    // cases, even for the submitter, which hears both directions.
    scene.toggle->SetIsOn(true);
    // Waits for the answer, not just the request, so that nothing is still under way when the
    // scene is destroyed and the next case begins.
    ASSERT_TRUE(AwaitAnswered(1));
    EXPECT_EQ(Sent().size(), 1u);
    platform::Object::DestroyImmediate(scene.root);
  }
}

}  // namespace
