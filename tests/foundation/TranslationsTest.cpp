// Translations: lookups by key, missing keys reported once per language, language changes, the table
// delivered by TaskTranslations, and the texts a decorator makes of a server value.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/binary/AutoJsonDecoder.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/CurrencyText.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/translations/TaskTranslations.h"
#include "foundation/translations/TextDecorator.h"
#include "foundation/translations/TextPack.h"
#include "server/requests/RequestSender.h"

namespace {

Engine::ITovObjectPtr Form(std::string_view json) {
  return std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json));
}

// What the sender was given, as "url body" lines.
std::vector<std::string> sentLines;
std::vector<std::string> Sent() { return sentLines; }

// Parses the literal and writes it out again, so an expectation has the spacing and layout of the
// JSON writer instead of those of the literal in the test.
std::string Body(std::string_view json) {
  return Engine::JsonObject::Parse(json)->ToString();
}

class TranslationsTest : public testing::Test {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    // The list lives at namespace scope and outlasts the fixture, so lines recorded by an earlier
    // test would otherwise be counted here.
    sentLines.clear();
    // The completion parameter is unnamed and never called, so every request stays unanswered.
    // Tests that change the language therefore see the state before a server reply.
    RequestSender::SetTransportForTesting([](std::shared_ptr<AbstractRequest> request, RequestSender::Completion) {
      sentLines.push_back(request->url() + " " + request->Serialize());
    });
  }
  void TearDown() override {
    // The transport is set through a static call and would go on recording after this fixture is
    // gone.
    RequestSender::SetTransportForTesting(nullptr);
    The::ResetForTesting();
  }

  // Asks The on each call, so no reference to a pack is held across ResetForTesting.
  TextPack& pack() { return The::localization(); }
  // Delivers a table by running the task's Update by hand. The ASSERT macros leave only this
  // helper, not the calling test, so after a failed load the test goes on with the old table.
  void Load(std::string_view json) {
    auto task = TaskTranslations::DeserializeJson(Form(json));
    ASSERT_TRUE(task);
    ASSERT_EQ(task->Update(), TaskResult::Done);
  }
};

// The key is its own fallback, and a report needs a loaded table. Without that second rule each
// lookup made during start-up would send a request.
TEST_F(TranslationsTest, BeforeAnyTableEveryKeyAnswersItselfAndNothingIsReported) {
  EXPECT_EQ(pack().Get("building.descr.farm"), "building.descr.farm");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TranslationsTest, AMissingKeyIsReportedOncePerLanguage) {
  Load(R"({"language":"en","translations":{"a":"Alpha","n":7}})");
  EXPECT_EQ(pack().Get("a"), "Alpha");
  // The first lookup of b sends the report and the second finds b among the reported keys, so it
  // sends nothing.
  EXPECT_EQ(pack().Get("b"), "b");
  EXPECT_EQ(pack().Get("b"), "b");
  EXPECT_EQ(pack().Get("n"), "n");  // present but not a text: the key, without a report
  // A new table keeps the reported keys.
  Load(R"({"language":"en","translations":{"a":"Alpha"}})");
  EXPECT_EQ(pack().Get("b"), "b");
  // Three lookups of b and one of n have missed by now, yet one line was sent: b is reported once
  // and n not at all.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"rest/dev/unknownTranslation " + Body(R"({"key":"b","lang":"en"})")}));

  // Sends selectLanguage and also forgets the reported keys, which is why b is reported again
  // below.
  pack().ChangeLanguage("de");
  EXPECT_EQ(pack().Get("a"), "Alpha");  // the table stays until the server's answer
  EXPECT_EQ(pack().Get("b"), "b");
  // The second report of b still names en. No answer to selectLanguage has come, so the language
  // the pack reports with has not moved to de.
  EXPECT_EQ(Sent(),
            (std::vector<std::string>{"rest/dev/unknownTranslation " + Body(R"({"key":"b","lang":"en"})"),
                                      "rest/commander/selectLanguage " + Body(R"({"language":"de"})"),
                                      "rest/dev/unknownTranslation " + Body(R"({"key":"b","lang":"en"})")}));
  // Emptying the set by hand has the same effect on reports as a language change: the next miss of
  // b adds a fourth line to the three above.
  pack().cleanKnownUnknownKeysSet();
  pack().Get("b");
  EXPECT_EQ(Sent().size(), 4u);
}

TEST_F(TranslationsTest, KeyBuildersLookUpTheirKeys) {
  Load(R"({"translations":{"farm":"Farm","building.descr.FARM":"Grows food","job.upgrade":"Upgrade"}})");
  // The title key is the bare name in lower case, FARM giving farm. The description key keeps the
  // case and puts a prefix before it, giving building.descr.FARM.
  EXPECT_EQ(pack().GetBuildingTitle("FARM"), "Farm");
  EXPECT_EQ(pack().GetBuildingDescription("FARM"), "Grows food");
  EXPECT_EQ(pack().GetJobTitle("upgrade"), "Upgrade");
  // GetPlain hands its text back without a lookup that could miss: a table is loaded and lacks
  // this key, yet nothing is reported.
  EXPECT_EQ(pack().GetPlain("as is"), "as is");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TranslationsTest, RunningTheTaskLoadsItsVeryTablesAndAnnouncesTheLanguageOnce) {
  std::vector<std::optional<std::string>> announced;
  // The handler captures a local by reference, so it has to be unsubscribed before the test
  // returns. The first argument is the owner, null here, and UnSubscribe is given the same null
  // with the returned handle.
  auto subscription = TextPack::OnLanguageChange().Subscribe(
      nullptr, [&](const std::optional<std::string>& language) { announced.push_back(language); });
  auto task = TaskTranslations::DeserializeJson(Form(
      R"({"_t":"TaskTranslations","language":"fr","translations":{"a":"1","a":"2"},
          "supportedLanguages":["en","fr"]})"));
  ASSERT_TRUE(task);
  // The announcement is made before Update returns, because the handler is removed right after it
  // and still has to have seen fr.
  EXPECT_EQ(task->Update(), TaskResult::Done);
  TextPack::OnLanguageChange().UnSubscribe(nullptr, subscription);

  EXPECT_EQ(announced, (std::vector<std::optional<std::string>>{"fr"}));
  EXPECT_EQ(pack().GetCurrentLanguage(), "fr");
  // Compares the list objects, not their contents: the pack keeps the task's own list and makes no
  // copy.
  EXPECT_EQ(pack().GetSupportedLanguages(), task->supportedLanguages);  // the list itself
  EXPECT_EQ(pack().Get("a"), "2");  // a later member replaces an earlier one
}

TEST_F(TranslationsTest, TaskReadWriteAndIdentityEquality) {
  const std::string text =
      R"({"_t":"TaskTranslations","language":"en","translations":{"k":"v","x":1},"supportedLanguages":["en",2]})";
  auto a = TaskTranslations::DeserializeJson(Form(text));
  auto b = TaskTranslations::DeserializeJson(Form(text));
  ASSERT_TRUE(a && b);
  // The two collections treat a member that is not a text differently. The map drops x altogether,
  // while the list keeps the place of the 2 and writes null there, so later positions do not
  // shift.
  EXPECT_EQ(
      a->Serialize(),
      Body(
          R"({"_t":"TaskTranslations","language":"en","translations":{"k":"v"},"supportedLanguages":["en",null]})"));
  // Equality compares the map and the list by identity, so two reads of the same text are unequal
  // although they serialise alike.
  EXPECT_FALSE(*a == *b);  // different map and list objects
  EXPECT_TRUE(*a == *a);

  auto bare1 = TaskTranslations::DeserializeJson(Form(R"({"language":"en"})"));
  auto bare2 = TaskTranslations::DeserializeJson(Form(R"({"language":"en"})"));
  // With neither collection in the JSON there are no separate objects to tell the tasks apart, so
  // the equal language decides. Equal tasks must then also have equal hash codes.
  EXPECT_TRUE(*bare1 == *bare2);
  EXPECT_EQ(bare1->GetHashCode(), bare2->GetHashCode());
  EXPECT_EQ(bare1->supportedLanguages, nullptr);
  EXPECT_EQ(TaskTranslations::DeserializeJson(nullptr), nullptr);

  // Without "supportedLanguages" the settings panel gets no list.
  bare1->Update();
  EXPECT_EQ(pack().GetSupportedLanguages(), nullptr);
}

TEST_F(TranslationsTest, TheTaskDecoderBuildsTaskTranslations) {
  // Task::DeserializeJson chooses the subclass from the _t member and needs the decoders
  // registered first. The tests above call TaskTranslations directly and can do without.
  Engine::RegisterAllDecoders();
  auto decoded = Task::DeserializeJson(Form(R"({"_t":"TaskTranslations","language":"en"})"));
  ASSERT_TRUE(std::dynamic_pointer_cast<TaskTranslations>(decoded));
}

// The expected texts are optional to match the return type of ValueToStrings, which tells no list
// at all from a list holding one empty text.
struct ValueCase {
  const char* json;  // the value under "v"
  std::optional<std::vector<std::string>> texts;
};

class DecoratorTexts : public testing::TestWithParam<ValueCase> {};

TEST_P(DecoratorTexts, ValueToStringsByKind) {
  // The case is pasted in unquoted, so it has to be a complete JSON value; a text case brings its
  // own quotation marks.
  auto holder = Form(std::string(R"({"v":)") + GetParam().json + "}");
  EXPECT_EQ(TextDecorator::ValueToStrings(holder->Get("v")), GetParam().texts);
}

// 18446744073709551615 is the largest unsigned 64-bit number and would not survive a signed
// conversion. An object is read through its "values" list, where the 3 becomes an empty text so
// that b stays third. An object without that list, and JSON null, each give one empty text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecoratorTexts,
    testing::Values(ValueCase{R"("text")", std::vector<std::string>{"text"}},
                    ValueCase{"2.5", std::vector<std::string>{"2.5"}},
                    ValueCase{"1234567", std::vector<std::string>{"1,234,567"}},
                    ValueCase{"-9876", std::vector<std::string>{"-9,876"}},
                    ValueCase{"18446744073709551615", std::vector<std::string>{"18,446,744,073,709,551,615"}},
                    ValueCase{R"({"values":["a",3,"b"]})", std::vector<std::string>{"a", "", "b"}},
                    ValueCase{R"({"other":1})", std::vector<std::string>{""}},
                    ValueCase{R"(["x","y"])", std::vector<std::string>{"x", "y"}},
                    ValueCase{"true", std::vector<std::string>{"True"}},
                    ValueCase{"null", std::vector<std::string>{""}}));

TEST(TextDecoratorTest, AbsentValueGivesNothingAndTheFirstTextIsTheHead) {
  // A null pointer means the value is absent and gives no list, unlike the JSON null among the
  // cases above, which gives one empty text.
  EXPECT_EQ(TextDecorator::ValueToStrings(nullptr), std::nullopt);
  EXPECT_EQ(TextDecorator::GetFirstText(std::vector<std::string>{"a", "b"}), "a");
  EXPECT_EQ(TextDecorator::GetFirstText(std::vector<std::string>{}), std::nullopt);
  EXPECT_EQ(TextDecorator::GetFirstText(std::nullopt), std::nullopt);
}

TEST(CurrencyTextTest, GroupsThousandsAndShowsOneDecimalOnlyWhenThereIsOne) {
  // Rounding to one decimal comes first: 999.96 becomes 1000.0, whose zero decimal is dropped, and
  // only then are the thousands grouped.
  EXPECT_EQ(Engine::GetCurrencyString(999.96), "1,000");
  EXPECT_EQ(Engine::GetCurrencyString(12.34), "12.3");
  // 0.04 rounds to 0.0, so the decimal is dropped here too and no "0.0" appears.
  EXPECT_EQ(Engine::GetCurrencyString(0.04), "0");
  EXPECT_EQ(Engine::GetCurrencyString(std::int32_t{0}), "0");
  // The groups are counted over the digits alone, so the minus sign never gets a comma behind it.
  EXPECT_EQ(Engine::GetCurrencyString(std::int64_t{-1234567}), "-1,234,567");
}

}  // namespace
