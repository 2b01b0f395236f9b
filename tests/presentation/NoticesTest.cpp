// The notice list and the waiting icon: items used in turn, the fade, a notice task with and without the
// list, and the icon under overlapping and invisible requests.

#include <gtest/gtest.h>

#include "data/assets/SO_Values.h"
#include "data/events/EventManager.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "presentation/popups/PopupTasks.h"
#include "presentation/ui/UI_Notifications.h"
#include "presentation/ui/WaitForResponseUI.h"
#include "server/net/HTTPRequest.h"
#include "server/requests/AbstractRequest.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::GameObject;

// Drives the notice list, the notice task and the waiting icon frame by frame and checks what is
// shown. The fixture builds a list over three strips; a test adds notices, steps the pump and
// reads the visible texts back through Shown. Delay and fade come from float tables like the one
// made here, so the tests choose the timing. The icon test needs no fixture: it triggers the
// global request events itself and watches one object's active flag.
std::shared_ptr<SO_Float> Seconds(float value) {
  auto table = platform::ScriptableObject::CreateInstance<SO_Float>();
  table->SetValue(value);
  return table;
}

class Notices : public ::testing::Test {
 protected:
  // Builds the strips inside a build scope, so each item has its text, canvas group and timing
  // tables assigned before the scope closes.
  void SetUp() override {
    platform::SceneManager::RegisterScene("NoticesTest", [] {});
    auto load = platform::SceneManager::LoadSceneAsync("NoticesTest");
    for (int i = 0; i < 10 && !load->isDone(); ++i) pump.Step();
    platform::detail::BuildScope dormant;
    platform::RectTransform* content = platform::ui::CreateRect("Notices", nullptr, {600.0f, 200.0f});
    layout = content->gameObject()->AddComponent<platform::VerticalLayoutGroup>();
    for (int i = 0; i < 3; ++i) {
      platform::RectTransform* strip = platform::ui::CreateRect("Item" + std::to_string(i), content, {600.0f, 50.0f});
      auto* item = strip->gameObject()->AddComponent<UI_Template_Notification>();
      item->_textMessage = strip->gameObject()->AddComponent<platform::Text>();
      item->_canvasGroup = strip->gameObject()->AddComponent<platform::CanvasGroup>();
      item->_fadeoutDelay = Seconds(1.0f);
      item->_fadeoutTime = Seconds(2.0f);
      items.push_back(item);
    }
    // The list sits on the layout's own object, so the task test can take it away by destroying
    // that object.
    list = content->gameObject()->AddComponent<UI_Notifications>();
    list->_content = layout;
  }
  void TearDown() override { Engine::ResetSingletonSlots(); }

  // The texts of the shown items, top to bottom.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    // Hidden children are skipped and child order is kept, so an item moved to the end when it is
    // used again reads as the newest notice.
    for (const auto& child : layout->gameObject()->childObjects())
      if (child->activeSelf()) out.push_back(child->GetComponent<platform::Text>()->text);
    return out;
  }

  testing_support::FramePump pump{0.1};
  platform::Ref<platform::VerticalLayoutGroup> layout;
  std::vector<platform::Ref<UI_Template_Notification>> items;
  platform::Ref<UI_Notifications> list;
};

TEST_F(Notices, TheFourthOfFourNoticesReplacesTheFirstAndEachFadesAfterItsDelay) {
  pump.Step();
  EXPECT_TRUE(Shown().empty()) << "hidden at start";
  // Four texts meet three items: "four" takes the item that held "one" and must read last, so that
  // item also changes its place.
  for (const char* text : {"one", "two", "three", "four"}) list->AddNotification(text);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "three", "four"}));

  // items[0] now carries "four". With a 1 s delay and a 2 s fade, alpha is 1 at 1 s and 0.5 at 2
  // s; one 0.1 s frame is worth 0.05 of alpha, which fits the 0.06 tolerance. The last check comes
  // at 3.2 s, just past the end at 3 s.
  platform::CanvasGroup* group = items[0]->_canvasGroup.get();
  pump.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f) << "full alpha for the delay";
  pump.StepSeconds(1.0);
  EXPECT_NEAR(group->alpha, 0.5f, 0.06f) << "half way through the fade";
  pump.StepSeconds(1.2);
  EXPECT_TRUE(Shown().empty()) << "hidden once faded out";
}

TEST_F(Notices, ANoticeTaskUsesTheListOrTheLog) {
  pump.Step();
  TaskUINotification task;
  task.message = std::string("Built");
  EXPECT_EQ(task.Update(), TaskResult::Done);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Built"}));

  testing_support::LogCapture log;
  // The same task runs again with the list gone and must still report Done, so a missing list does
  // not leave it unfinished.
  platform::Object::DestroyImmediate(list->gameObject());
  EXPECT_EQ(task.Update(), TaskResult::Done);
  EXPECT_TRUE(log.Contains("TaskUINotification: Built"));
}

TEST_F(Notices, AListWithoutItemsDropsTheNoticeWithAnError) {
  for (auto& item : items) platform::Object::DestroyImmediate(item->gameObject());
  testing_support::LogCapture log;
  list->AddNotification("lost");
  EXPECT_TRUE(log.Contains("cannot show a notice"));
}

// A request whose visibility the test sets.
class ProbeRequest : public AbstractRequest {
 public:
  ENGINE_TYPE_NAME(ProbeRequest)
  explicit ProbeRequest(bool visible) : visible(visible) {}
  std::string url() const override { return "rest/probe"; }
  bool IsVisible() const override { return visible; }
  bool visible;
};

TEST(WaitingIcon, TheFirstVisibleFinishHidesItAndInvisibleRequestsNeverTouchIt) {
  testing_support::FramePump pump;
  GameObject* icon = GameObject::Create("Icon");
  platform::Ref<WaitForResponseUI> spinner;
  {
    platform::detail::BuildScope dormant;
    spinner = GameObject::Create("Spinner")->AddComponent<WaitForResponseUI>();
    spinner->uiWaitingForResponseIcon = icon;
  }
  EXPECT_FALSE(icon->activeSelf());
  auto first = std::make_shared<ProbeRequest>(true);
  auto second = std::make_shared<ProbeRequest>(true);
  auto hidden = std::make_shared<ProbeRequest>(false);
  EventManager::OnHttpRequestStart().Trigger(first);
  EventManager::OnHttpRequestStart().Trigger(second);
  EXPECT_TRUE(icon->activeSelf());
  EventManager::OnHttpRequestFinish().Trigger(first, nullptr);
  EXPECT_FALSE(icon->activeSelf()) << "no count of requests in flight";
  EventManager::OnHttpRequestStart().Trigger(hidden);
  EXPECT_FALSE(icon->activeSelf());
  // Started again to bring the icon back, since the finish of first hid it; the invisible
  // request's finish must then leave it on.
  EventManager::OnHttpRequestStart().Trigger(second);
  EventManager::OnHttpRequestFinish().Trigger(hidden, nullptr);
  EXPECT_TRUE(icon->activeSelf());

  pump.Step(10);
  EXPECT_NEAR(spinner->angle, -14.0f, 1e-4f) << "1.4 degrees clockwise per frame";
  platform::Object::DestroyImmediate(spinner->gameObject());
  // This request is visible, so a live listener would hide the icon here. The icon is an object of
  // its own and outlives the spinner.
  EventManager::OnHttpRequestFinish().Trigger(second, nullptr);
  EXPECT_TRUE(icon->activeSelf()) << "no longer listening once destroyed";
}

}  // namespace
