// The chat's four line kinds: what they read and write over every wire form, how running one files it into
// its channel, and the texts a player reads, with other players' markup and placeholders shown as typed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/ChatModel.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/Text.h"
#include "social/ChatMessages.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

namespace {

using wire_test::Printed;

// Pasted into larger JSON texts as author, target, commander and army owner, so one player serves
// in each role.
constexpr const char* kAnn = R"({"_t":"PlayerModel","name":"Ann","modelId":{"_t":"PlayerModelId","id":12}})";
const std::string kGreen = "<color=#208020FF>";

// Spells out the expected markup by hand instead of asking ChatTexts for it. The name must already
// be in its escaped form.
std::string Coloured(const std::string& name) { return kGreen + name + "</color>"; }

// Each test runs once per wire form: the JSON texts are turned into that form before decoding, so
// the expected results must hold for every form.
class ChatMessages : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    // Adds and changes go into one list, so that a test checks their order relative to each other
    // as well as their content.
    added_ = EventManager::OnChatMessageAdd().Subscribe(
        nullptr, [this](const std::shared_ptr<ChatModel>& chat, const std::shared_ptr<IChatMessage>& m) {
          events.push_back("add " + std::to_string(chat->GetChatId()) + " " + Describe(m));
        });
    changed_ = EventManager::OnChatMessageChange().Subscribe(
        nullptr, [this](const std::shared_ptr<ChatModel>& chat, const std::shared_ptr<IChatMessage>& m) {
          events.push_back("change " + std::to_string(chat->GetChatId()) + " " + Describe(m));
        });
  }
  void TearDown() override {
    // The handlers capture this, so they must be gone before the fixture is destroyed; a later
    // event would otherwise write into a dead list.
    EventManager::OnChatMessageAdd().UnSubscribe(nullptr, added_);
    EventManager::OnChatMessageChange().UnSubscribe(nullptr, changed_);
    The::ResetForTesting();
  }

  // Casts to a Task reference to reach ToString. A message that is no Task throws std::bad_cast,
  // which fails the test instead of giving an empty text.
  static std::string Describe(const std::shared_ptr<IChatMessage>& message) {
    return dynamic_cast<const Task&>(*message).ToString();
  }
  std::shared_ptr<Task> Decode(const std::string& json) const { return Task::DeserializeJson(GetParam().fromJson(json)); }
  template <class T>
  std::shared_ptr<T> As(const std::string& json) const {
    // Null when the JSON decodes to another kind, so a wrong "_t" shows up as a null pointer.
    return std::dynamic_pointer_cast<T>(Decode(json));
  }
  std::shared_ptr<ChatModel> Channel(std::int64_t chatId) const {
    auto chat = ChatModel::DeserializeJson(GetParam().fromJson(
        R"({"settingsId":"GLOBAL","modelId":{"_t":"ChatModelId","chatId":)" + std::to_string(chatId) + "}}"));
    // Registering is what lets a line task find the channel by its chatId when it runs.
    chat->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    return chat;
  }
  std::vector<std::string> Stored(const ChatModel& chat) const {
    std::vector<std::string> texts;
    chat.ForEachMessage([&](const std::shared_ptr<IChatMessage>& m) { texts.push_back(Describe(m)); });
    return texts;
  }

  std::vector<std::string> events;
  testing_support::LogCapture log;

 private:
  Subscription added_{};
  Subscription changed_{};
};

// Takes one full example of each kind through decoding, describing, writing and comparing, then
// covers the bare, base class and rejected inputs.
TEST_P(ChatMessages, EachKindReadsItsKeysAndWritesThemBackInItsOwnOrder) {
  struct Case {
    std::string json;  // in write order
    ChatMessageKind kind;
    std::string text;
  };
  // Used for both attacker and defender. It holds an owner and a troop map with one entry, so the
  // round trip reaches two levels of nested records.
  const std::string army =
      R"({"icon":"knights","name":"First Guard","owner":)" + std::string(kAnn) +
      R"(,"troops":{"knight":{"key":"knight","avatar":2,"size":30,"damage":12.5,"lost":4}},)"
      R"("aggression":"DEFENSIVE","attackRange":"NEAR","formation":"LINE","orderType":"MOVE"})";
  // The key order differs by kind: a text line has its type before its date, a battle report has
  // its date first and its type after the commander. Later checks pick cases by index, so the
  // order of this table matters.
  const Case cases[] = {
      {R"({"_t":"TaskChatMessage","type":"SAY","date":47109000,"msg":"hello","author":)" + std::string(kAnn) +
           R"(,"target":)" + kAnn + R"(,"id":5,"chatId":7,"edit":true})",
       ChatMessageKind::Text, "ChatMessageModel[5, SAY, hello]"},
      {R"({"_t":"TaskChatBattleReport","date":1,"commander":)" + std::string(kAnn) +
           R"(,"type":"LEAVE","text":"fled","id":6,"chatId":7})",
       ChatMessageKind::BattleReport, "TaskChatBattleReport[6, LEAVE]"},
      {R"({"_t":"TaskChatCombatReport","date":2,"count":3,"region":"north","attacker":)" + army +
           R"(,"defender":)" + army + R"(,"id":8,"chatId":7})",
       ChatMessageKind::CombatReport, "TaskChatCombatReport[8]"},
      {R"({"_t":"TaskChatDemolishBuildingReport","commander":)" + std::string(kAnn) +
           R"(,"buildingType":"barracks","date":3,"id":9,"chatId":7,"edit":true})",
       ChatMessageKind::BuildingDemolish, "TaskDemolishBuildingReport[9, barracks]"},
  };
  for (const Case& c : cases) {
    // The call goes through the shared base, which has to choose the concrete kind from "_t";
    // GetKind then shows which one it chose.
    auto message = TaskChatMessageAbstract::DeserializeJson(GetParam().fromJson(c.json));
    ASSERT_TRUE(message) << c.json;
    EXPECT_EQ(message->GetKind(), c.kind);
    EXPECT_EQ(message->ToString(), c.text);
    // Compares text, so a key that is lost, added or moved fails the test.
    EXPECT_EQ(message->Serialize(), Printed(c.json));
    // An army record compares its troop map by identity, so two reads of a combat report differ.
    if (c.kind != ChatMessageKind::CombatReport) {
      // The right side is a second, separate decode, so equality has to come from the fields and
      // not from the object's identity.
      EXPECT_TRUE(message->Equals(*Decode(c.json))) << c.json;
    }
  }
  // Index 2 is the combat report. Its owner id 12 and damage 12.5 are read through the nested
  // records, which the description "TaskChatCombatReport[8]" does not cover.
  auto report = As<TaskChatCombatReport>(cases[2].json);
  ASSERT_TRUE(report && report->attacker && report->attacker->owner);
  EXPECT_EQ(report->attacker->owner->GetCommanderId(), 12);
  EXPECT_FLOAT_EQ((*report->defender->troops->begin()).second->damage, 12.5f);

  // Every kind written with nothing set gives only its "_t"; the base writes its own name.
  const std::pair<std::shared_ptr<Task>, const char*> bare[] = {
      {std::make_shared<TaskChatMessage>(), R"({"_t":"TaskChatMessage"})"},
      {std::make_shared<TaskChatBattleReport>(), R"({"_t":"TaskChatBattleReport"})"},
      {std::make_shared<TaskChatCombatReport>(), R"({"_t":"TaskChatCombatReport"})"},
      {std::make_shared<TaskChatDemolishBuildingReport>(), R"({"_t":"TaskChatDemolishBuildingReport"})"},
  };
  // An unset field leaves no key behind, and the bare JSON must still decode to an object.
  for (const auto& [task, json] : bare) {
    EXPECT_EQ(task->Serialize(), Printed(json));
    ASSERT_TRUE(Decode(json)) << json;
  }
  // Has a type but no msg, so the description ends after the type instead of showing an empty
  // third part.
  TaskChatMessage plain;
  plain.id = 3;
  plain.type = "SAY";
  EXPECT_EQ(plain.ToString(), "ChatMessageModel[3, SAY]");
  // The qualified call bypasses the override, so only the base's part is written: the id appears,
  // while the type, which belongs to the derived class, does not.
  EXPECT_EQ(plain.TaskChatMessageAbstract::SerializeJson()->ToString(),
            Printed(R"({"_t":"TaskChatMessageAbstract","id":3})"));
  // Another task kind, a null object and a kind with a different field are no chat message / not equal.
  EXPECT_EQ(TaskChatMessageAbstract::DeserializeJson(GetParam().fromJson(R"({"_t":"TaskOk"})")), nullptr);
  EXPECT_EQ(TaskChatMessageAbstract::DeserializeJson(nullptr), nullptr);
  EXPECT_FALSE(Decode(cases[0].json)->Equals(plain));
  // Two valid lines of different kinds, a battle report and a demolition report, must not compare
  // equal.
  EXPECT_FALSE(Decode(cases[1].json)->Equals(*Decode(cases[3].json)));
}

// Each line here lacks a record its text would draw on. Decoding must still succeed, and the text
// must come out with gaps instead of failing on a null record.
TEST_P(ChatMessages, MissingNestedRecordsStayNullAndGiveEmptyTexts) {
  testing_support::Translate("en", R"({"chat.msg.SAY":"[AUTHOR]>[TARGET]: [TEXT]",
      "chat.report.LEAVE":"[COMMANDER] left","chat.report.BUILDING_DEMOLISH":"[COMMANDER] razed it"})");
  // The author is a string where a record is expected. It reads as null, and the rest of the line
  // survives.
  auto text = As<TaskChatMessage>(R"({"_t":"TaskChatMessage","type":"SAY","msg":"hi","author":"x"})");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->author, nullptr);
  // Both player placeholders become empty, so "[AUTHOR]>[TARGET]: [TEXT]" shrinks to ">: hi".
  EXPECT_EQ(ChatTexts::TextMessage(*text), ">: hi");
  auto leave = As<TaskChatBattleReport>(R"({"_t":"TaskChatBattleReport","type":"LEAVE"})");
  // A missing date counts as 0, which is midnight and reads 12:00:00. The two spaces are the one
  // after the bracket and the one before "left", with the empty name between them.
  EXPECT_EQ(ChatTexts::BattleReport(*leave), "[12:00:00]  left");
  // Here the commander is an empty record instead of a missing one; without a name it gives the
  // same gap.
  auto razed = As<TaskChatDemolishBuildingReport>(R"({"_t":"TaskChatDemolishBuildingReport","commander":{}})");
  EXPECT_EQ(ChatTexts::DemolishReport(*razed), "[12:00:00]  razed it");
  auto combat = As<TaskChatCombatReport>(R"({"_t":"TaskChatCombatReport","attacker":{"troops":{"a":{}}}})");
  ASSERT_TRUE(combat && combat->attacker);
  EXPECT_EQ(combat->defender, nullptr);
  // An empty troop record is kept under its key, with its damage at zero.
  EXPECT_EQ(combat->attacker->troops->begin()->second->damage, 0.0f);
}

// Runs a series of lines against two channels and checks three things: the events raised, their
// order, and what each channel holds at the end.
TEST_P(ChatMessages, RunningALineFilesItIntoItsChannel) {
  auto world = Channel(7);
  auto other = Channel(8);
  // The lambda returns nothing because ASSERT_TRUE needs a void function; a failed decode leaves
  // the lambda, not the test.
  auto run = [this](const std::string& json) {
    auto task = Decode(json);
    ASSERT_TRUE(task) << json;
    EXPECT_EQ(task->Update(), TaskResult::Done);
  };
  run(R"({"_t":"TaskChatMessage","type":"SAY","msg":"one","id":1,"chatId":7})");
  // An edit of an id not stored yet is a new line; of a stored one, a replacement in place.
  run(R"({"_t":"TaskChatMessage","type":"SAY","msg":"two","id":2,"chatId":7,"edit":true})");
  // Id 1 is already stored, so this raises a change event and not an add.
  run(R"({"_t":"TaskChatMessage","type":"SAY","msg":"one again","id":1,"chatId":7,"edit":true})");
  // The same id twice without edit: both stay.
  run(R"({"_t":"TaskChatMessage","type":"SAY","msg":"two twice","id":2,"chatId":7})");
  run(R"({"_t":"TaskChatBattleReport","type":"LEAVE","id":3,"chatId":8})");
  // No such chat: dropped, still done.
  run(R"({"_t":"TaskChatMessage","type":"SAY","msg":"lost","id":4,"chatId":99})");

  // Six lines ran but only five events are expected: the line for chat 99 raises none.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "add 7 ChatMessageModel[1, SAY, one]",
                        "add 7 ChatMessageModel[2, SAY, two]",
                        "change 7 ChatMessageModel[1, SAY, one again]",
                        "add 7 ChatMessageModel[2, SAY, two twice]",
                        "add 8 TaskChatBattleReport[3, LEAVE]",
                    }));
  // The edited line keeps the first place although it ran third, and the second line with id 2
  // sits behind the first one.
  EXPECT_EQ(Stored(*world), (std::vector<std::string>{"ChatMessageModel[1, SAY, one again]",
                                                     "ChatMessageModel[2, SAY, two]",
                                                     "ChatMessageModel[2, SAY, two twice]"}));
  EXPECT_EQ(Stored(*other), (std::vector<std::string>{"TaskChatBattleReport[3, LEAVE]"}));
  // The channel keeps the task object itself.
  auto kept = Decode(R"({"_t":"TaskChatMessage","id":5,"chatId":8})");
  kept->Update();
  // A raw pointer is enough, since the channel still holds the line when the comparison is made.
  const IChatMessage* last = nullptr;
  other->ForEachMessage([&](const std::shared_ptr<IChatMessage>& m) { last = m.get(); });
  // The task is cast to IChatMessage first, so that both pointers refer to the same base part of
  // the object.
  EXPECT_EQ(last, dynamic_cast<const IChatMessage*>(kept.get()));
}

// Checks finished lines, from the choice of translation through the filling of placeholders to the
// escaping of player text. Escaping shows as a zero width space after "<", which stops the text
// from being read as a tag.
TEST_P(ChatMessages, TheLinesAPlayerReads) {
  testing_support::Translate("en", R"({"chat.msg.SAY":"[AUTHOR] to [TARGET]: [TEXT]",
      "chat.msg.WHISPER":"[AUTHOR] whispers [TEXT] at [DATE]", "chat.msg.EMPTY":"",
      "chat.msg.DEFAULT":"* [TEXT]", "chat.msg.":"bare [TEXT]",
      "chat.msg.SERVER":"<color=#FF0000FF>[TEXT]</color>",
      "chat.report.LEAVE":"[COMMANDER] left: [TEXT]", "chat.report.BUILDING_DEMOLISH":"[COMMANDER] razed a building"})");
  const std::string ann = kAnn;
  // The name carries both a size tag and a placeholder. A name filled in first and then searched
  // again would have its own "[AUTHOR]" replaced too.
  const std::string eve = R"({"name":"<size=80>Eve[AUTHOR]","modelId":{"_t":"PlayerModelId","id":13}})";
  const std::string esc = std::string(platform::RichText::kZeroWidthSpace);
  struct Case {
    std::string json;
    std::string line;
  };
  const Case cases[] = {
      {R"({"_t":"TaskChatMessage","type":"SAY","msg":"hi","author":)" + ann + R"(,"target":)" + ann + "}",
       Coloured("Ann") + " to " + Coloured("Ann") + ": hi"},
      // A missing target removes its placeholder; a date placeholder shows the time of day.
      {R"({"_t":"TaskChatMessage","type":"WHISPER","msg":"psst","date":47109000,"author":)" + ann + "}",
       Coloured("Ann") + " whispers psst at 1:05:09"},
      // The default only for an empty translation; a missing one shows its key; no type: the bare prefix.
      {R"({"_t":"TaskChatMessage","type":"EMPTY","msg":"x"})", "* x"},
      {R"({"_t":"TaskChatMessage","type":"NOPE","msg":"x"})", "chat.msg.NOPE"},
      {R"({"_t":"TaskChatMessage","msg":"x"})", "bare x"},
      // An empty or missing msg leaves the placeholder standing.
      {R"({"_t":"TaskChatMessage","type":"DEFAULT","msg":""})", "* [TEXT]"},
      {R"({"_t":"TaskChatMessage","type":"DEFAULT"})", "* [TEXT]"},
      // Typed markup and placeholders are shown as typed; the translation's own markup stays.
      {R"({"_t":"TaskChatMessage","type":"SERVER","msg":"<color=#00FF00FF>[TARGET] [AUTHOR]","target":)" + ann + "}",
       "<color=#FF0000FF><" + esc + "color=#00FF00FF>[TARGET] [AUTHOR]</color>"},
      {R"({"_t":"TaskChatMessage","type":"SAY","msg":"yo","author":)" + eve + "}",
       Coloured("<" + esc + "size=80>Eve[AUTHOR]") + " to : yo"},
      // Reports: the dated line, its text as typed; a null text removes its placeholder; a missing
      // translation shows its key.
      {R"({"_t":"TaskChatBattleReport","type":"LEAVE","text":"<b>","date":47109000,"commander":)" + ann + "}",
       "[1:05:09] " + Coloured("Ann") + " left: <" + esc + "b>"},
      {R"({"_t":"TaskChatBattleReport","type":"LEAVE","commander":)" + eve + "}",
       "[12:00:00] " + Coloured("<" + esc + "size=80>Eve[AUTHOR]") + " left: "},
      {R"({"_t":"TaskChatBattleReport","type":"ODD"})", "[12:00:00] chat.report.ODD"},
      {R"({"_t":"TaskChatDemolishBuildingReport","buildingType":"barracks","date":43200000,"commander":)" + ann +
           "}",
       "[12:00:00] " + Coloured("Ann") + " razed a building"},
  };
  // At most one of the three casts succeeds, and it picks the text function for that kind. If none
  // does, the line stays empty and the comparison fails.
  for (const Case& c : cases) {
    auto task = Decode(c.json);
    ASSERT_TRUE(task) << c.json;
    std::string line;
    if (auto text = std::dynamic_pointer_cast<TaskChatMessage>(task)) line = ChatTexts::TextMessage(*text);
    if (auto battle = std::dynamic_pointer_cast<TaskChatBattleReport>(task)) line = ChatTexts::BattleReport(*battle);
    if (auto razed = std::dynamic_pointer_cast<TaskChatDemolishBuildingReport>(task))
      line = ChatTexts::DemolishReport(*razed);
    EXPECT_EQ(line, c.line) << c.json;
  }
}

// Creates one instance of each test above per wire form, with the form in the test's name.
INSTANTIATE_TEST_SUITE_P(Forms, ChatMessages, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(ChatTexts, TheTimeOfDayOnTheTwelveHourClockInUtc) {
  // Hours 0 and 12 both show as 12 and there is no morning or afternoon mark, so midnight and noon
  // read alike. 47109000 ms is 47109 s, or 13 h 5 min 9 s, shown as 1:05:09. In the 2024 case the
  // first number is a whole count of days, so only the 3723 s, or 1:02:03, remain.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "12:00:00"},
      {47109000, "1:05:09"},                // 13:05:09
      {43200000, "12:00:00"},               // noon
      {86399999, "11:59:59"},               // the last millisecond of a day
      {1704067200000 + 3723000, "1:02:03"},  // 2024-01-01 01:02:03, no calendar date
      {-1000, "11:59:59"},                   // a second before 1970
  };
  // A negative time has to wrap into the day before: -1000 ms is second 86399 of that day,
  // 23:59:59, shown as 11:59:59. A plain remainder in C++ would stay negative.
  for (const auto& [millis, text] : cases) EXPECT_EQ(ChatTexts::GetDate(millis), text) << millis;
}

TEST(ChatTexts, ACommanderNameIsTheEscapedNameInGreen) {
  PlayerModel ann;
  ann.name = "Ann";
  EXPECT_EQ(ChatTexts::GetCommanderName(&ann), "<color=#208020FF>Ann</color>");
  // This name tries to close the green tag itself. Escaped, it stays inside the colour, and only
  // the last "</color>" ends it.
  ann.name = "</color><b>";
  EXPECT_EQ(ChatTexts::GetCommanderName(&ann), "<color=#208020FF>" + platform::RichText::Escape("</color><b>") +
                                                   "</color>");
  // Without a name the result is fully empty, with no colour tags around nothing; a null player
  // gives the same.
  ann.name.reset();
  EXPECT_EQ(ChatTexts::GetCommanderName(&ann), "");
  EXPECT_EQ(ChatTexts::GetCommanderName(nullptr), "");
}

TEST(TroopsRecord, ANotANumberDamageReadsAsZero) {
  auto json = Engine::JsonObject::Make();
  json->Add("key", "knight");
  // JSON text has no way to write NaN, so the object is built by hand instead of parsed.
  json->Add("damage", std::nan(""));
  json->Add("size", 3);
  auto record = TroopsRecordModel::DeserializeJson(std::make_shared<Engine::FormObject>(json));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->damage, 0.0f);
  EXPECT_EQ(record->size, 3);
  // The damage was replaced by zero on reading, and a zero is not written, so the key is missing
  // from the output.
  EXPECT_EQ(record->Serialize(), Printed(R"({"key":"knight","size":3})"));
}

}  // namespace
