// Fields given values at the edges of their ranges: text typed into a slider that is no finite number, a
// submit whose data JSON cannot hold, a submit button made inside an optional panel's content, durations
// beyond 32 bits, and numbers and flags where a text is expected, read alike in both wire forms.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "data/core/AppService.h"
#include "foundation/json/DataValue.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/gui/GuiFieldActivate.h"
#include "presentation/gui/GuiFieldInputs.h"
#include "presentation/gui/GuiFieldSlider.h"
#include "presentation/gui/GuiPanelVariants.h"
#include "presentation/gui/fields/TimeFields.h"
#include "presentation/widgets/UI_timer.h"
#include "server/requests/PanelRequests.h"
#include "tests/presentation/GuiServerFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using testing_support::LocalServerFixture;
using testing_support::LogCapture;

namespace {

// Adds a slider builder and a short pump to the server fixture. The tests set fields directly or
// through a panel, then look at the widgets or at the requests the local server received.
class FieldEdgeValuesTest : public GuiServerTest {
 protected:
  // A slider field over 0..100 with a label and an input field, under the parent.
  GuiFieldSlider* SliderWithInput(GameObject* parent, const std::string& key) {
    // The slider, its label and its input field are put together by hand here, and Init is left to
    // the caller, who may first place the field in a panel.
    GameObject* object = Node(parent, key);
    object->AddComponent<platform::Slider>()->SetMaxValue(100.0f);
    auto* field = Add<GuiFieldSlider>(object, key);
    field->text = Node(object, "label")->AddComponent<platform::Text>();
    field->input = Node(object, "input")->AddComponent<platform::InputField>();
    return field;
  }
  // Runs for another 150 ms after an answer, so that a second, unwanted request has time to arrive
  // before the sent ones are counted.
  void PumpABit() { LocalServerFixture::PumpFor(pump, std::chrono::milliseconds(150)); }
};

TEST_F(FieldEdgeValuesTest, TextThatIsNoFiniteNumberLeavesTheSliderUnchanged) {
  GuiFieldSlider* slider = SliderWithInput(nullptr, "speed");
  slider->Init(nullptr);
  slider->SetValueToField(JsonValue(R"({"min":0,"max":100,"current":30})"));
  int heard = 0;
  // Subscribed after the first value is set, so that the count holds just the changes caused by
  // typed text.
  slider->onValueChanged.Subscribe(nullptr, [&heard](float) { ++heard; });
  // The spellings of NaN and infinity are ones the C number parsers accept. 1e39 is an ordinary
  // number as text but lies beyond the largest float, about 3.4e38, so it turns infinite on
  // conversion.
  for (const char* typed : {"nan", "NaN", "-nan", "nan(1)", "inf", "-inf", "INF", "infinity", "-Infinity", "1e39",
                            "-1e39"}) {
    // Invoked directly, as the input field does when editing ends.
    slider->input->onEndEdit.Invoke(typed);
    EXPECT_FLOAT_EQ(slider->slider()->value(), 30.0f) << typed;
    EXPECT_TRUE(slider->_allowSendingEvent) << typed;
  }
  EXPECT_EQ(heard, 0) << "no change was handled";
  EXPECT_EQ(slider->text->text, "30 / 100");
  // The blanks on both sides are tolerated, and 1e2 is 100, the slider's maximum. This one change
  // raises the count to 1.
  slider->input->onEndEdit.Invoke(" 1e2 ");
  EXPECT_FLOAT_EQ(slider->slider()->value(), 100.0f) << "a finite number in any notation still moves it";
  EXPECT_EQ(heard, 1);
}

TEST_F(FieldEdgeValuesTest, ASliderRangeBeyond32BitsIsKeptAtItsEdgesNotCutToItsLowBits) {
  GuiFieldSlider* slider = SliderWithInput(nullptr, "speed");
  slider->Init(nullptr);
  // 2^32 + 5 as maximum: cut to its low bits it would be 5, and current 40 would be clamped to 5.
  slider->SetValueToField(JsonValue(R"({"min":-4294967296,"max":4294967301,"current":40})"));
  // The low 32 bits of -2^32 are 0, so a cut minimum would read 0. The bound is held at the lowest
  // 32-bit value instead.
  EXPECT_FLOAT_EQ(slider->slider()->minValue(), -2147483648.0f);
  // A float cannot hold 2147483647 and rounds it to 2147483648; both sides of the comparison round
  // alike.
  EXPECT_FLOAT_EQ(slider->slider()->maxValue(), 2147483647.0f);
  EXPECT_FLOAT_EQ(slider->slider()->value(), 40.0f);
}

TEST_F(FieldEdgeValuesTest, ASubmitAfterTypingNanKeepsEveryValueOfThePanel) {
  GameObject* top = Node(nullptr, "Popup");
  auto* panel = Add<GuiPanel>(top, "POPUP_FORM");
  panel->serverId = "P";
  GuiFieldSlider* slider = SliderWithInput(top, "speed");
  GameObject* nameObject = Node(top, "name");
  nameObject->AddComponent<platform::InputField>();
  Add<GuiFieldInput>(nameObject, "name");
  GuiButtonSubmit* go = SubmitButton(top, "go", true);
  // Init comes after the whole tree is built, so that the panel finds its fields and the button
  // finds its panel.
  panel->Init(nullptr);
  panel->SetValueToField(JsonValue(R"({"speed":{"min":0,"max":100,"current":30},"name":"Ann"})"));
  pump.Step();

  // The refused text must not reach the slider's value, since a NaN there would be a value JSON
  // has no form for.
  slider->input->onEndEdit.Invoke("nan");
  go->GetComponent<platform::Button>()->onClick.Invoke();
  ASSERT_TRUE(AwaitAnswered(1));
  PumpABit();
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/rest/ui/panelSubmit?popupId=P&buttonId=go");
  // The speed goes out with its old current value of 30, next to the untouched name. The popup and
  // button ids stand in the body as well as in the address.
  EXPECT_EQ(sent[0].BodyText(),
            wire_test::Printed(R"({"speed":{"current":30,"min":0,"max":100},"name":"Ann","popupId":"P","buttonId":"go"})"));
}

TEST_F(FieldEdgeValuesTest, ASubmitLeavesOutOnlyTheValuesJsonCannotHoldAndLogsEach) {
  auto data = std::make_shared<Engine::DataObject>();
  auto speed = std::make_shared<Engine::DataObject>();
  // JSON has no notation for NaN or infinity, so this value sits one level down and an infinity
  // follows at the top level.
  speed->Add("current", std::make_shared<Engine::DataValue>(std::numeric_limits<double>::quiet_NaN()));
  speed->Add("max", std::make_shared<Engine::DataValue>(std::int64_t{100}));
  data->Add("speed", speed->ToValue());
  data->Add("name", std::make_shared<Engine::DataValue>(std::string("Ann")));
  data->Add("rate", std::make_shared<Engine::DataValue>(std::numeric_limits<double>::infinity()));
  data->Add("count", std::make_shared<Engine::DataValue>(std::int64_t{7}));
  PanelSubmitRequest request("P", "go", data);
  LogCapture log;
  // The whole "speed" entry is gone although its max of 100 could have been sent: one value that
  // cannot be held takes its top-level entry with it. The others keep their order.
  EXPECT_EQ(Compact(request.SerializeJson()->ToString()),
            R"({"name":"Ann","count":7,"popupId":"P","buttonId":"go"})");
  EXPECT_TRUE(log.Contains("\"speed\" cannot be sent")) << "each value left out is named";
  EXPECT_TRUE(log.Contains("\"rate\" cannot be sent"));
}

TEST_F(FieldEdgeValuesTest, ASubmitButtonInAnOptionalPanelsContentSubmitsThroughItsPopup) {
  // Registered before the panel names it. The function builds a new tree for each copy, with the
  // ids the panel needs to match the note and the button.
  platform::Template::Register("OptionalWithSubmit", [] {
    GameObject* content = GameObject::Create("Content");
    GameObject* note = GameObject::Create("note");
    note->transform()->SetParent(content->transform(), false);
    note->AddComponent<platform::InputField>();
    note->AddComponent<GuiFieldInput>()->entityId = "note";
    GameObject* go = GameObject::Create("go");
    go->transform()->SetParent(content->transform(), false);
    go->AddComponent<platform::Button>();
    auto* submit = go->AddComponent<GuiButtonSubmit>();
    submit->entityId = "go";
    submit->submitData = true;
    return content;
  });
  GameObject* top = Node(nullptr, "Popup");
  auto* root = Add<GuiPanel>(top, "POPUP_FORM");
  root->serverId = "P";
  auto* optional = Add<GuiPanelOptional>(Node(top, "extra"), "extra");
  optional->_template = platform::Template("OptionalWithSubmit");
  // The content does not exist yet at this point, so the submit button in it cannot be tied to the
  // popup by this Init; that has to happen when the copy is made.
  root->Init(nullptr);

  // The first copy, and the copy made after the content went away: each is given its container.
  for (const char* note : {"hi", "again"}) {
    root->SetValueToField(JsonValue(std::string(R"({"extra":{"note":")") + note + "\"}}"));
    pump.Step();
    // Read again in each round, because the content of the round before has been removed.
    GameObject* content = optional->_instance.get();
    ASSERT_NE(content, nullptr);
    content->GetComponentInChildren<GuiButtonSubmit>(true)->GetComponent<platform::Button>()->onClick.Invoke();
    ASSERT_TRUE(AwaitAnswered(Sent().size() + 1)) << note;
    PumpABit();
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().target, "/rest/ui/panelSubmit?popupId=P&buttonId=go") << note;
    EXPECT_EQ(sent.back().BodyText(),
              wire_test::Printed(std::string(R"({"extra":{"note":")") + note + R"("},"popupId":"P","buttonId":"go"})"))
        << note;
    root->SetValueToField(JsonValue(R"({})"));  // "extra" absent: the content goes
    // The missing instance makes the second round build a new copy, which must find its popup just
    // as the first did.
    EXPECT_EQ(optional->_instance.get(), nullptr);
  }
}

// ---- Durations ----

TEST_F(FieldEdgeValuesTest, DurationsBeyond32BitsPrintInFullInBothForms) {
  struct Case {
    const char* json;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {"2147483647", 2147483647},
      {"2147483648", 2147483648},                    // 2^31: the low 32 bits read as negative
      {"4294967356", 4294967356},                    // 2^32 + 60: the low 32 bits read as one minute
      {"3000000000", 3000000000},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
  };
  // 49710 days are 4294944000 seconds. The 23356 left over are 6 hours (21600), 29 minutes (1740)
  // and 16 seconds.
  EXPECT_EQ(AppService::GetReadableTime(4294967356), "49710d 6h 29m 16s");
  for (const auto& form : wire_test::WireForms()) {
    for (const Case& c : cases) {
      GameObject* object = Node(nullptr, "time");
      auto* label = object->AddComponent<platform::Text>();
      auto* field = Add<GuiFieldTime>(object, "time");
      field->SetValueToField(ValueOf(form, c.json));
      // The field puts a blank before the time. Since the expected text comes from the same
      // formatter, the size check below rules out that both are merely empty.
      EXPECT_EQ(label->text, " " + AppService::GetReadableTime(c.seconds)) << form.name << " " << c.json;
      EXPECT_GT(label->text.size(), 1u) << form.name << " " << c.json;

      // The same number is read here as seconds from now, and kept in 64 bits before any date is
      // worked out.
      auto* absolute = Add<GuiFieldAbsoluteTime>(Node(nullptr, "at"), "at");
      auto* clock = absolute->gameObject()->AddComponent<platform::Text>();
      absolute->_label = clock;
      absolute->SetValueToField(ValueOf(form, c.json));
      EXPECT_EQ(absolute->totalSecondsFromNow, c.seconds) << form.name << " " << c.json;
      absolute->Refresh();  // far ahead: the date saturates, nothing overflows
      EXPECT_EQ(clock->text.size(), 5u) << clock->text;
    }
  }
}

TEST_F(FieldEdgeValuesTest, ALongCountdownRunsAndPrints) {
  // All four are whole numbers below 2^53, so a double holds them exactly and the casts to 64 bits
  // lose nothing.
  for (double seconds : {2147483648.0, 3e9, 4294967356.0, 1e15}) {
    GameObject* object = Node(nullptr, "timer");
    auto* timer = object->AddComponent<UI_timer>();
    timer->_text = Node(object, "label")->AddComponent<platform::Text>();
    timer->SetTime(seconds);
    EXPECT_TRUE(timer->isRunning()) << seconds;
    EXPECT_EQ(timer->seconds(), static_cast<std::int64_t>(seconds)) << seconds;
    EXPECT_EQ(timer->_text->text, AppService::GetReadableTime(static_cast<std::int64_t>(seconds))) << seconds;
    // Needed beside the comparison above, which two empty texts would also pass.
    EXPECT_FALSE(timer->_text->text.empty()) << seconds;

    auto* old = Add<GuiFieldTimeOld>(Node(nullptr, "old"), "old");
    old->_text = old->gameObject()->AddComponent<platform::Text>();
    // Converted to an integer first, so that the JSON holds plain digits and no exponent or
    // decimals.
    old->SetValueToField(JsonValue(std::to_string(static_cast<std::int64_t>(seconds))));
    // This field is checked just for printing something, not for the exact time.
    EXPECT_FALSE(old->_text->text.empty()) << seconds;
  }
  GuiFieldTimeOld* huge = Add<GuiFieldTimeOld>(Node(nullptr, "huge"), "huge");
  huge->_text = huge->gameObject()->AddComponent<platform::Text>();
  huge->SetValueToField(JsonValue("1e300"));  // beyond the float range: held at its edge
  EXPECT_FALSE(huge->_text->text.empty());
}

TEST_F(FieldEdgeValuesTest, ARomanLabelRefusesANumberBeyondItsRangeRatherThanShowingItsLowBits) {
  for (const auto& form : wire_test::WireForms()) {
    // The first two both have 5 in their low 32 bits, and those of the third read as -1.
    for (const char* json : {"4294967301", "-4294967291", "9223372036854775807"}) {
      GameObject* object = Node(nullptr, "level");
      auto* label = object->AddComponent<platform::Text>();
      // A known text, so that a refused number can be told from one that cleared the label.
      label->text = "before";
      auto* field = Add<GuiFieldLabelRoman>(object, "level");
      // A new capture for each number, so that a message logged for an earlier one cannot satisfy
      // the check.
      LogCapture log;
      field->SetValueToField(ValueOf(form, json));
      EXPECT_EQ(label->text, "before") << form.name << " " << json << ": 2^32 + 5 is not V";
      EXPECT_TRUE(log.Contains("insert value betwheen 1 and 3999")) << form.name << " " << json;
    }
    GameObject* object = Node(nullptr, "level");
    auto* label = object->AddComponent<platform::Text>();
    // A number within the range still goes through in the same wire form: 14 is X and IV.
    Add<GuiFieldLabelRoman>(object, "level")->SetValueToField(ValueOf(form, "14"));
    EXPECT_EQ(label->text, "XIV") << form.name;
  }
}

// ---- A number or flag where a text is expected ----

TEST_F(FieldEdgeValuesTest, EveryTextFieldReadsANumberAsItsTextInBothForms) {
  struct Case {
    const char* json;
    const char* text;
  };
  // Flags turn into "True" and "False" with a capital, unlike their JSON spelling. 4294967296 is
  // 2^32, whose low 32 bits are 0, so a cut number would show as "0".
  const Case cases[] = {
      {R"("abc")", "abc"}, {"42", "42"},     {"-7", "-7"},     {"4294967296", "4294967296"},
      {"2.5", "2.5"},      {"true", "True"}, {"false", "False"},
  };
  for (const auto& form : wire_test::WireForms()) {
    for (const Case& c : cases) {
      const std::string where = std::string(form.name) + " " + c.json;
      GameObject* top = Node(nullptr, "Popup");
      auto* panel = Add<GuiPanel>(top, "POPUP_FORM");

      GameObject* inputObject = Node(top, "input");
      auto* input = inputObject->AddComponent<platform::InputField>();
      Add<GuiFieldInput>(inputObject, "input");
      GuiButtonSubmit* button = SubmitButton(top, "button", true);
      auto* holder = Field<GuiFieldValueHolder>(top, "holder");
      auto* reference = Node(top, "ref")->AddComponent<GuiReference>();
      auto* setter = Field<GuiReferenceSetter>(top, "reference");
      setter->uiGuiReference = reference;
      auto* byName = Field<GuiFieldActivateObjectsByName>(top, "byName");
      GameObject* shown = Node(top, "shown");
      // Keys and objects are matched by their place in the two lists, so the text read from the
      // value must equal the first key for the first object to be active.
      byName->_keys = {c.text, "other"};
      byName->_values = {shown, Node(top, "hidden")};
      GameObject* pickObject = Node(top, "pick");
      auto* pick = Add<GuiFieldDropdownOptions>(pickObject, "pick");
      pick->_dropdown = pickObject->AddComponent<platform::Dropdown>();
      // Comes after all the fields are in the tree, so that the panel can hand each its part of
      // the value.
      panel->Init(nullptr);

      const std::string v = c.json;
      // The case is spliced in as raw JSON, so 42 stays a number and "abc" keeps its quotes. The
      // dropdown gets it as its one option, with 0 as the index chosen.
      panel->SetValueToField(form.fromJson(R"({"popupId":)" + v + R"(,"input":)" + v + R"(,"button":)" + v +
                                           R"(,"holder":)" + v + R"(,"reference":)" + v + R"(,"byName":)" + v +
                                           R"(,"pick":{"options":[)" + v + R"(],"value":0}})")
                                 ->ToValue());
      // The panel takes popupId as its own id, and the button's value below becomes its buttonId;
      // both end up in submit addresses, where a text is needed.
      EXPECT_EQ(panel->serverId, c.text) << where;
      EXPECT_EQ(input->text(), c.text) << where;
      EXPECT_EQ(button->buttonId, c.text) << where;
      EXPECT_EQ(holder->_value, c.text) << where;
      EXPECT_EQ(reference->key, c.text) << where;
      EXPECT_TRUE(shown->activeSelf()) << where;
      ASSERT_EQ(pick->_dropdown->options().size(), 1u) << where;
      EXPECT_EQ(pick->_dropdown->options()[0].text, c.text) << where;
      // The tree is taken down and a frame run before the next round builds one with the same
      // names.
      platform::Object::Destroy(top);
      pump.Step();
    }
  }
}

}  // namespace
