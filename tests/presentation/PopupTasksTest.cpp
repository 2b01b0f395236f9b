// The popup tasks from both wire forms: the form data less "popupId", the refill of the top or an older
// popup, an inner panel standing for the task's type, onCreate running first, an unknown type, the close
// tasks, and the notice's text, equality and hash.

#include <gtest/gtest.h>

#include "foundation/translations/TextPack.h"
#include "presentation/popups/PopupTasks.h"
#include "server/tasks/TaskSequence.h"
#include "tests/presentation/PopupFixture.h"
#include "tests/support/LogCapture.h"

using namespace popup_test;

namespace {

// Continues for a number of updates, then is done.
class Countdown : public Task {
 public:
  ENGINE_TYPE_NAME(Countdown)
  explicit Countdown(int left) : left(left) {}
  // The count drops before it is compared, so Countdown(4) returns Continue three times, with 3, 2
  // and 1 left, and Done on the fourth call; a count of 1 or less is done at the first.
  TaskResult Update() override { return --left > 0 ? TaskResult::Continue : TaskResult::Done; }
  int left;
};

// Each TEST_P body runs once per wire form: the tests write their tasks as JSON, and
// GetParam().fromJson turns that text into the form under test. An expected value must therefore
// hold in every form.
class PopupTasks : public PopupTest, public testing::WithParamInterface<wire_test::WireForm> {
 protected:
  std::shared_ptr<TaskPopup> Decode(const std::string& json) {
    return std::dynamic_pointer_cast<TaskPopup>(Task::DeserializeJson(GetParam().fromJson(json)));
  }
  // A task for the type and id whose probe value is v.
  std::shared_ptr<TaskPopup> PopupTask(const std::string& type, const std::string& id, const std::string& v) {
    // The values are spliced in without escaping, so they must hold no quotes or backslashes. v
    // goes in as a JSON string, which is why the tests expect Received to answer with the quotes
    // on.
    return Decode(R"({"_t":"TaskPopup","popupType":")" + type + R"(","popupId":")" + id + R"(","v":")" + v + "\"}");
  }
  // Counts from the start of the test, since nothing here clears seen: a popup opened once and
  // refilled once gives 2.
  int Shows(const std::string& type) const { return static_cast<int>(std::count(seen.begin(), seen.end(), type + ".show")); }
};

TEST_P(PopupTasks, TheFormDataIsTheTaskLessItsPopupId) {
  auto task = Decode(R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE","popupId":"P","text":"hi",
                          "onCreate":{"_t":"TaskOk"}})");
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->popupType, "POPUP_MESSAGE");
  EXPECT_EQ(task->popupId, "P");
  ASSERT_NE(task->onCreate, nullptr);
  const auto& form = task->GetFormData();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->ContainsKey("popupId"));
  EXPECT_EQ(form->GetString("popupType"), "POPUP_MESSAGE");
  EXPECT_EQ(form->GetString("_t"), "TaskPopup");
  EXPECT_EQ(form->GetString("text"), "hi");
  // Written back, the task holds its own fields alone: popupId is there although the form lost it,
  // and text, which is found in the form data, is left out.
  EXPECT_EQ(task->Serialize(), wire_test::Printed(R"({"_t":"TaskPopup","popupType":"POPUP_MESSAGE","popupId":"P",
                                                      "onCreate":{"_t":"TaskOk"}})"));
  EXPECT_EQ(task->ToString(), "TaskPopup[POPUP_MESSAGE]");
}

TEST_P(PopupTasks, ARepeatedIdRefillsTheTopOrAnOlderPopupWithoutACopy) {
  Settings();
  WorldView();
  // A opens first and B second, so B is the top popup and A the older one; the refills below cover
  // both positions.
  ASSERT_EQ(PopupTask("POPUP_MESSAGE", "A", "1")->Update(), TaskResult::Done);
  ASSERT_EQ(PopupTask("POPUP_HOST", "B", "1")->Update(), TaskResult::Done);
  // Looked up before the refills, so the later checks read the instances opened first and would
  // miss the new values if a copy took them.
  auto* older = static_cast<GenericGuiPopup*>(manager->GetExistingPopup("POPUP_MESSAGE"));
  auto* top = static_cast<GenericGuiPopup*>(manager->GetExistingPopup("POPUP_HOST"));

  testing_support::LogCapture log;
  ASSERT_EQ(PopupTask("POPUP_HOST", "B", "2")->Update(), TaskResult::Done);
  EXPECT_EQ(Received(top->GetComponent<GuiPanel>()), "\"2\"");
  // Switched off by hand so that the activeSelf check can tell a refill that activates the popup
  // from one that merely fills it.
  older->gameObject()->SetActive(false);
  ASSERT_EQ(PopupTask("POPUP_MESSAGE", "A", "3")->Update(), TaskResult::Done);
  EXPECT_EQ(Received(older->GetComponent<GuiPanel>()), "\"3\"");
  EXPECT_TRUE(older->gameObject()->activeSelf()) << "the refilled popup is activated";
  EXPECT_EQ(manager->GetPopupInstanceCount(), 2);
  const auto texts = log.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "updated existing popup"), 2);
  EXPECT_EQ(Shows("POPUP_MESSAGE"), 2);
  EXPECT_EQ(Shows("POPUP_HOST"), 2);
}

TEST_P(PopupTasks, ATaskForAnInnerPanelFillsItAndOpensNothing) {
  Settings();
  // The host popup carries a panel of type POPUP_INNER, so the next task finds an open panel of
  // its type and fills that in place of opening a popup.
  PopupTask("POPUP_HOST", "H", "outer")->Update();
  auto* host = static_cast<GenericGuiPopup*>(manager->GetLastVisiblePopup());
  ASSERT_EQ(PopupTask("POPUP_INNER", "I", "inner")->Update(), TaskResult::Done);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1);
  GuiPanel* inner = Inner(host, "POPUP_INNER");
  EXPECT_EQ(inner->serverId, "I");
  EXPECT_EQ(Received(inner), "\"inner\"");
  EXPECT_EQ(Received(host->GetComponent<GuiPanel>()), "\"outer\"") << "the root is left as it was";
  EXPECT_EQ(Shows("POPUP_INNER"), 1);
}

TEST_P(PopupTasks, OnCreateRunsFirstAndAnUnknownTypeEndsWithoutSignal) {
  Settings();
  auto task = PopupTask("POPUP_MESSAGE", "A", "1");
  // Three updates return Continue with no popup open; the fourth finishes onCreate and opens the
  // popup in the same call.
  task->onCreate = std::make_shared<Countdown>(4);
  for (int update = 1; update <= 3; ++update) {
    EXPECT_EQ(task->Update(), TaskResult::Continue) << update;
    EXPECT_EQ(manager->GetPopupInstanceCount(), 0);
  }
  EXPECT_EQ(task->Update(), TaskResult::Done) << "opens in the fourth update";
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1);
  EXPECT_EQ(task->onCreate, nullptr);

  testing_support::LogCapture log;
  // A type without a template must still answer Done, since Continue would keep a caller that
  // updates the task until it ends waiting for good.
  EXPECT_EQ(PopupTask("POPUP_NOWHERE", "Z", "1")->Update(), TaskResult::Done);
  EXPECT_EQ(Shows("POPUP_NOWHERE"), 0);
  EXPECT_TRUE(log.Contains("no popup template exists for the type name POPUP_NOWHERE"));
}

TEST_P(PopupTasks, CloseTasksCloseByIdOrAllAndWarnWithoutParameters) {
  Settings();
  PopupTask("POPUP_MESSAGE", "A", "1")->Update();
  PopupTask("POPUP_HOST", "B", "1")->Update();
  auto close = [&](const std::string& json) { return Task::DeserializeJson(GetParam().fromJson(json))->Update(); };
  testing_support::LogCapture log;
  // Without a popupId the task closes nothing, though a POPUP_MESSAGE is open: the count of 1
  // after B is closed shows that A survived this call.
  EXPECT_EQ(close(R"({"_t":"TaskClosePopup","popupType":"POPUP_MESSAGE"})"), TaskResult::Done);
  EXPECT_TRUE(log.Contains("Trying to close popup with incorrect params! Type:[POPUP_MESSAGE] Id:[]"));
  EXPECT_EQ(close(R"({"_t":"TaskClosePopup","popupType":"ANY","popupId":"B"})"), TaskResult::Done);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 1) << "by id, whatever the type";
  EXPECT_EQ(close(R"({"_t":"TaskClosePopup","popupType":"ANY","popupId":"nobody"})"), TaskResult::Done);
  EXPECT_EQ(close(R"({"_t":"TaskClosePopups"})"), TaskResult::Done);
  EXPECT_EQ(manager->GetPopupInstanceCount(), 0);
  EXPECT_EQ(close(R"({"_t":"TaskClosePopups"})"), TaskResult::Done) << "nothing open";
}

TEST_P(PopupTasks, ANoticeTranslatesItsKeyAndPlacesItsArguments) {
  auto table = Wire::NewMap<std::string, Wire::Text>();
  for (auto [key, text] : {std::pair{"notice.swap", "{1} before {0}"}, {"arg.a", "Alpha"}, {"b", "b"},
                           {"notice.short", "{0} and {1}"}})
    table->Set(key, std::string(text));
  The::localization().Init(std::string("en"), table, nullptr);
  struct Case {
    const char* json;
    const char* text;
  };
  // The first case keeps {1} because without localize the message is taken as it stands, arguments
  // or not. In the second {1} takes b and {0} takes a; the third first turns arg.a into Alpha; the
  // last has no arguments, so the translated text keeps both placeholders.
  const Case cases[] = {
      {R"({"_t":"TaskUINotification","message":"plain {1}","arguments":["x"]})", "plain {1}"},
      {R"({"_t":"TaskUINotification","message":"notice.swap","localize":true,"arguments":["a","b"]})", "b before a"},
      {R"({"_t":"TaskUINotification","message":"notice.swap","localize":true,"arguments":["arg.a","b"],
           "translateArgs":true})",
       "b before Alpha"},
      {R"({"_t":"TaskUINotification","message":"notice.swap","localize":true})", "{1} before {0}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto task = std::dynamic_pointer_cast<TaskUINotification>(Task::DeserializeJson(GetParam().fromJson(c.json)));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->Message(), c.text);
  }
  // Too few arguments: the error is logged, the missing placeholder kept, and the task still ends.
  testing_support::LogCapture log;
  auto task = std::dynamic_pointer_cast<TaskUINotification>(Task::DeserializeJson(
      GetParam().fromJson(R"({"_t":"TaskUINotification","message":"notice.short","localize":true,"arguments":["x"]})")));
  EXPECT_EQ(task->Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskUINotification: x and {1}"));
  EXPECT_FALSE(log.Texts(platform::LogType::Error).empty());
}

// FormName supplies the suffix of each test's name, which tells in which wire form a test failed.
INSTANTIATE_TEST_SUITE_P(Forms, PopupTasks, testing::ValuesIn(wire_test::WireForms()), wire_test::FormName);

TEST(PopupTaskValues, EqualityHashAndWrittenForms) {
  // This test has no fixture, so it registers the decoders itself before the first
  // DeserializeJson.
  Engine::RegisterAllDecoders();
  auto popup = [](const char* json) { return Task::DeserializeJson(wire_test::JsonForm(json)); };
  // b differs from a in the value of x and a written-out null onCreate, c in the id, d in having
  // an onCreate; e repeats d as a separate object.
  auto a = popup(R"({"_t":"TaskPopup","popupType":"T","popupId":"1","x":1})");
  auto b = popup(R"({"_t":"TaskPopup","popupType":"T","popupId":"1","x":2,"onCreate":null})");
  auto c = popup(R"({"_t":"TaskPopup","popupType":"T","popupId":"2"})");
  auto d = popup(R"({"_t":"TaskPopup","popupType":"T","popupId":"1","onCreate":{"_t":"TaskOk"}})");
  auto e = popup(R"({"_t":"TaskPopup","popupType":"T","popupId":"1","onCreate":{"_t":"TaskOk"}})");
  EXPECT_TRUE(TaskEquals(a, b)) << "the form data is not compared";
  // Equal tasks must have equal hashes, so the differing x may not enter the hash either.
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_FALSE(TaskEquals(a, c));
  EXPECT_FALSE(TaskEquals(a, d));
  EXPECT_TRUE(TaskEquals(d, e)) << "onCreate by value";
  EXPECT_TRUE(TaskEquals(nullptr, nullptr));
  EXPECT_FALSE(TaskEquals(a, nullptr));

  auto closeAll = popup(R"({"_t":"TaskClosePopups"})");
  EXPECT_TRUE(TaskEquals(closeAll, popup(R"({"_t":"TaskClosePopups"})")));
  EXPECT_EQ(closeAll->GetHashCode(), 0);
  EXPECT_EQ(closeAll->Serialize(), wire_test::Printed(R"({"_t":"TaskClosePopups"})"));
  EXPECT_FALSE(TaskEquals(popup(R"({"_t":"TaskClosePopup","popupType":"T","popupId":"1"})"),
                          popup(R"({"_t":"TaskClosePopup","popupType":"T","popupId":"2"})")));

  const char* notice = R"({"_t":"TaskUINotification","message":"m","localize":true,"arguments":["a"]})";
  auto n1 = popup(notice);
  auto n2 = popup(notice);
  // The argument lists are compared by identity: the same JSON decoded twice gives two lists, so
  // n1 and n2 differ although their contents match.
  EXPECT_FALSE(TaskEquals(n1, n2)) << "two argument lists are two lists";
  auto bare = popup(R"({"_t":"TaskUINotification","message":"m"})");
  EXPECT_TRUE(TaskEquals(bare, popup(R"({"_t":"TaskUINotification","message":"m"})"))) << "both without arguments";
  EXPECT_EQ(n1->Serialize(), wire_test::Printed(notice));
  EXPECT_EQ(bare->Serialize(), wire_test::Printed(R"({"_t":"TaskUINotification","message":"m"})"));

  // From text, as a data-bound task field makes it: the parsed object less "popupId" is the form.
  TaskPopup fromText(std::string_view(R"({"popupType":"T","popupId":"9","v":"x","onCreate":{"_t":"TaskOk"}})"));
  EXPECT_EQ(fromText.popupId, "9");
  // Built from text, the task leaves onCreate null although the text names one; decoding through
  // Task::DeserializeJson does fill it, as the first test expects.
  EXPECT_EQ(fromText.onCreate, nullptr);
  EXPECT_FALSE(fromText.GetFormData()->ContainsKey("popupId"));
  EXPECT_EQ(fromText.GetFormData()->GetString("v"), "x");
}

}  // namespace
