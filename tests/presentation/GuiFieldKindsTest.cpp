// The text, number and time field kinds against every value kind of both wire forms: what each label shows,
// what validation reports, and how the countdowns run on the fake clocks.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/core/TimedCalls.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/fields/TextFields.h"
#include "presentation/gui/fields/TimeFields.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

using namespace gui_test;
using platform::GameObject;

namespace {

// Some entries are there to expose mistakes. "A+B" is itself a key, so translating a finished text
// again would show "translated twice". "open" names {1}, which a single value can't fill, and "V"
// is the Roman numeral for 5, so its translation shows that the numeral is used as a key.
constexpr const char* kTranslations = R"({
  "yes": "Yes!", "greet": "Hello {0}", "pair": "{0}+{1}", "a": "A", "b": "B", "A+B": "translated twice",
  "BUY": "Buy", "res.gold": "Gold", "open": "Open {1}", "wait": "Wait {0}", "V": "five"
})";

// Each test runs once for each wire form, and values are made through V so that both forms are
// held to the same expectations.
class FieldKindsTest : public GuiSceneTest, public ::testing::WithParamInterface<wire_test::WireForm> {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    testing_support::Translate("en", kTranslations);
    // Time zero with no offset from UTC makes the date rows predictable: 0 is shown as 1/1/1970
    // wherever the tests run. The second argument is the local offset in minutes.
    platform::Time::SetFakeWallClock(0, 0);
  }
  void TearDown() override {
    // The fake clock is global state and has to be taken away again, or later tests would go on
    // reading it.
    platform::Time::UseSystemWallClock();
    GuiSceneTest::TearDown();
  }

  Engine::ITovValuePtr V(std::string_view json) { return ValueOf(GetParam(), json); }

  // A field of kind T on an object with a label that starts as "old".
  template <class T>
  T* LabelledField(const std::function<void(T&)>& setup = {}) {
    GameObject* o = Node(nullptr, "field");
    // The marker tells two outcomes apart: "old" means that the field did not write, an empty text
    // means that it wrote nothing into the label. The label is added before the field, so it is
    // there when the field is created.
    o->AddComponent<platform::Text>()->text = "old";
    T* field = Add<T>(o, "v");
    if (setup) setup(*field);
    return field;
  }
  static std::string TextOf(const platform::Component* c) {
    // Comparisons through this helper see the compacted text. Tests in which blanks matter, such
    // as the durations with their leading space, read the label directly.
    return Compact(c->GetComponent<platform::Text>()->text);
  }
};

// The float base alone.
class FloatProbe : public GuiFieldFloat {
 public:
  // Declaring the float overload hides the base class's other SetValueToField overloads, by the
  // C++ name lookup rules; the using declaration makes them callable again.
  ENGINE_TYPE_NAME(FloatProbe)
  void SetValueToField(float) override {}
  using GuiField::SetValueToField;
};

}  // namespace

TEST_P(FieldKindsTest, EachKindShowsEachValueKind) {
  // 2147483653, just too large for a 32-bit int. The int label is expected to stop at 2147483647
  // instead of wrapping to a negative number. The shift is done in 64 bits because it would
  // overflow an int.
  const std::string big = std::to_string((int64_t{1} << 31) + 5);
  struct Row {
    const char* name;
    std::function<GuiField*()> make;
    std::string json;
    std::string shown;
  };
  // Returns a factory and not a field, so objects are made one at a time inside the loop, and none
  // is made for a row that is skipped.
  auto L = [this](std::function<void(GuiFieldLabel&)> s = {}) {
    return [this, s] { return static_cast<GuiField*>(LabelledField<GuiFieldLabel>(s)); };
  };
  // Makes the label look its text up. For an object it also decides the form: without it the JSON
  // itself is shown, with it the key is translated and filled with the translated values.
  auto localized = [](GuiFieldLabel& f) { f._localize = true; };
  // 16777217 is 2^24 + 1, the first whole number a float can't hold, so a detour through float
  // would show 16777216. Dates are in milliseconds: 86400000 is one day, and 1e300 stops at the
  // last day of year 9999. Roman numerals end at 3999; 4000 and 5.5 leave the label alone. A
  // format that can't be applied gives way to the plain text, so "{1}" with 42 shows 42.
  const std::vector<Row> rows = {
      {"label text", L(), R"("abc")", "abc"},
      {"label translated", L(localized), R"("yes")", "Yes!"},
      {"label text before {0}", L([](GuiFieldLabel& f) { f._localize = true; f._format = "Say: {0}"; }), R"("yes")",
       "Say: Yes!"},
      {"label format naming {1}", L([](GuiFieldLabel& f) { f._localize = true; f._format = "{1}"; }), R"("yes")",
       "Yes!"},
      {"label number", L(), "2.34", "2.3"},
      {"label long", L(), "1234567", "1,234,567"},
      {"label flag", L(), "true", "True"},
      {"label array", L(), "[1,2]", ""},
      {"label null", L(), "null", ""},
      {"label null formatted", L([](GuiFieldLabel& f) { f._format = "[{0}]"; }), "null", "[]"},
      {"label missing", L(), "", "old"},
      {"label object as JSON", L(), R"({"key":"pair"})", R"({"key":"pair"})"},
      {"label object translated once", L(localized), R"({"key":"pair","values":["a","b"]})", "A+B"},
      {"label object without values", L(localized), R"({"key":"yes"})", "Yes!"},
      {"int above 2^31", [this] { return LabelledField<GuiFieldLabelInt>(); }, big, "2147483647"},
      {"int beyond a float", [this] { return LabelledField<GuiFieldLabelInt>(); }, "16777217", "16777217"},
      {"int rounds a number", [this] { return LabelledField<GuiFieldLabelInt>(); }, "2.6", "3"},
      {"int formatted", [this] { return LabelledField<GuiFieldLabelInt>([](auto& f) { f._format = "{0:00000}"; }); },
       "42", "00042"},
      {"int bad format", [this] { return LabelledField<GuiFieldLabelInt>([](auto& f) { f._format = "{1}"; }); },
       "42", "42"},
      {"roman 0", [this] { return LabelledField<GuiFieldLabelRoman>(); }, "0", ""},
      {"roman 3999", [this] { return LabelledField<GuiFieldLabelRoman>(); }, "3999", "MMMCMXCIX"},
      {"roman 4000 refused", [this] { return LabelledField<GuiFieldLabelRoman>(); }, "4000", "old"},
      {"roman translated", [this] { return LabelledField<GuiFieldLabelRoman>([](auto& f) { f._localize = true; }); },
       "5", "five"},
      {"roman ignores a number", [this] { return LabelledField<GuiFieldLabelRoman>(); }, "5.5", "old"},
      {"date 0", [this] { return LabelledField<GuiFieldRegistrationDate>(); }, "0", "1/1/1970"},
      {"date a day on", [this] { return LabelledField<GuiFieldRegistrationDate>(); }, "86400000.0", "2/1/1970"},
      {"date far out", [this] { return LabelledField<GuiFieldRegistrationDate>(); }, "1e300", "31/12/9999"},
      {"buy composite", [this] { return LabelledField<GuiLabelBuyForResource>(); }, R"({"isCompositeResource":true})",
       "Buy"},
      {"buy plain", [this] { return LabelledField<GuiLabelBuyForResource>(); }, R"({"isCompositeResource":false})",
       ""},
      {"buy other", [this] { return LabelledField<GuiLabelBuyForResource>(); }, R"({"x":1})", "old"},
      {"restricted", [this] { return LabelledField<GuiFieldRestictedValueLabel>(); },
       R"({"min":0,"max":50,"current":12})", "12/50"},
      {"restricted without format",
       [this] { return LabelledField<GuiFieldRestictedValueLabel>([](auto& f) { f._format.clear(); }); },
       R"({"max":50})", "old"},
      {"value as key", [this] { return LabelledField<GuiFieldValueAsKeyLabel>([](auto& f) { f._prefix = "res."; }); },
       R"("gold")", "Gold"},
      {"value as key ignores numbers", [this] { return LabelledField<GuiFieldValueAsKeyLabel>(); }, "3", "old"},
  };
  // Lives outside the loop and gathers the messages of all rows; the two complaints checked at the
  // end come from the unusable format and from the Roman 4000.
  testing_support::LogCapture log;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Engine::ITovValuePtr value = V(row.json);
    // Rows without any JSON are kept on purpose: they test the missing value, where having no
    // value is the point.
    if (!row.json.empty() && !value) continue;  // the binary form carries no null
    GuiField* field = row.make();
    field->SetValueToField(value);
    EXPECT_EQ(TextOf(field), row.shown);
  }
  EXPECT_TRUE(log.Contains("GuiFieldLabel format '{1}' could not be applied"));
  EXPECT_TRUE(log.Contains("insert value betwheen 1 and 3999"));
}

TEST_P(FieldKindsTest, TranslationKindsFillTheirFormatAndNeverThrow) {
  struct Row {
    const char* name;
    std::function<GuiField*()> make;
    std::string json;
    std::string shown;
  };
  // The key is captured by copy, because the returned factory is called long after this lambda has
  // finished.
  auto T = [this](std::string key) {
    return [this, key] {
      return static_cast<GuiField*>(LabelledField<GuiFieldTranslatableLabel>([key](auto& f) { f.key = key; }));
    };
  };
  // K is deduced from the function's parameter type. That is why rows without a setup still pass
  // an empty std::function of the full type: a bare pair of braces would give nothing to deduce
  // from.
  auto Text = [this]<class K>(std::function<void(K&)> setup) {
    return [this, setup] {
      GameObject* o = Node(nullptr, "texts");
      o->AddComponent<platform::Text>()->text = "old";
      GameObject* hidden = Node(o, "hidden");
      hidden->AddComponent<platform::Text>()->text = "hidden";
      // Switched off before the field is added, since the field picks its labels at creation.
      // Hidden later, this one would already be among them and would be overwritten.
      hidden->SetActive(false);
      K* field = Add<K>(o, "v");
      if (setup) setup(*field);
      return static_cast<GuiField*>(field);
    };
  };
  // The kinds differ in two ways. Values put into a translatable label stay as sent, so "pair"
  // with a and b gives "a+b", while the format-and-values kind translates them to "A+B". A missing
  // value leaves a translatable label untouched but empties the raw and data kinds. A null still
  // fills the format, with an empty text, giving "Hello " and nothing after it.
  const std::vector<Row> rows = {
      {"translatable one value", T("greet"), R"({"values":["Ann"]})", "Hello Ann"},
      {"translatable no values", T("greet"), R"({"other":1})", "Hello "},
      {"translatable array", T("greet"), R"(["Bob","x"])", "Hello Bob"},
      {"translatable number", T("greet"), "2.5", "Hello 2.5"},
      {"translatable long", T("greet"), "1234", "Hello 1,234"},
      {"translatable flag", T("greet"), "false", "Hello False"},
      {"translatable null", T("greet"), "null", "Hello "},
      {"translatable missing", T("greet"), "", "old"},
      {"translatable values untranslated", T("pair"), R"(["a","b"])", "a+b"},
      {"translatable server format left open", T("open"), R"("x")", "Open {1}"},
      {"data with values",
       [this] {
         auto* f = LabelledField<GuiFieldTranslatableData>();
         // This kind writes to the label linked in _text, so the link is made by hand to the same
         // label that TextOf reads.
         f->_text = f->GetComponent<platform::Text>();
         return static_cast<GuiField*>(f);
       },
       R"({"key":"greet","values":["Zed"]})", "Hello Zed"},
      {"data bare",
       [this] {
         auto* f = LabelledField<GuiFieldTranslatableData>();
         f->_text = f->GetComponent<platform::Text>();
         return static_cast<GuiField*>(f);
       },
       R"({"key":"yes"})", "Yes!"},
      {"data missing empties",
       [this] {
         auto* f = LabelledField<GuiFieldTranslatableData>();
         f->_text = f->GetComponent<platform::Text>();
         return static_cast<GuiField*>(f);
       },
       "", ""},
      {"raw first", Text(std::function<void(GuiFieldText_RawValueFromServer&)>{}), R"(["first","second"])", "first"},
      {"raw missing", Text(std::function<void(GuiFieldText_RawValueFromServer&)>{}), "", ""},
      {"part of key",
       Text(std::function<void(GuiFieldText_PartOfKeyFromServer&)>([](auto& f) { f.prefix = "res."; })), R"("gold")",
       "Gold"},
      {"translate value", Text(std::function<void(GuiFieldText_TranslateValue&)>{}), R"("yes")", "Yes!"},
      {"translate empty value", Text(std::function<void(GuiFieldText_TranslateValue&)>{}), R"("")", ""},
      {"translate format", Text(std::function<void(GuiFieldText_TranslateFormat&)>([](auto& f) { f.formatKey = "greet"; })),
       R"("Ann")", "Hello Ann"},
      {"translate format bare",
       Text(std::function<void(GuiFieldText_TranslateFormat&)>([](auto& f) { f.formatKey = "yes"; })), "", "Yes!"},
      {"translate format and values",
       Text(std::function<void(GuiFieldText_TranslateFormatAndValues&)>([](auto& f) { f.format = "pair"; })),
       R"(["a","b"])", "A+B"},
      {"translate format and values without strings",
       Text(std::function<void(GuiFieldText_TranslateFormatAndValues&)>([](auto& f) { f.format = "pair"; })), "", ""},
  };
  testing_support::LogCapture log;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Engine::ITovValuePtr value = V(row.json);
    if (!row.json.empty() && !value) continue;  // the binary form carries no null
    GuiField* field = row.make();
    // An exception ends the test here, because the text comparison would mean nothing after a fill
    // that was cut short.
    ASSERT_NO_THROW(field->SetValueToField(value));
    EXPECT_EQ(TextOf(field), row.shown);
    // The text family writes only to the labels active when it was created.
    if (auto* hidden = field->transform()->childCount() > 0 ? field->transform()->GetChild(0) : nullptr) {
      // Reached just for fields with a child, which are those made by the Text factory;
      // LabelledField builds objects without children.
      EXPECT_EQ(hidden->gameObject()->GetComponent<platform::Text>()->text, "hidden");
    }
  }
}

TEST_P(FieldKindsTest, NumberKindsTakeTheirPartOfTheValue) {
  // 4294967301 seconds. Cut to 32 bits this would be 5 and show "5s"; in full it is 49710 days, 6
  // hours, 28 minutes and 21 seconds.
  const std::string past32 = std::to_string((int64_t{1} << 32) + 5);
  struct Row {
    std::string json;
    bool sign;
    std::string shown;
  };
  // A duration is a whole number of seconds, 64 bits wide (anything else reads as 0).
  for (const Row& row : std::vector<Row>{{"3725", true, "~ 1h 2m 5s"},
                                         {"0", false, " "},
                                         {"2.5", false, " "},
                                         {R"("60")", false, " "},
                                         {past32, false, " 49710d 6h 28m 21s"},
                                         {"", false, " "}}) {
    SCOPED_TRACE(row.json);
    // The row is captured by reference, which is fine because the setup runs inside this call and
    // is not kept.
    auto* time = LabelledField<GuiFieldTime>([&](GuiFieldTime& f) { f.showApproximationSign = row.sign; });
    time->SetValueToField(V(row.json));
    // Compared without compacting, so the blank before the first unit counts. 3725 is 3600 + 120 +
    // 5, hence "1h 2m 5s", with "~" in front when the sign is asked for.
    EXPECT_EQ(time->GetComponent<platform::Text>()->text, row.shown);
  }

  GameObject* o = Node(nullptr, "long");
  auto* longText = o->AddComponent<platform::Text>();
  auto* setter = Node(o, "b")->AddComponent<UI_Text>();
  // The setter passes its text on to the labels in this list, so the second target is read from
  // there. One value must reach both targets with the same digit grouping.
  setter->_components.push_back(setter->gameObject()->AddComponent<platform::Text>());
  auto* longField = Add<GuiFieldLong>(o, "v");
  longField->_text = longText;
  longField->_textB = setter;
  longField->SetValueToField(V("1234567"));
  EXPECT_EQ(longText->text, "1,234,567");
  EXPECT_EQ(setter->_components[0]->text, "1,234,567");
  // A missing value is written as 0 here, where most label kinds in the earlier table would have
  // kept the old text.
  longField->SetValueToField(nullptr);
  EXPECT_EQ(longText->text, "0");

  GameObject* bar = Node(nullptr, "bar");
  auto* progress = bar->AddComponent<UI_Progress>();
  auto* percent = Add<GuiFieldFloatProgressPercentage>(bar, "v");
  // The same field takes all three values in turn. 7.5 is held to the full bar, and the missing
  // value that follows must bring it from 1 back to 0, which a field that ignored it would not do.
  for (auto [json, expected] : std::vector<std::pair<const char*, float>>{{"0.25", 0.25f}, {"7.5", 1.0f}, {"", 0.0f}}) {
    percent->SetValueToField(V(json));
    EXPECT_FLOAT_EQ(progress->percentage(), expected) << json;
  }
  EXPECT_FLOAT_EQ(percent->value(), 0.0f);
}

TEST_P(FieldKindsTest, ValidationReportsThroughTheEntityLogOnlyWhenSwitchedOn) {
  struct Row {
    const char* name;
    std::function<GuiField*()> make;
    std::string json;
    int problems;
    std::string message;  // empty: nothing logged
  };
  // The pointer parameter exists to carry the type T and is not read, so the rows can pass typed
  // null pointers.
  auto K = [this]<class T>(T*) { return [this] { return static_cast<GuiField*>(LabelledField<T>()); }; };
  // Problem count and message are independent. A Roman label given 1.5 counts one problem and logs
  // nothing, while a countdown without a value logs a message and counts none.
  const std::vector<Row> rows = {
      {"label never", K((GuiFieldLabel*)nullptr), "", 0, ""},
      {"int label missing", K((GuiFieldLabelInt*)nullptr), "", 1, "no JSON key"},
      {"int label array", K((GuiFieldLabelInt*)nullptr), "[1]", 1, "JSON targetValue type is Array"},
      {"int label object", K((GuiFieldLabelInt*)nullptr), R"({"a":1})", 1, "JSON targetValue type is Object"},
      {"int label number", K((GuiFieldLabelInt*)nullptr), "1.5", 0, ""},
      {"roman number", K((GuiFieldLabelRoman*)nullptr), "1.5", 1, ""},
      {"roman long", K((GuiFieldLabelRoman*)nullptr), "15", 0, ""},
      {"restricted text", K((GuiFieldRestictedValueLabel*)nullptr), R"("x")", 1,
       "Value must be restricted object for GuiFieldRestrictedValueLabel"},
      {"data missing", K((GuiFieldTranslatableData*)nullptr), "", 1, ""},
      {"long text", K((GuiFieldLong*)nullptr), R"("x")", 1, "JSON targetValue type is String"},
      {"long missing", K((GuiFieldLong*)nullptr), "", 1, "no JSON key"},
      {"time number", K((GuiFieldTime*)nullptr), "1.5", 1, "Expected int value"},
      {"time long", K((GuiFieldTime*)nullptr), "15", 0, ""},
      {"percentage text", K((GuiFieldFloatProgressPercentage*)nullptr), R"("x")", 1, "Value must be number"},
      {"percentage missing", K((GuiFieldFloatProgressPercentage*)nullptr), "", 0, ""},
      {"time old object", K((GuiFieldTimeOld*)nullptr), R"({"a":1})", 1, "JSON targetValue type is Object"},
      {"countdown missing", K((GuiFieldCountDownLabel*)nullptr), "", 0, "no value for field with key v"},
  };
  // Both passes expect the same counts, so switching the log off must silence the messages without
  // changing what Validate returns.
  for (bool on : {true, false}) {
    GuiEntity::SetLogSwitchesForTesting({false, false, on});
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (on ? " on" : " off"));
      GuiField* field = row.make();
      // Started after the field is made, so that anything logged while building it can't spoil the
      // check for an empty log.
      testing_support::LogCapture log;
      EXPECT_EQ(field->Validate(V(row.json), "  "), row.problems);
      if (on && !row.message.empty()) {
        EXPECT_TRUE(log.Contains(row.message)) << testing::PrintToString(log.Texts());
      } else {
        EXPECT_EQ(log.Count(), 0u) << testing::PrintToString(log.Texts());
      }
    }
  }
  // The float base names what it received.
  GuiEntity::SetLogSwitchesForTesting({false, false, true});
  testing_support::LogCapture log;
  // The probe is validated without being filled, so its empty float setter plays no part. The
  // message quotes the received text in JSON form, with its quotation marks.
  EXPECT_EQ(Add<FloatProbe>(Node(nullptr, "f"), "v")->Validate(V(R"("x")"), ""), 1);
  EXPECT_TRUE(log.Contains("Expected numeric value, but received \"x\""));
}

TEST_P(FieldKindsTest, AbsoluteTimeShowsTheLocalClockAtEachFixedStep) {
  platform::Time::SetFakeWallClock(int64_t{10} * 3600 * 1000, 90);  // 10:00 UTC, 11:30 local
  auto* field = LabelledField<GuiFieldAbsoluteTime>();
  // 1500 seconds are 25 minutes, so 11:30 local time becomes 11:55.
  field->SetValueToField(V("1500"));
  EXPECT_EQ(field->GetComponent<platform::Text>()->text, "old");  // until the next fixed step
  pump.StepWith(0.02);
  EXPECT_EQ(field->GetComponent<platform::Text>()->text, "11:55");
  // One more minute on the clock moves the shown time to 11:56. The field adds its seconds to the
  // current time at each fixed step and does not count them down, which is why totalSecondsFromNow
  // is still 1500 afterwards.
  for (int i = 0; i < 60; ++i) pump.StepWith(1.0);
  EXPECT_EQ(field->GetComponent<platform::Text>()->text, "11:56");
  EXPECT_EQ(field->totalSecondsFromNow, 1500);
}

TEST_P(FieldKindsTest, TimeOldCountsDownWithTogglesAndBar) {
  GameObject* o = Node(nullptr, "old");
  auto* text = o->AddComponent<platform::Text>();
  GameObject* whileLeft = Node(o, "whileLeft");
  GameObject* whenOver = Node(o, "whenOver");
  auto* bar = Node(o, "bar")->AddComponent<UI_Progress>();
  auto* field = Add<GuiFieldTimeOld>(o, "v");
  field->_text = text;
  field->_progress = bar;
  field->_updateTime = true;
  // Each pair names the state in which its object is shown: true while time is left, false once it
  // is over. The two must therefore swap whenever the countdown starts or ends.
  field->_toggle = {{true, whileLeft}, {false, whenOver}};

  // Zero counts as already over: the text is empty, the "over" object is shown and the bar is
  // full.
  field->SetValueToField(V("0"));
  EXPECT_EQ(text->text, "");
  EXPECT_FALSE(whileLeft->activeSelf());
  EXPECT_TRUE(whenOver->activeSelf());
  EXPECT_FLOAT_EQ(bar->percentage(), 1.0f);

  field->SetValueToField(V("2"));
  EXPECT_EQ(text->text, "2s");
  EXPECT_TRUE(whileLeft->activeSelf());
  EXPECT_FALSE(whenOver->activeSelf());
  pump.StepWith(1.0);
  EXPECT_EQ(text->text, "1s");
  // The bar shows the elapsed share, 1 s of 2 s, and so fills up while the text counts down.
  EXPECT_NEAR(bar->percentage(), 0.5f, 1e-4);
  pump.StepWith(1.0);
  // The extra tenth of a second carries the clock clearly past the end, so rounding at exactly 2 s
  // can't decide the outcome.
  pump.StepWith(0.1);
  EXPECT_EQ(text->text, "");
  EXPECT_FALSE(whileLeft->activeSelf());
  EXPECT_TRUE(whenOver->activeSelf());
}

TEST_P(FieldKindsTest, CountDownTicksOncePerSecondOneScheduleAtATime) {
  auto* field = LabelledField<GuiFieldCountDownLabel>();
  auto* text = field->GetComponent<platform::Text>();
  field->SetValueToField(V("3"));
  std::vector<std::string> shown{text->text};
  // Five steps for a value of 3: the last two run past the end and show that the text stays empty
  // and that no negative time appears.
  for (int i = 0; i < 5; ++i) {
    pump.StepWith(1.0);
    shown.push_back(text->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3s", "2s", "1s", "", "", ""}));
  EXPECT_FALSE(field->IsTicking());

  // With a key the remaining time goes into the translated format "Wait {0}". At zero the time is
  // an empty text, which leaves "Wait " with its blank, and no schedule is started.
  field->key = "wait";
  field->SetValueToField(V("0"));
  EXPECT_EQ(text->text, "Wait ");
  EXPECT_FALSE(field->IsTicking());

  // A second value restarts from itself, from its own arrival.
  field->SetValueToField(V("10"));
  pump.StepWith(0.5);
  field->SetValueToField(V("2"));
  // This is 1.25 s after the first value and 0.75 s after the second. A tick left over from the
  // first would have come at 1 s and shown "Wait 1s" too early; the new schedule ticks 0.25 s
  // later.
  pump.StepWith(0.75);
  EXPECT_EQ(text->text, "Wait 2s");
  pump.StepWith(0.25);
  EXPECT_EQ(text->text, "Wait 1s");
  // The first value's schedule has been replaced, not left running beside the new one.
  EXPECT_EQ(platform::TimedCalls::Count(), 1);

  platform::Object::Destroy(field->gameObject());
  // A step of zero length lets the destruction take effect without moving the clock, so the
  // schedule is seen to go because of its owner and not because it ran out.
  pump.StepWith(0.0);
  EXPECT_EQ(platform::TimedCalls::Count(), 0);
  pump.StepWith(5.0);  // nothing left to tick
}

// Runs the whole suite for each wire form, with FormName supplying the name shown for each run.
INSTANTIATE_TEST_SUITE_P(Forms, FieldKindsTest, ::testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);
