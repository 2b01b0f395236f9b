// Input fields: what each kind gives back for a submit in both wire forms; fills that switch controls
// (a slider's range clamp, a toggle under a submit button) while the server's request log stays empty; a
// refill ignored while the player drags; one submit per drag however often a template panel refilled the
// slider; the dropdown's own submits ("L2", container-less) and its index error.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiFieldInputs.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiFieldSubmitter.h"
#include "presentation/gui/GuiPanelVariants.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// The tests build their controls in code, fill them through SetValueToField and then compare what
// the controls show, what collection gives back and which requests the server saw. A request is
// proved by AwaitAnswered, and PumpABit then leaves time for a surplus one to arrive before Sent
// is counted; silence is proved by pumping alone. A change by the player is played by calling
// SetValue on the platform control outside of a fill, so the same control event has to be told
// apart by when it happens.
class GuiInputFieldsTest : public GuiServerTest {
 protected:
  // A slider field with its slider and a label (so it handles changes), under the parent.
  GuiFieldSlider* Slider(GameObject* parent, const std::string& key, bool unnotifiable = false) {
    // The field is found under its key as object name too; with a null parent the slider stands
    // alone, without a panel to submit to.
    GameObject* object = Node(parent, key);
    platform::Slider* control = unnotifiable ? object->AddComponent<UnnotifiyableSlider>()
                                             : object->AddComponent<platform::Slider>();
    // The range is set here because a test may never fill the slider:
    // TheSlidersInputFieldSetsItsValue relies on this 100 as the upper bound.
    control->SetMaxValue(100.0f);
    auto* field = Add<GuiFieldSlider>(object, key);
    field->text = Node(object, "label")->AddComponent<platform::Text>();
    return field;
  }
  // A request that should not exist gives no event to wait for, so the pump runs for a fixed 150
  // ms before the log is read.
  void PumpABit() { LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150)); }
};

// Places nothing: its fields are its own children.
class PlainTemplate : public GuiFieldTemplate {
 public:
  ENGINE_TYPE_NAME(PlainTemplate)
  GameObject* GetInstance(const Engine::ITovValuePtr&) override { return nullptr; }
  std::string GetButtonId(const Engine::ITovValuePtr&) override { return {}; }
};

TEST_F(GuiInputFieldsTest, EachKindGivesBackItsValueInBothForms) {
  // The popup is built anew for each form, so no control can pass with a value left over from the
  // form before.
  for (const auto& form : wire_test::WireForms()) {
    GameObject* top = Node(nullptr, "Popup");
    auto* panel = Add<GuiPanel>(top, "POPUP_FORM");
    GuiFieldSlider* slider = Slider(top, "speed");

    GameObject* agreeObject = Node(top, "agree");
    agreeObject->AddComponent<platform::Toggle>();
    // The inversion shows in the fill alone: the data's true switches the toggle off, and
    // collection gives back false, the state shown, not the true that came in.
    Add<GuiFieldToggle>(agreeObject, "agree")->_invert = true;

    GameObject* groupObject = Node(top, "side");
    groupObject->AddComponent<platform::ToggleGroup>();
    auto* group = Add<GuiFieldToggleGroup>(groupObject, "side");
    // Three toggles make index 2 of the fill the last one, and the same index comes back on
    // collection.
    for (int i = 0; i < 3; ++i) group->_toggles.emplace_back(Node(groupObject, "t")->AddComponent<platform::Toggle>());
    GameObject* unsetObject = Node(top, "unset");
    // The fill has no "unset" key and no toggle of this group is on, which collection reports as
    // -1 instead of leaving the key out.
    auto* unset = Add<GuiFieldToggleGroup>(unsetObject, "unset");
    unset->_toggles.emplace_back(Node(unsetObject, "t")->AddComponent<platform::Toggle>());

    GameObject* pickObject = Node(top, "pick");
    auto* pick = Add<GuiFieldDropdownOptions>(pickObject, "pick");
    pick->_dropdown = pickObject->AddComponent<platform::Dropdown>();
    GameObject* pickTextObject = Node(top, "pickText");
    auto* pickText = Add<GuiFieldDropdownOptions>(pickTextObject, "pickText");
    pickText->_dropdown = pickTextObject->AddComponent<platform::Dropdown>();
    // Both dropdowns are filled with index 1; without this flag collection gives the index, 1, and
    // with it the option's text, "y".
    pickText->submitValue = true;

    GameObject* nameObject = Node(top, "name");
    nameObject->AddComponent<platform::InputField>();
    Add<GuiFieldInput>(nameObject, "name");
    panel->Init(nullptr);

    panel->SetValueToField(form.fromJson(R"({"speed":{"min":0,"max":100,"current":30},"agree":true,"side":2,
        "pick":{"options":["a","b","c"],"value":1},"pickText":{"options":["x","y"],"value":1},"name":"Ann"})"));
    // The label is made of the current value and the maximum; the minimum, 0, does not appear in
    // it.
    EXPECT_EQ(slider->text->text, "30 / 100") << form.name;
    EXPECT_FALSE(agreeObject->GetComponent<platform::Toggle>()->isOn()) << "inverted: shows off";
    // The text is compared as a whole, so order counts: the keys come in the order the fields were
    // added to the popup, and the slider writes current before min and max although the fill named
    // min first.
    EXPECT_EQ(Compact(panel->GetObjectFromField()->ToValue()->toJson()),
              R"({"speed":{"current":30,"min":0,"max":100},"agree":false,"side":2,"unset":-1,"pick":1,)"
              R"("pickText":"y","name":"Ann"})")
        << form.name;
    platform::Object::Destroy(top);
    pump.Step();
  }
  LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(100));
  EXPECT_TRUE(Sent().empty()) << "the fills sent nothing";
}

TEST_F(GuiInputFieldsTest, FillsThatSwitchControlsSendNothingAndThePlayersChangesDo) {
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<GuiPanel>(top, "POPUP_FORM");
  // This id is what the request carries as popupId; the panel's key POPUP_FORM does not appear
  // there.
  panel->serverId = "P";
  GuiFieldSlider* slider = Slider(top, "speed");
  slider->submitOnChanged = true;
  // With submitOnChanged set as well, one change has two ways to ask for a submit, which is what
  // the single request at the end is measured against.
  slider->gameObject()->AddComponent<GuiFieldSubmitter>();
  // A toggle field under a submit button: switched on by data it must not submit.
  GuiButtonSubmit* agree = SubmitButton(top, "agree", true);
  agree->gameObject()->AddComponent<platform::Toggle>();
  Add<GuiFieldToggle>(agree->gameObject(), "agree");
  panel->Init(nullptr);
  pump.Step();
  panel->SetValueToField(JsonValue(R"({"speed":{"min":0,"max":100,"current":80}})"));

  // The listener is added after the first fill, so the move to 80 is not counted.
  int heard = 0;
  slider->onValueChanged.Subscribe(nullptr, [&heard](float) { ++heard; });
  // The new range moves the old value 80 to 50: a change the slider reports inside the fill.
  panel->SetValueToField(JsonValue(R"({"speed":{"min":0,"max":50,"current":40},"agree":true})"));
  // Exactly one event: the clamp from 80 to 50 is heard, while the step from 50 to the fill's own
  // 40 adds none.
  EXPECT_EQ(heard, 1) << "the clamp is a handled change";
  EXPECT_TRUE(agree->GetComponent<platform::Toggle>()->isOn());
  PumpABit();
  EXPECT_TRUE(Sent().empty());

  // The slider stands at 40 after the fill, so 20 is a real change within the range 0 to 50.
  slider->slider()->SetValue(20.0f);
  ASSERT_TRUE(AwaitAnswered(1));
  PumpABit();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u) << "the field and its submitter: one submit, the second dropped while it waits";
  EXPECT_EQ(sent[0].target, "/rest/ui/panelSubmit?popupId=P&buttonId=speed");
}

TEST_F(GuiInputFieldsTest, ARefillWhileThePlayerDragsIsIgnoredEntirely) {
  GuiFieldSlider* slider = Slider(nullptr, "speed", true);
  // The cast holds because Slider was asked for the unnotifiable kind; IsDragging is read through
  // this type.
  auto* control = static_cast<UnnotifiyableSlider*>(slider->slider());
  slider->Init(nullptr);
  slider->SetValueToField(JsonValue(R"({"min":0,"max":100,"current":30})"));
  platform::PointerEventData press;
  // Pressing alone starts the drag; no pointer movement is needed.
  control->OnPointerDown(press);
  ASSERT_TRUE(control->IsDragging());
  control->SetValue(60.0f);
  // The range 10 to 40 would pull 60 down to 40 if any part of this refill got through, so the
  // value, the maximum and the label are each checked.
  slider->SetValueToField(JsonValue(R"({"min":10,"max":40,"current":20})"));
  EXPECT_FLOAT_EQ(control->value(), 60.0f);
  EXPECT_FLOAT_EQ(control->maxValue(), 100.0f);
  EXPECT_EQ(slider->text->text, "60 / 100");
  control->OnPointerUp(press);
  EXPECT_FALSE(control->IsDragging());
  // The same refill takes effect once the pointer is up, which shows that the drag was what held
  // it back.
  slider->SetValueToField(JsonValue(R"({"min":10,"max":40,"current":20})"));
  EXPECT_EQ(slider->text->text, "20 / 40");
}

TEST_F(GuiInputFieldsTest, OneSubmitPerChangeAfterTwoTemplateFills) {
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<PlainTemplate>(top, "row");
  panel->serverId = "P";
  GuiFieldSlider* slider = Slider(top, "speed");
  slider->submitOnChanged = true;
  panel->SetValueToField(JsonValue(R"({"speed":{"min":0,"max":100,"current":10}})"));
  // The second fill is the point of the test: a fill that attached the slider's listener again
  // would leave two of them.
  panel->SetValueToField(JsonValue(R"({"speed":{"min":0,"max":100,"current":20}})"));
  slider->slider()->SetValue(70.0f);
  ASSERT_TRUE(AwaitAnswered(1));
  PumpABit();
  EXPECT_EQ(Sent().size(), 1u);
  // The request count alone could hide a doubled listener, since a second submit is dropped while
  // the first waits; the number of listeners shows it directly.
  EXPECT_EQ(slider->slider()->onValueChanged.listenerCount(), 1);
}

TEST_F(GuiInputFieldsTest, TheSlidersInputFieldSetsItsValue) {
  GuiFieldSlider* slider = Slider(nullptr, "speed");
  auto* input = Node(slider->gameObject(), "input")->AddComponent<platform::InputField>();
  slider->input = input;
  slider->Init(nullptr);
  std::vector<float> heard;
  slider->onValueChanged.Subscribe(nullptr, [&heard](float v) { heard.push_back(v); });
  // Ending the edit is what applies the text: 250 is parsed and then cut to the maximum of 100.
  input->onEndEdit.Invoke("250");
  EXPECT_FLOAT_EQ(slider->slider()->value(), 100.0f) << "kept within the range";
  // Text that is not a number leaves the value alone and raises no event, so heard still holds the
  // single 100.
  input->onEndEdit.Invoke("abc");
  EXPECT_FLOAT_EQ(slider->slider()->value(), 100.0f);
  // Checked after the rejected text, so that path too must leave the flag switched on.
  EXPECT_TRUE(slider->_allowSendingEvent);
  EXPECT_EQ(heard, (std::vector<float>{100.0f}));
  EXPECT_EQ(input->text(), "100");
}

TEST_F(GuiInputFieldsTest, ADropdownPickSubmitsItsIdAndIndexOnceAtATime) {
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<GuiPanel>(top, "POPUP_FORM");
  panel->serverId = "P";
  GameObject* object = Node(top, "L");
  auto* field = Add<GuiFieldDropdownOptions>(object, "L");
  auto* dropdown = object->AddComponent<platform::Dropdown>();
  field->_dropdown = dropdown;
  field->_submitData = true;
  panel->Init(nullptr);
  pump.Step();
  panel->SetValueToField(JsonValue(R"({"L":{"options":["a","b","c"],"value":1}})"));
  PumpABit();
  EXPECT_TRUE(Sent().empty()) << "the fill's selection submits nothing";

  // The fill selected index 1, so both picks that follow are real changes.
  dropdown->SetValue(2);
  dropdown->SetValue(0);  // while the first waits: dropped
  ASSERT_TRUE(AwaitAnswered(1));
  PumpABit();
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/ui/buttonClick");
  // The button id is the field's key followed by the picked index, L and 2; index 0 from the
  // dropped pick would have given L0.
  EXPECT_EQ(sent[0].BodyText(), wire_test::Printed(R"({"popupId":"P","buttonId":"L2"})"));

  GameObject* alone = Node(nullptr, "M");
  auto* lone = Add<GuiFieldDropdownOptions>(alone, "M");
  auto* loneDropdown = alone->AddComponent<platform::Dropdown>();
  lone->_dropdown = loneDropdown;
  lone->_submitData = true;
  // The options go straight into the control, without a fill, and picking index 1 gives the id M1.
  loneDropdown->AddOptions({"x", "y"});
  pump.Step();
  loneDropdown->SetValue(1);
  // The count runs over the whole test, so the first dropdown's request is included in the two.
  ASSERT_TRUE(AwaitAnswered(2));
  sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  // Without a panel above it the pick goes to panelSubmit with an empty popupId, not to
  // buttonClick.
  EXPECT_EQ(sent[1].target, "/rest/ui/panelSubmit?popupId=&buttonId=M1");
}

TEST_F(GuiInputFieldsTest, ADropdownIndexBeyondItsOptionsIsLoggedAndKeptWithin) {
  LogCapture log;
  GameObject* object = Node(nullptr, "pick");
  auto* field = Add<GuiFieldDropdownOptions>(object, "pick");
  auto* dropdown = object->AddComponent<platform::Dropdown>();
  field->_dropdown = dropdown;
  // Two options allow the indices 0 and 1, so 5 is logged and brought down to 1.
  field->SetValueToField(JsonValue(R"({"options":["a","b"],"value":5})"));
  EXPECT_TRUE(log.Contains("Index is greater that elemetns count in GuiFieldDropDownOptions!"));
  EXPECT_EQ(dropdown->value(), 1);
  field->submitValue = true;
  // Options are appended to those of the fill, giving a, b, a, so the text "a" now stands at index
  // 0 and at index 2.
  dropdown->AddOptions({"a"});
  // With submitValue set a bare text selects by option text and leaves the options as they are.
  field->SetValueToField(JsonValue(R"("a")"));
  EXPECT_EQ(dropdown->value(), 2) << "the last option of that text";
}

}  // namespace
