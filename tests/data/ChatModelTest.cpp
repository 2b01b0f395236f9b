// Chat channels: their description on the wire, the message list with its two announcement channels, and
// what a channel re-sent by the server does to the stored object and its messages.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "data/models/ChatModel.h"
#include "data/models/IChatMessage.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "tests/data/WireForms.h"
#include "tests/support/LogCapture.h"

namespace {

using wire_test::Printed;

// Checks a chat channel's wire text, its message list and its replacement in the registry.
// FakeMessage carries a text by which the tests recognize messages; Texts and the event handlers
// cast to it without a check, so the channels here may hold no other kind of message. The fixture
// listens for added and changed messages and notes both in events, which tests clear before the
// step they want to observe. Each call of Channel reads a new object for chat 7, so two calls act
// like the server sending the same channel twice.
class FakeMessage : public IChatMessage {
 public:
  FakeMessage(std::int64_t id, std::string text) : id(id), text(std::move(text)) {}
  std::int64_t GetId() const override { return id; }
  // Matches the chat id that Channel puts into its text.
  std::int64_t GetChatId() const override { return 7; }
  ChatMessageKind GetKind() const override { return ChatMessageKind::Text; }
  std::int64_t id;
  std::string text;
};

std::shared_ptr<IChatMessage> Message(std::int64_t id, std::string text) {
  return std::make_shared<FakeMessage>(id, std::move(text));
}

std::vector<std::string> Texts(const ChatModel& chat) {
  std::vector<std::string> texts;
  // A channel without a list makes no callback, so the result is then an empty vector.
  chat.ForEachMessage([&](const std::shared_ptr<IChatMessage>& m) {
    texts.push_back(static_cast<const FakeMessage&>(*m).text);
  });
  return texts;
}

class ChatModelTest : public testing::TestWithParam<wire_test::WireForm> {
 protected:
  void SetUp() override {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
    added = EventManager::OnChatMessageAdd().Subscribe(
        nullptr, [this](const std::shared_ptr<ChatModel>& chat, const std::shared_ptr<IChatMessage>& m) {
          // The id is taken from the channel passed along, so an entry such as "add 7 a" also
          // shows which channel made the announcement.
          events.push_back("add " + std::to_string(chat->GetChatId()) + " " +
                           static_cast<const FakeMessage&>(*m).text);
        });
    changed = EventManager::OnChatMessageChange().Subscribe(
        nullptr, [this](const std::shared_ptr<ChatModel>& chat, const std::shared_ptr<IChatMessage>& m) {
          events.push_back("change " + std::to_string(chat->GetChatId()) + " " +
                           static_cast<const FakeMessage&>(*m).text);
        });
  }
  void TearDown() override {
    // Both handlers capture the fixture, so they must be gone before it is destroyed.
    EventManager::OnChatMessageAdd().UnSubscribe(nullptr, added);
    EventManager::OnChatMessageChange().UnSubscribe(nullptr, changed);
    The::ResetForTesting();
  }

  std::shared_ptr<ChatModel> Read(std::string_view json) const {
    return ChatModel::DeserializeJson(GetParam().fromJson(json));
  }
  std::shared_ptr<ChatModel> Channel() const {
    return Read(R"({"settingsId": "GLOBAL", "title": "All", "modelId": {"_t": "ChatModelId", "chatId": 7}})");
  }

  testing_support::LogCapture log;
  std::vector<std::string> events;
  // Subscribe returns these tokens, and UnSubscribe needs them to find the handler again.
  Subscription added{};
  Subscription changed{};
};

TEST_P(ChatModelTest, TheDescriptionRoundTripsAndMessagesNeverTravel) {
  constexpr const char* kText = R"({"_t": "ChatModel", "settingsId": "CITY_TACTICS", "title": "Battle",
      "mutedDate": 1700000000000, "modelId": {"_t": "ChatModelId", "chatId": 7}})";
  auto chat = std::dynamic_pointer_cast<ChatModel>(ServerModel::DeserializeJson(GetParam().fromJson(kText)));
  ASSERT_TRUE(chat);
  // The date does not fit into 32 bits, so this also shows that it is read at full width.
  EXPECT_EQ(chat->mutedDate, 1700000000000);
  EXPECT_EQ(chat->GetChatId(), 7);
  EXPECT_EQ(chat->ToString(), "ChatModel[7,CITY_TACTICS]");
  EXPECT_EQ(chat->Serialize(), Printed(kText));

  chat->AddMessage(Message(1, "hi"));
  // The text is unchanged although the channel now holds a message.
  EXPECT_EQ(chat->Serialize(), Printed(kText));
  auto withMessages = Read(R"({"messages": [{"id": 1}], "modelId": {"_t": "ChatModelId", "chatId": 7}})");
  // A list in the incoming text is ignored, and the field stays null rather than becoming an empty
  // list.
  EXPECT_EQ(withMessages->messages, nullptr);
}

TEST_P(ChatModelTest, TheChatIdComesOnlyFromAChatId) {
  auto noId = Read(R"({"settingsId": "CITY_TACTICS"})");
  EXPECT_EQ(noId->GetChatId(), 0);
  EXPECT_EQ(noId->ToString(), "ChatModel[0,CITY_TACTICS]");
  // An id of another type counts as no id: its 7 is not taken over. CampaignModel::GetModelId
  // throws in the same situation, whereas this call answers 0.
  EXPECT_EQ(Read(R"({"modelId": {"_t": "CityModelId", "id": 7}})")->GetChatId(), 0);
  EXPECT_EQ(ChatModel().ToString(), "ChatModel[0,]");
}

// The key is compared exactly as it stands: other case, a trailing space or a missing key all give
// false.
TEST_P(ChatModelTest, OnlyTheExactBattleKeyShowsCombatStats) {
  struct Case {
    const char* json;
    bool shows;
  };
  for (const Case& c : {Case{R"({"settingsId": "CITY_TACTICS"})", true}, Case{R"({"settingsId": "city_tactics"})", false},
                        Case{R"({"settingsId": "CITY_TACTICS "})", false}, Case{"{}", false}})
    EXPECT_EQ(Read(c.json)->ShouldShowCombatStats(), c.shows) << c.json;
  EXPECT_FALSE(ChatModel().ShouldShowCombatStats());
}

TEST_P(ChatModelTest, AddingAppendsInArrivalOrderAndAnnouncesEachMessage) {
  auto chat = Channel();
  chat->ForEachMessage({});  // no callback, no list: nothing happens
  EXPECT_TRUE(Texts(*chat).empty());

  chat->AddMessage(Message(1, "a"));
  chat->AddMessage(Message(2, "b"));
  EXPECT_EQ(Texts(*chat), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(events, (std::vector<std::string>{"add 7 a", "add 7 b"}));
}

TEST_P(ChatModelTest, ChangingReplacesTheFirstMatchInPlaceOrElseAdds) {
  auto chat = Channel();
  // With nothing to replace, the message goes the way of AddMessage, so listeners hear an add and
  // no change.
  chat->ChangeMessage(Message(1, "first"));  // empty channel: an add, announced once as such
  EXPECT_EQ(events, (std::vector<std::string>{"add 7 first"}));
  ASSERT_TRUE(chat->messages);
  EXPECT_EQ(chat->messages->size(), 1u);

  chat->AddMessage(Message(2, "dup-a"));
  // Two messages with the same id can stand side by side, since AddMessage does not look for
  // duplicates.
  chat->AddMessage(Message(2, "dup-b"));
  chat->AddMessage(Message(3, "last"));
  // Forgets the adds that prepared the list, so that only the effect of the change is compared.
  events.clear();
  chat->ChangeMessage(Message(2, "edited"));
  // The search goes by id and stops at the first match: dup-a gives way to the new message in its
  // place, while dup-b with the same id stays.
  EXPECT_EQ(Texts(*chat), (std::vector<std::string>{"first", "edited", "dup-b", "last"}));
  EXPECT_EQ(events, (std::vector<std::string>{"change 7 edited"}));

  events.clear();
  chat->ChangeMessage(Message(9, "new"));
  EXPECT_EQ(Texts(*chat).back(), "new");
  EXPECT_EQ(events, (std::vector<std::string>{"add 7 new"}));
}

TEST_P(ChatModelTest, RemovingDropsTheListSilentlyAndTheNextMessageStartsANewOne) {
  auto chat = Channel();
  chat->AddMessage(Message(1, "a"));
  // Holding on to the old list keeps its address from being reused, so the comparison of pointers
  // at the end is reliable.
  auto oldList = chat->messages;
  events.clear();
  chat->RemoveMessages();
  EXPECT_EQ(chat->messages, nullptr);
  EXPECT_TRUE(Texts(*chat).empty());
  // Listeners are not told about the removal, so a view that shows the messages has to be
  // refreshed by whoever calls it.
  EXPECT_TRUE(events.empty());

  chat->AddMessage(Message(2, "b"));
  EXPECT_EQ(Texts(*chat), (std::vector<std::string>{"b"}));
  EXPECT_NE(chat->messages, oldList);
}

TEST_P(ChatModelTest, AWalkSurvivesACallbackThatChangesTheChannel) {
  auto chat = Channel();
  chat->AddMessage(Message(1, "a"));
  chat->AddMessage(Message(2, "b"));
  std::vector<std::string> seen;
  // During "a" the callback appends "late" to the list being walked and then drops that list;
  // during "b" it does the same to a new one. The walk must still reach "b" and must not visit
  // "late", so it cannot depend on the channel's messages field while it calls out.
  chat->ForEachMessage([&](const std::shared_ptr<IChatMessage>& m) {
    seen.push_back(static_cast<const FakeMessage&>(*m).text);
    chat->AddMessage(Message(3, "late"));
    chat->RemoveMessages();
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_P(ChatModelTest, EqualDescriptionsAreEqualWhateverTheirMessages) {
  auto a = Channel();
  auto b = Channel();
  a->AddMessage(Message(1, "only in a"));
  EXPECT_TRUE(*a == *b);
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  // The muted date is part of the description, so unlike the messages it does count in the
  // comparison.
  b->mutedDate = 5;
  EXPECT_FALSE(*a == *b);
}

// A re-sent channel: the registry keeps the new object, which takes over the old object's messages, so
// lines filed afterwards join the same history; listeners of the channel move to the new object; an equal
// description announces no change.
TEST_P(ChatModelTest, AResentChannelKeepsTheHistoryOfItsChatId) {
  std::vector<std::string> announced;
  auto onChanged = EventManager::ServerModelEvent<ChatModel>::OnModelChanged().Subscribe(
      nullptr, [&](const std::shared_ptr<ChatModel>& m) { announced.push_back("changed " + m->ToString()); });

  auto first = Channel();
  first->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Added after registration and only to the first object, so finding it later on the new one
  // proves that the history was handed over.
  first->AddMessage(Message(1, "kept on the old object"));
  std::vector<std::string> followed;
  // Subscribes on the first object alone, to see whether its listeners still hear of changes after
  // it has been replaced.
  first->SubscribeOnChanged(nullptr, [&](const std::shared_ptr<ServerModel>& m) { followed.push_back(m->ToString()); });

  auto resent = Channel();
  resent->RegisterModel(ModelRegisterKind::ReceivedFromServer);

  // The id object is made anew, so the registry has to find the channel by the value of the id.
  auto stored = The::modelManager().Get<ChatModel>(std::make_shared<ChatModelId>(7));
  EXPECT_EQ(stored, resent);
  EXPECT_EQ(Texts(*stored), (std::vector<std::string>{"kept on the old object"}));
  resent->AddMessage(Message(2, "filed after the re-send"));
  EXPECT_EQ(Texts(*resent), (std::vector<std::string>{"kept on the old object", "filed after the re-send"}));
  EXPECT_TRUE(announced.empty());
  // Both objects share one change channel, which is how earlier listeners follow without
  // subscribing again.
  EXPECT_EQ(resent->modelChanged(), first->modelChanged());

  auto renamed = Read(R"({"settingsId": "GLOBAL", "title": "Renamed", "modelId": {"_t": "ChatModelId", "chatId": 7}})");
  renamed->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Only the title differs, and ToString does not show it, so the entry reads like the old
  // channel. A single entry also confirms that the equal re-send before it was not announced.
  EXPECT_EQ(announced, (std::vector<std::string>{"changed ChatModel[7,GLOBAL]"}));
  // The listener was attached two objects ago and is still reached, once.
  EXPECT_EQ(followed, (std::vector<std::string>{"ChatModel[7,GLOBAL]"}));
  EventManager::ServerModelEvent<ChatModel>::OnModelChanged().UnSubscribe(nullptr, onChanged);
}

INSTANTIATE_TEST_SUITE_P(Forms, ChatModelTest, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

}  // namespace
