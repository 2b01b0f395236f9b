// Progress bars, timers and text setters; button listeners, GUI references and groups; the scroll bar that
// follows a scroll view; tab bars; and the small scene behaviours, on fake clocks and a seeded generator.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/events/EventManager.h"
#include "platform/Random.h"
#include "platform/core/Application.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/render/Gradient.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFactory.h"
#include "presentation/buttons/ButtonListener.h"
#include "presentation/scene/SceneBehaviours.h"
#include "presentation/widgets/CountDown.h"
#include "presentation/widgets/UITabs.h"
#include "presentation/widgets/UI_Group.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_Text.h"
#include "presentation/widgets/UI_timer.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Translations.h"

using namespace gui_test;
using platform::GameObject;
using platform::RectTransform;
namespace ui = platform::ui;

namespace {

// Fixture for the widget tests. It records each signal string in `heard`, keeps PlayerPrefs in
// memory and seeds the random generator, so a test starts from the same state on every run. Tests
// build nodes, drive them by frames through `pump` or by invoking button and view events by hand,
// then check the widgets' fields and the recorded signals.
class WidgetsTest : public GuiSceneTest {
 protected:
  void SetUp() override {
    // The base scene comes up before anything here and goes down last in TearDown, so the
    // subscription and the store are released while it still stands.
    GuiSceneTest::SetUp();
    signals = EventManager::OnSignal().Subscribe(nullptr, [this](const std::string& s) { heard.push_back(s); });
    platform::PlayerPrefs::SetStore(std::make_shared<platform::MemorySettingsStore>());
    platform::Random::InitState(7);
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to go before the fixture does; a later signal
    // would otherwise write into a destroyed vector.
    EventManager::OnSignal().UnSubscribe(nullptr, signals);
    platform::PlayerPrefs::SetStore(nullptr);
    // The playing flag is global. Setting it to true here keeps a change made during one test from
    // reaching the next.
    platform::Application::SetPlaying(true);
    GuiSceneTest::TearDown();
  }

  // A frame of 400 x 50 with a bar inside.
  UI_Progress* Bar(UI_Progress::FillType type) {
    // The frame's width of 400 is the base for the expected numbers: a fraction of 0.25 is 100
    // units. The bar starts at another size, 10 x 30, so a layout that did nothing would show.
    RectTransform* frame = ui::CreateRect("frame", nullptr, {400.0f, 50.0f});
    RectTransform* bar = ui::CreateImage("bar", frame, {10.0f, 30.0f})->rectTransform();
    auto* progress = frame->gameObject()->AddComponent<UI_Progress>();
    progress->_fillType = type;
    progress->_fillFrame = frame;
    progress->_fillBar = bar;
    return progress;
  }

  // Signals in order of arrival. Tests compare the whole list or its size, so an unexpected extra
  // signal fails them as well as a missing one.
  std::vector<std::string> heard;
  Subscription signals;
};

// ---- widgets ----

TEST_F(WidgetsTest, ProgressLaysOutEachFillType) {
  // Scale stretches the bar over the whole frame and shrinks it by its scale: the rect stays 400
  // wide while localScale.x carries the 0.25.
  UI_Progress* scale = Bar(UI_Progress::FillType::Scale);
  scale->SetPercentage(0.25f);
  RectTransform* bar = scale->_fillBar.get();
  EXPECT_EQ(bar->anchorMax(), (platform::Vector2{1.0f, 1.0f}));
  EXPECT_FLOAT_EQ(bar->localScale().x, 0.25f);
  EXPECT_FLOAT_EQ(bar->rect().width, 400.0f);

  // Size changes the rect itself: 0.25 of 400 gives a width of 100.
  UI_Progress* size = Bar(UI_Progress::FillType::Size);
  size->SetPercentage(0.25f);
  EXPECT_FLOAT_EQ(size->_fillBar->rect().width, 100.0f);
  EXPECT_FLOAT_EQ(size->_fillBar->sizeDelta().y, 30.0f);  // the height delta is kept

  UI_Progress* fill = Bar(UI_Progress::FillType::Fill);
  auto* image = fill->_fillBar->gameObject()->GetComponent<platform::Image>();
  fill->SetPercentage(1.0f);
  // In Fill mode a full bar is half of the image: a percentage of 1.0 gives a fill amount of 0.5.
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
  // NaN compares false with both bounds, so a plain range check can let it through. It has to end
  // as 0 in the stored value and in the image.
  fill->SetPercentage(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(fill->percentage(), 0.0f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.0f);

  // A gradient colours the slider graphic at the fraction.
  auto gradient = platform::ScriptableObject::CreateInstance<SO_Gradient>();
  // Black at 0 to white at 1 makes the red channel equal to the fraction, so 0.5 should read as
  // about 0.5.
  gradient->value().SetKeys({{platform::Color::black, 0.0f}, {platform::Color::white, 1.0f}}, {{1.0f, 0.0f}});
  fill->_sliderGradient = gradient;
  fill->_sliderGraphic = image;
  fill->SetPercentage(0.5f);
  EXPECT_NEAR(image->color.r, 0.5f, 0.01f);

  // Without a frame only the value is kept.
  auto* bare = Node(nullptr, "bare")->AddComponent<UI_Progress>();
  // No frame and no bar are assigned, so this call must not touch them; 2.0 is still clamped to
  // 1.0.
  bare->SetPercentage(2.0f);
  EXPECT_FLOAT_EQ(bare->percentage(), 1.0f);
}

TEST_F(WidgetsTest, StatsClampBothBarsAndSignTheBonus) {
  RectTransform* frame = ui::CreateRect("frame", nullptr, {400.0f, 50.0f});
  auto* stats = frame->gameObject()->AddComponent<UI_Stats>();
  stats->_fillFrame = frame;
  stats->_fillBar = ui::CreateRect("bar", frame, {0.0f, 50.0f});
  stats->_fillBarAddition = ui::CreateRect("bonus", frame, {0.0f, 50.0f});
  stats->_text = ui::CreateLabel("text", frame, {400.0f, 50.0f}, "");
  // 50 of 100 fills half of the 400 frame, 200 units. The negative bonus gives its bar no width,
  // yet the text still shows it with its sign.
  stats->SetValue(50, -10, 100);
  EXPECT_FLOAT_EQ(stats->_fillBar->sizeDelta().x, 200.0f);
  EXPECT_FLOAT_EQ(stats->_fillBarAddition->sizeDelta().x, 0.0f);
  EXPECT_EQ(stats->_text->text, "50 - 10");
  // Numbers from a thousand up get a comma as group separator, and a positive bonus is joined with
  // a plus.
  stats->SetValue(1500, 250, 2000);
  EXPECT_EQ(stats->_text->text, "1,500 + 250");
  // In the form with two arguments the second is not a bonus: the text is the bare value, with no
  // "+ 10".
  stats->SetValue(7, 10);
  EXPECT_EQ(stats->_text->text, "7");
}

TEST_F(WidgetsTest, TimerShowsRoundedUpSecondsAndCountsOnlyWhenAutoRun) {
  auto* timer = Node(nullptr, "timer")->AddComponent<UI_timer>();
  timer->_text = timer->gameObject()->AddComponent<platform::Text>();
  int secondChanges = 0;
  timer->onSecondsChanged.AddListener([&](UI_timer&) { ++secondChanges; });
  // 2.5 seconds left of 10 is shown rounded up as 3s, while the percentage counts the elapsed
  // share: 1 - 2.5 / 10 = 0.75.
  timer->SetTime(2.5f, 10.0f);
  EXPECT_EQ(timer->_text->text, "3s");
  EXPECT_FLOAT_EQ(timer->timePercentage(), 0.75f);
  pump.StepWith(0.25);  // 2.25 left: still 3 whole seconds, but the first frame records them
  // The count is taken after the first frame, so the checks below measure only later changes,
  // whatever SetTime and that frame raised.
  int afterFirst = secondChanges;
  // 2.15 left still rounds up to 3, so no change may be reported.
  pump.StepWith(0.1);
  EXPECT_EQ(secondChanges, afterFirst);
  pump.StepWith(0.2);  // 1.95 left
  EXPECT_EQ(timer->_text->text, "2s");
  EXPECT_EQ(secondChanges, afterFirst + 1);
  // A frame much longer than the 1.95 seconds left stops the timer and empties its label instead
  // of showing a negative time.
  pump.StepWith(5.0);
  EXPECT_FALSE(timer->isRunning());
  EXPECT_EQ(timer->_text->text, "");

  // With auto run off, passing frames leave the time alone: after 2 seconds it is still 5.
  timer->SetAutoRun(false);
  timer->SetTime(5.0f);
  pump.StepWith(2.0);
  EXPECT_FLOAT_EQ(timer->timeCurrent(), 5.0f);
}

TEST_F(WidgetsTest, CountDownLabelsAndOneFinish) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The flag set to true drops the seconds when
  // there are hours. Fractions are cut, not rounded: 5.9 reads 0:05, unlike UI_timer, which rounds
  // up.
  EXPECT_EQ(Engine::CountDown::TimeText(3725.0f, false), "1:02:05");
  EXPECT_EQ(Engine::CountDown::TimeText(3725.0f, true), "1:02");
  EXPECT_EQ(Engine::CountDown::TimeText(65.0f, false), "1:05");
  EXPECT_EQ(Engine::CountDown::TimeText(5.9f, false), "0:05");

  {
    testing_support::LogCapture log;
    // A countdown added to an object without a text label complains at once. The message is
    // matched letter for letter, so changing its wording breaks this check.
    Node(nullptr, "unlabelled")->AddComponent<Engine::CountDown>();
    EXPECT_TRUE(log.Contains("CountDown trebujet UILabel dlja raboti"));
  }
  GameObject* o = Node(nullptr, "countdown");
  auto* label = o->AddComponent<platform::Text>();
  auto* countdown = o->AddComponent<Engine::CountDown>();
  int finished = 0;
  countdown->onTimerFinished = [&] { ++finished; };
  // After 0.5 seconds 2.0 are left, shown as 0:02. The 3-second frame overshoots the end and stays
  // at 0:00, and the further frame must not call the finish handler a second time.
  countdown->SetTimer(2.5f, 0, false, nullptr);
  pump.StepWith(0.5);
  EXPECT_EQ(label->text, "0:02");
  pump.StepWith(3.0);
  EXPECT_EQ(label->text, "0:00");
  pump.StepWith(1.0);
  EXPECT_EQ(finished, 1);

  // The hidden countdown shows its error button meanwhile and finishes once too.
  GameObject* error = Node(nullptr, "error");
  auto* button = error->AddComponent<platform::Button>();
  // No visible time and 2 hidden seconds: after 1.0 the hidden timer still runs, at 2.5 it is
  // over. The last frame checks that it does not finish again, so the total goes from 1 to 2.
  countdown->SetTimer(0.0f, 2, true, button);
  EXPECT_TRUE(error->activeSelf());
  pump.StepWith(1.0);
  EXPECT_TRUE(countdown->invisibleTimerEnabled);
  pump.StepWith(1.5);
  pump.StepWith(1.0);
  EXPECT_EQ(finished, 2);

  // The sync action runs on pause and focus changes.
  int synced = 0;
  countdown->SetSyncAction([&] { ++synced; });
  // One pause and one loss of focus each run the action, which makes 2.
  platform::detail::Lifecycle::BroadcastPause(true);
  platform::detail::Lifecycle::BroadcastFocus(false);
  EXPECT_EQ(synced, 2);
}

TEST_F(WidgetsTest, TextSetterTranslatesAndColoursOnlyItsFirstLabel) {
  testing_support::Translate("en", R"({"k":"first"})");
  GameObject* o = Node(nullptr, "setter");
  auto* a = Node(o, "a")->AddComponent<platform::Text>();
  auto* b = Node(o, "b")->AddComponent<platform::Text>();
  auto* setter = o->AddComponent<UI_Text>();
  setter->_components = {a, b};
  setter->_localizable = true;
  setter->SetText("k");
  EXPECT_EQ(a->text, "first");
  EXPECT_EQ(b->text, "first");
  // Loading another language rewrites the labels without a new SetText call, so the setter has to
  // keep the key and not only the translated text.
  testing_support::Translate("de", R"({"k":"erste"})");
  EXPECT_EQ(b->text, "erste");
  setter->SetColor(platform::Color::red);
  EXPECT_EQ(a->color, platform::Color::red);
  EXPECT_EQ(b->color, platform::Color::white);
}

// ---- listeners, references, groups ----

TEST_F(WidgetsTest, ListenersActBeforeTheirSignalAndAnswerTheirId) {
  GameObject* target = Node(nullptr, "target");
  target->SetActive(false);
  RectTransform* rect = ui::CreateRect("enabler", nullptr);
  auto* button = rect->gameObject()->AddComponent<platform::Button>();
  auto* enabler = rect->gameObject()->AddComponent<ButtonEnableObject>();
  enabler->_target = target;
  bool activeWhenSignalled = false;
  // This second subscriber samples the target at the moment the signal arrives. Checking the
  // target after the click would not show whether the action or the signal came first.
  auto check = EventManager::OnSignal().Subscribe(nullptr, [&](const std::string& s) {
    if (s == "EnableObjec.click") activeWhenSignalled = target->activeSelf();
  });
  button->onClick.Invoke();
  // The handler holds references to locals of this test, so it is removed as soon as the click is
  // done.
  EventManager::OnSignal().UnSubscribe(nullptr, check);
  EXPECT_TRUE(activeWhenSignalled);
  EXPECT_EQ(heard, (std::vector<std::string>{"EnableObjec.click"}));

  // Found by its id even while inactive, where it reports itself inactive.
  rect->gameObject()->SetActive(false);
  GuiReferenceHit hit = FindGuiReference(rect->gameObject(), "EnableObjec");
  EXPECT_EQ(hit.rect, rect);
  EXPECT_FALSE(hit.reference->IsActive());
  // An id must match exactly: one more letter finds nothing, and the hit's rect is then null.
  EXPECT_EQ(FindGuiReference(rect->gameObject(), "EnableObject").rect, nullptr);

  // The group toggle opens by default, alternates with Toggle.
  GameObject* groupObject = Node(nullptr, "group");
  auto* group = groupObject->AddComponent<UI_Group>();
  group->_group = ui::CreateRect("content", groupObject->transform());
  // Starting closed makes the first On a real change.
  group->CloseGroup();
  GameObject* toggleObject = Node(nullptr, "toggle");
  auto* toggleButton = toggleObject->AddComponent<platform::Button>();
  auto* toggle = toggleObject->AddComponent<Button_GroupToggle>();
  toggle->_target = group;
  std::vector<bool> states;
  // The second On leaves an open group open. The toggles then close and reopen it, and Off closes
  // it whatever came before.
  for (auto action : {Button_GroupToggle::ActionType::On, Button_GroupToggle::ActionType::On,
                      Button_GroupToggle::ActionType::Toggle, Button_GroupToggle::ActionType::Toggle,
                      Button_GroupToggle::ActionType::Off}) {
    toggle->_action = action;
    toggleButton->onClick.Invoke();
    states.push_back(group->open());
  }
  EXPECT_EQ(states, (std::vector<bool>{true, true, false, true, false}));
  EXPECT_FALSE(group->group()->gameObject()->activeSelf());

  // Destroyed, a listener hears its button no more.
  platform::Object::DestroyImmediate(toggle);
  // The earlier clicks left signals in the list, so it is emptied to make the next click the only
  // possible source.
  heard.clear();
  toggleButton->onClick.Invoke();
  EXPECT_TRUE(heard.empty());
}

TEST_F(WidgetsTest, GuiReferencesShowOnceAndClickOnlyWithAKey) {
  GameObject* o = Node(nullptr, "ref");
  auto* button = o->AddComponent<platform::Button>();
  auto* reference = o->AddComponent<GuiReference>();
  reference->uiButton = button;  // set after Awake: as a reference made at run time, not hooked
  reference->key = "";
  GameObject* p;
  platform::Button* hookedButton;
  GuiReference* hooked;
  {
    // The build scope holds back Awake until it closes, so the reference already has its button
    // and key when it hooks itself up. The first reference was made without a scope and missed
    // that moment.
    platform::detail::BuildScope build;
    p = ui::CreateRect("hooked", nullptr)->gameObject();
    hookedButton = p->AddComponent<platform::Button>();
    hooked = p->AddComponent<GuiReference>();
    hooked->uiButton = hookedButton;
    hooked->key = "hero_";
  }
  pump.Step();
  // Each reference announces itself once on the first frame. The empty key still gives a signal,
  // with nothing between the two dots.
  EXPECT_EQ(heard, (std::vector<std::string>{"guiReference..show", "guiReference.hero_.show"}));
  pump.Step();
  // Switching the object off and on must not announce it again, so the count stays at 2.
  o->SetActive(false);
  o->SetActive(true);
  pump.Step();
  EXPECT_EQ(heard.size(), 2u);

  // Two ways to stay silent: the button was never hooked to this reference, and the direct OnClick
  // finds an empty key.
  button->onClick.Invoke();
  reference->OnClick();
  EXPECT_EQ(heard.size(), 2u);

  // A setter names the reference from data; a click then raises its key.
  auto* setter = Add<GuiReferenceSetter>(Node(nullptr, "setter"), "id");
  setter->resultKeyPrefix = "hero_";
  setter->uiGuiReference = hooked;
  // The key is the prefix followed by the data value: "hero_" and "3" give "hero_3". A null value,
  // further down, leaves the prefix alone.
  setter->SetValueToField(JsonValue(R"("3")"));
  EXPECT_EQ(hooked->key, "hero_3");
  // The button was hooked while the key was still "hero_". The signal carries the new key, so the
  // key is read at the click and not when hooking.
  hookedButton->onClick.Invoke();
  EXPECT_EQ(heard.back(), "hero_3.click");
  EXPECT_EQ(FindGuiReference(p, "hero_3").rect, p->GetComponent<RectTransform>());
  setter->SetValueToField(nullptr);
  EXPECT_EQ(hooked->key, "hero_");
}

TEST_F(WidgetsTest, GroupsClosersAndSwitches) {
  // Asking a group for the state it has does nothing while the game runs.
  GameObject* o = Node(nullptr, "group");
  auto* group = o->AddComponent<UI_Group>();
  group->_group = ui::CreateRect("content", o->transform());
  group->CloseGroup();
  // The content is switched on behind the group's back while the group counts as closed. If
  // CloseGroup acted on a state it already has, the content would go off again; it stays on.
  group->_group->gameObject()->SetActive(true);
  group->CloseGroup();
  EXPECT_TRUE(group->_group->gameObject()->activeSelf());
  // A group with no content still keeps its flag. A new one counts as open, so one toggle closes
  // it.
  auto* flagOnly = Node(nullptr, "flag")->AddComponent<UI_Group>();
  flagOnly->ToggleGroup();
  EXPECT_FALSE(flagOnly->open());

  // The closer shuts its group when asked, and hears nothing after its destruction.
  group->OpenGroup();
  auto* closer = Node(nullptr, "closer")->AddComponent<UiCloserGroup>();
  closer->uiGroup = group;
  EventManager::OnRequireToCloseUI().Trigger();
  EXPECT_FALSE(group->open());
  group->OpenGroup();
  platform::Object::DestroyImmediate(closer->gameObject());
  EventManager::OnRequireToCloseUI().Trigger();
  EXPECT_TRUE(group->open());

  // The switches act on their targets as their own object is enabled and disabled.
  GameObject* holder = Node(nullptr, "holder");
  GameObject* shown = Node(nullptr, "shown");
  GameObject* hidden = Node(nullptr, "hidden");
  hidden->SetActive(false);
  // The lists are filled after the components are added, so the switches are exercised by turning
  // the holder off and on. The null entry must be skipped without stopping the others.
  holder->AddComponent<EnableOthersOnEnable>()->enableTargets = {hidden, nullptr};
  holder->AddComponent<DisableOthersOnDisable>()->disableTargets = {shown};
  holder->SetActive(false);
  EXPECT_FALSE(shown->activeSelf());
  holder->SetActive(true);
  EXPECT_TRUE(hidden->activeSelf());

  // A text-key button shows its translation and names itself by its key; an empty key keeps the name.
  testing_support::Translate("en", R"({"ok":"OK!"})");
  GameObject* b = ui::CreateButton("plain", nullptr, {100.0f, 40.0f}, "label", platform::Color::white)->gameObject();
  // The component finds the button and the label by itself; the test assigns neither and uses both
  // below.
  auto* uiButton = b->AddComponent<UiButton>();
  EXPECT_EQ(b->name(), "plain");
  uiButton->SetTextKey("ok");
  EXPECT_EQ(uiButton->uiText->text, "OK!");
  EXPECT_EQ(b->name(), "UiButton[ok]");
  int clicks = 0;
  uiButton->OnClick([&] { ++clicks; });
  uiButton->uiButton->onClick.Invoke();
  EXPECT_EQ(clicks, 1);
  testing_support::LogCapture log;
  // Without a button there is nothing to attach the handler to, so the call logs a message instead
  // of using a null pointer.
  Node(nullptr, "nothing")->AddComponent<UiButton>()->OnClick([] {});
  EXPECT_TRUE(log.Contains("UiButton: no Button component"));
}

TEST_F(WidgetsTest, ScrollBarIgnoresTheViewsJumpAndDoesNotFeedBack) {
  GameObject* viewObject = Node(nullptr, "view");
  auto* view = viewObject->AddComponent<platform::ScrollRect>();
  FixedThumbScrollBar* bar;
  {
    // The view must be assigned before the bar wakes up, as that is when it starts to follow the
    // view.
    platform::detail::BuildScope build;
    GameObject* barObject = Node(nullptr, "bar");
    bar = barObject->AddComponent<FixedThumbScrollBar>();
    bar->scrollRect = view;
  }
  int moves = 0;
  view->onValueChanged.AddListener([&](platform::Vector2) { ++moves; });
  int barChanges = 0;
  bar->onValueChanged.AddListener([&](float) { ++barChanges; });

  // The view's event is raised by hand, which gives exact positions without any real scrolling.
  // The bar takes the y value.
  view->onValueChanged.Invoke({0.0f, 0.3f});
  EXPECT_FLOAT_EQ(bar->value(), 0.3f);
  EXPECT_EQ(barChanges, 0);  // set without notify
  bar->SetValue(0.3f);
  view->onValueChanged.Invoke({0.0f, 1.0f});  // a rebuilt content: 0.3 -> 1 is a small move
  // A move over the full range is ignored: the bar stays at 1, but the remembered position is
  // reset to 0,0, and the next move is measured from there.
  view->onValueChanged.Invoke({0.0f, 0.0f});  // 1 -> 0: a jump
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  EXPECT_EQ(bar->prevValue, (platform::Vector2{0.0f, 0.0f}));
  view->onValueChanged.Invoke({0.0f, 1.0f});  // 0 -> 1 from the reset: a jump too
  EXPECT_FLOAT_EQ(bar->value(), 1.0f);
  view->onValueChanged.Invoke({0.0f, 0.5f});  // measured from 0,0
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);

  platform::Object::DestroyImmediate(bar);
  // The destroyed bar must not be reached by this event, while the view's other listener goes on
  // counting.
  view->onValueChanged.Invoke({0.0f, 0.6f});
  EXPECT_GE(moves, 1);
}

// ---- tabs ----

class TabsTest : public WidgetsTest {
 protected:
  // A bar of n buttons and `pages` pages, built dormant so the start index is set first.
  UITabs* MakeTabs(int n, int pages, int start = 0) {
    platform::detail::BuildScope build;
    GameObject* root = Node(nullptr, "tabs");
    GameObject* buttons = Node(root, "buttons");
    GameObject* contents = Node(root, "contents");
    for (int i = 0; i < n; ++i) {
      GameObject* b = Node(buttons, "tab" + std::to_string(i));
      b->AddComponent<platform::Image>();
      b->AddComponent<platform::Button>();
      b->AddComponent<UITabsButton>();
      auto* colour = b->AddComponent<UITabsSelectedChangeColor>();
      colour->_color = selectedColour;
      // Inverted, the mark is visible on unselected tabs and hidden on the selected one, the
      // opposite of the component's usual sense.
      Node(b, "mark")->AddComponent<UITabsSelectedSetActive>()->invert = true;
    }
    for (int i = 0; i < pages; ++i) Node(contents, "page" + std::to_string(i));
    auto* tabs = root->AddComponent<UITabs>();
    tabs->_buttons = buttons->transform();
    tabs->_contents = contents->transform();
    tabs->_button = start;
    // Subscribed before the scope ends, so the selection made at start is recorded too.
    tabs->onTabChanged.Subscribe(nullptr, [this](const int& i) { changes.push_back(i); });
    return tabs;
  }
  void SetUp() override {
    WidgetsTest::SetUp();
    selectedColour = platform::ScriptableObject::CreateInstance<SO_Color>();
    selectedColour->SetValue(platform::Color::green);
  }

  std::shared_ptr<SO_Color> selectedColour;
  std::vector<int> changes;
};

TEST_F(TabsTest, SelectionMarksItsButtonShowsItsPageAndClamps) {
  UITabs* tabs = MakeTabs(3, 5, 1);
  // With no buttons known the index 7 can only clamp to 0. That overwrites the start index, which
  // is why it is set to 1 again before the first frame.
  tabs->ShowTab(7);  // before start: no buttons found yet
  EXPECT_EQ(tabs->SelectedIndex(), 0);
  tabs->_button = 1;
  pump.Step();
  EXPECT_EQ(tabs->GetTabAmount(), 3);
  EXPECT_EQ(changes.back(), 1);
  platform::Transform* contents = tabs->_contents.get();
  std::vector<bool> pages;
  // There are more pages than buttons, so this also checks that the pages without a button are
  // switched off.
  for (int i = 0; i < 5; ++i) pages.push_back(contents->GetChild(i)->gameObject()->activeSelf());
  EXPECT_EQ(pages, (std::vector<bool>{false, true, false, false, false}));
  platform::Transform* buttons = tabs->_buttons.get();
  EXPECT_EQ(buttons->GetChild(1)->gameObject()->GetComponent<platform::Image>()->color, platform::Color::green);
  EXPECT_EQ(buttons->GetChild(0)->gameObject()->GetComponent<platform::Image>()->color, platform::Color::white);
  EXPECT_FALSE(buttons->GetChild(1)->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(buttons->GetChild(0)->GetChild(0)->gameObject()->activeSelf());

  changes.clear();
  // 2 is in range, the next index 3 clamps back to 2, and -1 clamps to 0. Choosing the tab that is
  // already selected is still reported, for ShowTab and for clicks alike, hence 2, 2, 0, 2, 2.
  tabs->ShowTab(2);
  tabs->ShowTab(tabs->SelectedIndex() + 1);
  tabs->ShowTab(-1);
  buttons->GetChild(2)->gameObject()->GetComponent<platform::Button>()->onClick.Invoke();
  buttons->GetChild(2)->gameObject()->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_EQ(changes, (std::vector<int>{2, 2, 0, 2, 2}));

  // A page for the selected index shows even without a button.
  tabs->_button = 4;
  tabs->Refresh();
  EXPECT_TRUE(contents->GetChild(4)->gameObject()->activeSelf());
}

struct Channel {
  std::string name;
};

// Counts how often it is deselected and then runs the base behaviour, so the marker still changes
// while the test can see repeated or stray calls.
class ChannelButton : public UIDynamicTabsButton<Channel> {
 public:
  ENGINE_TYPE_NAME(ChannelButton)
  int unselects = 0;
  void Unselect() override {
    ++unselects;
    UIDynamicTabsButton<Channel>::Unselect();
  }
};

class ChannelTabs : public UIDynamicTabs<Channel, ChannelButton> {
 public:
  ENGINE_TYPE_NAME(ChannelTabs)
};

TEST_F(TabsTest, DynamicTabsSelectOnceAndForgetRemovedButtons) {
  // The factory supplies the button, label and marker that the tab button works with. The tab bar
  // reaches it by its registered name, so this must come before the first AddButton.
  platform::Template::Register("ChannelButton", [] {
    GameObject* o = GameObject::Create("channel");
    auto* b = o->AddComponent<ChannelButton>();
    b->uiButton = o->AddComponent<platform::Button>();
    b->uiText = Node(o, "title")->AddComponent<platform::Text>();
    b->selectIamge = Node(o, "marker")->AddComponent<platform::Image>();
    return o;
  });
  auto* tabs = Node(nullptr, "channels")->AddComponent<ChannelTabs>();
  tabs->templateButton = platform::Template("ChannelButton");
  std::vector<std::string> selected;
  auto onSelect = [&](ChannelButton* b) { selected.push_back(b->Context()->name); };
  ChannelButton* world = tabs->AddButton({"world"}, "World", onSelect);
  ChannelButton* guild = tabs->AddButton({"guild"}, "Guild", onSelect);
  EXPECT_EQ(world->uiText->text, "World");
  // Adding buttons selects none of them; the first selection comes from a click.
  EXPECT_EQ(tabs->ContextOfSelectedButton(), std::nullopt);

  guild->uiButton->onClick.Invoke();
  // Clicking the selected button again is ignored: its callback does not run twice and it is not
  // deselected. Only the click on the other button deselects it, once.
  guild->uiButton->onClick.Invoke();
  world->uiButton->onClick.Invoke();
  EXPECT_EQ(selected, (std::vector<std::string>{"guild", "world"}));
  EXPECT_EQ(guild->unselects, 1);
  EXPECT_TRUE(world->selectIamge->gameObject()->activeSelf());
  EXPECT_FALSE(guild->selectIamge->gameObject()->activeSelf());
  EXPECT_EQ(tabs->GetButton([](const Channel& c) { return c.name == "guild"; }), guild);

  // Removed and refilled in one frame: the old buttons still exist, but the selection is gone.
  tabs->RemoveAllButtons();
  EXPECT_EQ(tabs->ContextOfSelectedButton(), std::nullopt);
  ChannelButton* trade = tabs->AddButton({"trade"}, "Trade", onSelect);
  // If the bar still remembered the removed button, this selection would deselect it and raise its
  // count from 0.
  tabs->SelectButton(trade);
  EXPECT_EQ(world->unselects, 0);
  EXPECT_EQ(tabs->ContextOfSelectedButton()->name, "trade");
  // Removed buttons last until the frame ends. After it only the new one is left to visit.
  pump.Step();
  int count = 0;
  tabs->ForEachButton([&](ChannelButton*) { ++count; });
  EXPECT_EQ(count, 1);
}

// ---- scene behaviours ----

TEST_F(WidgetsTest, RandomObjectEnablerNeverRepeatsWhileADrawDiffers) {
  auto objects = [&](int n) {
    std::vector<platform::Ref<GameObject>> list;
    for (int i = 0; i < n; ++i) {
      GameObject* o = Node(nullptr, "choice" + std::to_string(i));
      o->SetActive(false);
      list.emplace_back(o);
    }
    return list;
  };
  auto enable = [&](std::vector<platform::Ref<GameObject>> list, std::function<int(int)> draw = {}) {
    // The enabler makes its choice when the scope closes, so the list and the replacement draw
    // have to be in place before that.
    platform::detail::BuildScope build;
    auto* enabler = Node(nullptr, "enabler")->AddComponent<Engine::RandomObjectEnabler>();
    enabler->allObjects = std::move(list);
    if (draw) enabler->draw = std::move(draw);
  };
  const char* key = "nonRepeatingRandChoice";

  auto one = objects(1);
  enable(one);
  // The chosen index is saved under the key. The fallback of -1 tells a missing entry from a saved
  // 0.
  EXPECT_EQ(platform::PlayerPrefs::GetInt(key, -1), 0);
  EXPECT_TRUE(one[0]->activeSelf());

  // With 1 stored, a run of 101 draws of 1 keeps 1; one draw of 0 among them ends the run.
  int draws = 0;
  platform::PlayerPrefs::SetInt(key, 1);
  auto two = objects(2);
  // The draw can only give the stored index, so the search must have a limit or it would never
  // end: the first draw and 100 more, then the repeat is accepted.
  enable(two, [&](int) { ++draws; return 1; });
  EXPECT_EQ(draws, 101);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(key, -1), 1);
  draws = 0;
  auto again = objects(2);
  // Draws 1 to 49 repeat the stored 1 and are rejected. The 50th gives 0, which is taken at once,
  // so object 0 is enabled and object 1 stays off.
  enable(again, [&](int) { return ++draws < 50 ? 1 : 0; });
  EXPECT_EQ(draws, 50);
  EXPECT_TRUE(again[0]->activeSelf());
  EXPECT_FALSE(again[1]->activeSelf());

  // A stored index beyond the list is never drawn, so the first draw stands.
  platform::PlayerPrefs::SetInt(key, 5);
  draws = 0;
  auto three = objects(3);
  enable(three, [&](int count) { ++draws; return platform::Random::Range(0, count); });
  EXPECT_EQ(draws, 1);

  testing_support::LogCapture log;
  // An empty list has no valid index, so it ends in a log message and not in a draw.
  enable({});
  EXPECT_TRUE(log.Contains("nothing to choose from"));
}

TEST_F(WidgetsTest, ParticlesRunOnUnscaledTimeWhilePausedAndEmitAgainOnce) {
  GameObject* o = Node(nullptr, "particles");
  auto* system = o->AddComponent<platform::ParticleSystem>();
  auto* unscaled = o->AddComponent<Engine::UnscaledTimeParticle>();
  pump.StepWith(0.5);
  const float before = system->time();
  // At a time scale of 0 ordinary game time stands still. The two half-second frames must still
  // move the particles on by 1.0 in all.
  platform::Time::SetTimeScale(0.0f);
  pump.StepWith(0.5);
  pump.StepWith(0.5);
  EXPECT_NEAR(system->time(), before + 1.0f, 1e-4);
  EXPECT_TRUE(unscaled->wasSimulated);
  // Emission is turned off by hand so that the restart on the first unpaused frame can be seen to
  // turn it on again.
  system->emission.enabled = false;
  platform::Time::SetTimeScale(1.0f);
  pump.StepWith(0.5);
  EXPECT_TRUE(system->isPlaying());
  EXPECT_TRUE(system->emission.enabled);
  EXPECT_FALSE(unscaled->wasSimulated);
  // Turned off once more while the game runs normally: the next frame must leave it off, as the
  // restart belongs only to the return from a pause.
  system->emission.enabled = false;
  pump.StepWith(0.5);
  EXPECT_FALSE(system->emission.enabled);  // restarted once only
}

TEST_F(WidgetsTest, AnimationBehavioursSetTheirSpeeds) {
  GameObject* plain = Node(nullptr, "no animator");
  plain->AddComponent<Engine::AnimatorFrameRandomizer>();
  pump.Step();  // nothing to disturb

  GameObject* o = Node(nullptr, "animated");
  auto* animator = o->AddComponent<platform::Animator>();
  o->AddComponent<Engine::AnimatorFrameRandomizer>();
  pump.StepWith(0.05);
  // Shortly after the start the speed is a random whole number from 0 to 1999, which throws the
  // animation to a random frame. By 0.25 seconds it is back to 1.
  EXPECT_GE(animator->speed, 0.0f);
  EXPECT_LT(animator->speed, 2000.0f);
  EXPECT_EQ(animator->speed, std::floor(animator->speed));
  pump.StepWith(0.2);
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);

  platform::AnimationState* walk;
  {
    platform::detail::BuildScope build;
    GameObject* a = Node(nullptr, "clip");
    walk = a->AddComponent<platform::Animation>()->AddClip("walk", 2.0f);
    auto* speed = a->AddComponent<ConstantAnimationSpeed>();
    speed->_animationName = "walk";
    speed->_speed = 3.0f;
  }
  // The configured 3.0 arrives as the normalized speed unchanged, not scaled by the 2.0 given to
  // AddClip.
  EXPECT_FLOAT_EQ(walk->normalizedSpeed(), 3.0f);

  platform::Random::InitState(3);
  GameObject* r;
  {
    platform::detail::BuildScope build;
    r = Node(nullptr, "random rotation");
    auto* rotation = r->AddComponent<Engine::RandomRotation>();
    // Equal limits leave one possible result, so the angle is 30 whatever is drawn. They are set
    // inside the scope because the rotation is applied as it closes.
    rotation->from = rotation->to = {0.0f, 0.0f, 30.0f};
  }
  EXPECT_NEAR(r->transform()->localEulerAngles().z, 30.0f, 1e-3);
}

TEST_F(WidgetsTest, EnableInputMakesItsFieldEditableAndSignals) {
  GameObject* o = ui::CreateRect("edit", nullptr)->gameObject();
  o->AddComponent<platform::Button>();
  auto* field = Node(nullptr, "input")->AddComponent<platform::InputField>();
  field->readOnly = true;
  auto* enable = o->AddComponent<EnableInput>();
  enable->_input = field;
  // The field was assigned after the component was added, so the click has to look it up at that
  // moment.
  o->GetComponent<platform::Button>()->onClick.Invoke();
  EXPECT_FALSE(field->readOnly);
  EXPECT_EQ(heard, (std::vector<std::string>{"EnableInput.click"}));

  // The remote action raises its events and names a missing button id.
  testing_support::LogCapture log;
  GameObject* i = Node(nullptr, "remote");
  auto* input = i->AddComponent<platform::InputField>();
  // The missing id is reported as soon as the component is added, which is why the log capture
  // starts before this line.
  auto* remote = i->AddComponent<InputRemoteAction>();
  EXPECT_TRUE(log.Contains("no button id"));
  int changed = 0;
  remote->onChange = [&] { ++changed; };
  // One SetText raises the change event exactly once, though the handler was assigned only after
  // the component was already live.
  input->SetText("abc");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(remote->input(), input);
}

}  // namespace
