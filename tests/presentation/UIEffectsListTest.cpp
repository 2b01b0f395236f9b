// The destructor effect with the data-bound GUI: each squash and the fade on a fake clock, a list item
// that is not reused while it dies and is reused once it has been hidden, and the destructor's failure
// cases; the auto-focus pulse and the button bounce.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiList.h"
#include "presentation/gui/GuiSettings.h"
#include "presentation/ui/AnimatedUIDestructor.h"
#include "presentation/ui/AutoFocusButton.h"
#include "presentation/ui/ButtonScaling.h"
#include "presentation/ui/TweenScale.h"
#include "tests/presentation/GuiFixture.h"
#include "tests/support/LogCapture.h"

using namespace gui_test;
using platform::GameObject;
using platform::Ref;
using platform::Vector3;
using Type = AnimatedUIDestructor::TransformationType;

namespace {

constexpr const char* kItem = "EffectsTestItem";

class UIEffectsListTest : public GuiSceneTest {
 protected:
  void SetUp() override {
    GuiSceneTest::SetUp();
    pump.SetDelta(0.1);
    pump.Step();  // a frame time of 0.1 s from here on
    platform::Template::Register(kItem, [] {
      GameObject* root = GameObject::Create<platform::RectTransform>("Item");
      root->AddComponent<platform::Image>();
      root->AddComponent<EchoField>();
      return root;
    });
  }
  // The stagger counters are static and the animation switches are global. Left as they are, the
  // next test's first button would not start at delay 0, and the test that expects the switches
  // off would see a bounce.
  void TearDown() override {
    Engine::ButtonScaling::ResetDelay();
    GuiSettings::SetButtonAnimationsForTesting(false, false);
    GuiSceneTest::TearDown();
  }

  // A destructor on its own object, for a target built as a template builds it (fields set before waking).
  static AnimatedUIDestructor* Destructor(platform::RectTransform* target, Type type, bool hideOnly = false) {
    GameObject* host = GameObject::Create("Destructor");
    // The host stays inactive while the fields are written, because the destructor checks its
    // target on waking and logs an error if it cannot work with it.
    host->SetActive(false);
    auto* destructor = host->AddComponent<AnimatedUIDestructor>();
    destructor->_target = target;
    destructor->_transformationType = type;
    destructor->_duration = 1.0f;
    destructor->_hideOnly = hideOnly;
    host->SetActive(true);
    return destructor;
  }
  static platform::RectTransform* Target(Vector3 scale = Vector3::one) {
    GameObject* object = GameObject::Create<platform::RectTransform>("Target");
    object->AddComponent<platform::Image>();
    object->transform()->SetLocalScale(scale);
    return static_cast<platform::RectTransform*>(object->transform());
  }

  testing_support::LogCapture log;
};

TEST_F(UIEffectsListTest, EachTransformationSquashesOrFadesThenRemoves) {
  struct Case {
    Type type;
    Vector3 halfway;
    float alpha;
  };
  // From (1, 2, 1) over 1 s: the trigger's own step and four frames take half.
  const Case cases[] = {
      {Type::HorizontalSquash, {0.5f, 2, 1}, 1},
      {Type::VerticalSquash, {1, 1.5f, 1}, 1},
      {Type::CombinedSquash, {0.5f, 0.5f, 1}, 1},
      {Type::Fadeout, {1, 2, 1}, 0.5f},
  };
  // A squash takes off a fixed amount over the duration, not a share of the scale: after 0.5 s the
  // vertical one has brought y from 2 to 1.5, not to 1. The combined one gives y the same value as
  // x, so y goes from 2 to 0.5. The end is set by time, so a y that started at 2 is still well
  // above zero when the target is destroyed.
  for (const Case& c : cases) {
    platform::RectTransform* target = Target({1, 2, 1});
    Ref<GameObject> alive(target->gameObject());
    AnimatedUIDestructor* destructor = Destructor(target, c.type);
    destructor->Trigger();
    pump.Step(4);
    const Vector3 scale = target->localScale();
    EXPECT_NEAR(scale.x, c.halfway.x, 1e-4f) << static_cast<int>(c.type);
    EXPECT_NEAR(scale.y, c.halfway.y, 1e-4f) << static_cast<int>(c.type);
    EXPECT_EQ(scale.z, 1.0f);
    EXPECT_NEAR(target->GetComponent<platform::Image>()->color.a, c.alpha, 1e-4f);
    pump.Step(8);
    EXPECT_FALSE(alive) << "destroyed at the end: " << static_cast<int>(c.type);
    EXPECT_FALSE(destructor->isRunning());
  }
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(UIEffectsListTest, TriggerWhileRunningChangesNothingAndASlowClockEndsIncomplete) {
  platform::RectTransform* target = Target();
  AnimatedUIDestructor* destructor = Destructor(target, Type::HorizontalSquash, true);
  destructor->Trigger();
  pump.Step(5);
  // Restarting here would move the end to about 1.5 s, and the target would still be active after
  // the 6 frames below. With the end time kept, those frames pass 1 s and the target is hidden.
  destructor->Trigger();  // the end time stays
  pump.Step(6);
  EXPECT_FALSE(target->gameObject()->activeSelf());
  EXPECT_FALSE(destructor->isRunning());

  // Half-speed game time: the end still comes after 1 s of real time, at about half the squash.
  target->gameObject()->SetActive(true);
  target->SetLocalScale(Vector3::one);
  platform::Time::SetTimeScale(0.5f);
  // One frame is pumped before the trigger so that the halved frame time is already in force for
  // its own first step.
  pump.Step();
  destructor->Trigger();
  pump.Step(12);
  EXPECT_FALSE(target->gameObject()->activeSelf());
  // The squash follows game time, 0.05 a frame, while the end follows real time. Ten steps take
  // off about 0.5, and the tolerance allows one step more or less.
  EXPECT_NEAR(target->localScale().x, 0.5f, 0.051f) << "ended before the squash was complete";
}

TEST_F(UIEffectsListTest, AHiddenDyingListItemIsSkippedUntilItIsGone) {
  GameObject* top = GameObject::Create("Popup");
  auto* panel = top->AddComponent<GuiPanel>();
  GameObject* listObject = Node(top, "List");
  auto* list = Add<GuiList>(listObject, "rows");
  list->templateItemSource = platform::Template(kItem);
  // Wraps the rows as the object the panel binds, so "[1,2]" becomes {"rows":[1,2]}; the key has
  // to match the name the list was added under.
  auto fill = [&](const char* rows) {
    panel->Init(nullptr);
    panel->SetValueToField(JsonValue(std::string("{\"rows\":") + rows + "}"));
  };
  // Lists the active items only, since fields also keeps hidden ones. The unchecked cast to
  // ProbeField holds because the items come from the kItem template, which adds an EchoField.
  auto shown = [&] {
    std::vector<std::string> values;
    for (const auto& item : list->fields)
      if (item && item->gameObject()->activeSelf())
        values.push_back(item->gameObject()->name() + "=" + static_cast<ProbeField*>(item.get())->last());
    return values;
  };
  fill("[1,2]");
  ASSERT_EQ(list->fields.size(), 2u);
  auto* dying = static_cast<platform::RectTransform*>(list->fields[0]->transform());
  AnimatedUIDestructor* destructor = Destructor(dying, Type::CombinedSquash, true);
  destructor->Trigger();
  EXPECT_TRUE(list->fields[0]->PreventReuse());

  // The dying item keeps its place at index 0 and its old value 1, so 7 and 8 need two other
  // items: one is there and one is created, which makes three.
  fill("[7,8]");
  EXPECT_EQ(list->fields.size(), 3u) << "a new item takes the dying one's place";
  EXPECT_EQ(static_cast<ProbeField*>(list->fields[0].get())->last(), "1");

  pump.Step(12);
  EXPECT_FALSE(list->fields[0]->gameObject()->activeSelf());
  EXPECT_FALSE(list->fields[0]->PreventReuse()) << "hidden, it may be reused";
  // Three rows now fit the three items without a new one: the hidden item takes the first row, 5,
  // and is switched on again.
  fill("[5,6,9]");
  EXPECT_EQ(static_cast<ProbeField*>(list->fields[0].get())->last(), "5");
  EXPECT_EQ(shown().size(), 3u);
}

TEST_F(UIEffectsListTest, DestructorFailureCases) {
  // Without a target: an error at creation, then Trigger does nothing.
  GameObject* host = GameObject::Create("Lonely");
  host->SetActive(false);
  auto* lonely = host->AddComponent<AnimatedUIDestructor>();
  lonely->_activateOnCreation = true;
  host->SetActive(true);
  // One error, although activation on creation is set: the start that follows the failed check
  // adds no second message.
  ASSERT_EQ(log.Texts(platform::LogType::Error).size(), 1u);
  EXPECT_NE(log.Texts(platform::LogType::Error)[0].find("no target"), std::string::npos);
  lonely->Trigger();
  EXPECT_FALSE(lonely->isRunning());

  // A fade of a target without a graphic: logged at creation; a trigger then ends at once.
  log.Clear();
  GameObject* bare = GameObject::Create<platform::RectTransform>("Bare");
  Ref<GameObject> bareAlive(bare);
  AnimatedUIDestructor* fade = Destructor(static_cast<platform::RectTransform*>(bare->transform()), Type::Fadeout);
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 1u);
  fade->Trigger();
  // One frame is enough, far less than the 1 s duration, because there is nothing to fade. The
  // target is still removed, as hideOnly is off.
  pump.Step();
  EXPECT_FALSE(bareAlive);

  // An unknown type is raised out of range and logged where the routine ends; the target stays.
  log.Clear();
  platform::RectTransform* target = Target();
  AnimatedUIDestructor* odd = Destructor(target, static_cast<Type>(9));
  odd->Trigger();
  pump.Step();
  // Inside the routine the exception is caught, logged once and ends the run before the target is
  // removed; only a direct call to ProcessAnimationFrame lets it through to the caller.
  EXPECT_EQ(log.Texts(platform::LogType::Error).size(), 1u);
  EXPECT_FALSE(odd->isRunning());
  EXPECT_THROW(odd->ProcessAnimationFrame(), std::out_of_range);
  EXPECT_TRUE(target->gameObject()->activeSelf());

  // Created with activation on: starts by itself.
  platform::RectTransform* eager = Target();
  GameObject* eagerHost = GameObject::Create("Eager");
  eagerHost->SetActive(false);
  auto* auto_ = eagerHost->AddComponent<AnimatedUIDestructor>();
  auto_->_target = eager;
  auto_->_transformationType = Type::VerticalSquash;
  auto_->_activateOnCreation = true;
  eagerHost->SetActive(true);
  EXPECT_TRUE(auto_->isRunning());
}

TEST_F(UIEffectsListTest, AutoFocusSetCases) {
  EXPECT_EQ(Engine::AutoFocusButton::Set(nullptr), nullptr);

  GameObject* locked = GameObject::Create("Locked");
  locked->AddComponent<platform::Button>()->SetInteractable(false);
  EXPECT_EQ(Engine::AutoFocusButton::Set(locked), nullptr);
  GameObject* off = GameObject::Create("Off");
  off->AddComponent<platform::Button>()->SetEnabled(false);
  EXPECT_EQ(Engine::AutoFocusButton::Set(off), nullptr);
  // Two lines for three refusals: a null object is turned down silently, a locked or disabled
  // button with a message. The comparison is exact, so the spelling must match the logged text.
  EXPECT_EQ(log.Texts(platform::LogType::Log), (std::vector<std::string>{"Autofocus button is not enableeeed",
                                                   "Autofocus button is not enableeeed"}));

  GameObject* plain = GameObject::Create("Plain");
  auto* focus = Engine::AutoFocusButton::Set(plain);
  ASSERT_NE(focus, nullptr) << "an object without a button gets the component";
  EXPECT_EQ(focus->autoFocusButton.get(), plain);
  // A second call returns the component already there, so repeated calls do not stack pulses on
  // one object.
  EXPECT_EQ(Engine::AutoFocusButton::Set(plain), focus);
}

TEST_F(UIEffectsListTest, AutoFocusPulsesAfterFiveSecondsBetweenItsScaleAnd110Percent) {
  GameObject* object = GameObject::Create("Ok");
  object->AddComponent<platform::Button>();
  object->transform()->SetLocalScale({2, 2, 2});
  auto* focus = Engine::AutoFocusButton::Set(object);
  ASSERT_NE(focus, nullptr);
  pump.StepSeconds(4.9);
  EXPECT_EQ(object->GetComponent<Engine::TweenScale>(), nullptr);
  pump.StepSeconds(0.3);
  auto* tween = object->GetComponent<Engine::TweenScale>();
  ASSERT_NE(tween, nullptr);
  EXPECT_EQ(tween->from, Vector3(2, 2, 2));
  // The far end is an absolute scale of 1.1, not 110 percent of the object's own: this button, at
  // scale 2, shrinks to 1.1 and comes back.
  EXPECT_EQ(tween->to, Vector3(1.1f, 1.1f, 1.1f));
  EXPECT_EQ(tween->style, Engine::UITweener::Style::PingPong);
  EXPECT_EQ(tween->method, Engine::UITweener::Method::BounceOut);
  pump.Step(40);
  EXPECT_TRUE(tween->enabled()) << "pulses for as long as the component lives";

  focus->RemoveAutofocus();
  pump.Step();
  EXPECT_EQ(object->GetComponent<Engine::AutoFocusButton>(), nullptr);
  EXPECT_EQ(object->GetComponent<Engine::TweenScale>(), nullptr);
}

TEST_F(UIEffectsListTest, ButtonScalingOnlyStartsWhileItsSwitchesAreOff) {
  GameObject* button = GameObject::Create("Button");
  auto* scaling = button->AddComponent<Engine::ButtonScaling>();
  // With the switches off the button counts as started at once; it keeps its full scale and gets
  // no holder above it.
  EXPECT_TRUE(scaling->started);
  pump.Step(3);
  EXPECT_EQ(button->transform()->localScale(), Vector3::one);
  EXPECT_EQ(button->transform()->parent(), nullptr);
}

TEST_F(UIEffectsListTest, ButtonScalingBouncesInStaggeredAndBreathes) {
  GuiSettings::SetButtonAnimationsForTesting(true, true);
  GameObject* row = GameObject::Create("Row");
  std::vector<Engine::ButtonScaling*> buttons;
  for (int i = 0; i < 6; ++i) {
    GameObject* b = Node(row, "B" + std::to_string(i));
    b->transform()->SetLocalPosition({static_cast<float>(i), 0, 0});
    buttons.push_back(b->AddComponent<Engine::ButtonScaling>());
  }
  // Each button waits 0.07 s longer than the one before, up to 0.28 s for the fifth; the sixth
  // starts again at 0. The running count below does not wrap and reaches 6.
  const float delays[] = {0, 0.07f, 0.14f, 0.21f, 0.28f, 0};
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(buttons[i]->tweenScale);
    EXPECT_NEAR(buttons[i]->tweenScale->delay, delays[i], 1e-6f) << i;
    EXPECT_EQ(buttons[i]->tweenScale->method, Engine::UITweener::Method::BounceIn);
    EXPECT_EQ(buttons[i]->transform()->localScale(), Vector3::zero);
    EXPECT_FALSE(buttons[i]->started);
  }
  EXPECT_EQ(Engine::ButtonScaling::buttonCount, 6);

  // 1.5 s covers the longest wait of 0.28 s and the bounce after it, so all six are at full scale.
  pump.Step(15);
  for (auto* b : buttons) {
    EXPECT_TRUE(b->started);
    EXPECT_EQ(b->transform()->localScale(), Vector3::one);
    ASSERT_TRUE(b->parentScaleObject);
    EXPECT_EQ(b->parentScaleObject->gameObject()->name(), b->gameObject()->name() + "_parentScale");
    EXPECT_EQ(b->transform()->parent(), b->parentScaleObject.get());
    EXPECT_EQ(b->parentScaleObject->parent(), row->transform());
  }
  EXPECT_NEAR(buttons[3]->transform()->localPosition().x, 3.0f, 1e-5f) << "the holder at the parent's origin";
  // The sway is applied to the holder between row and button, so the button's own scale stays at
  // one. It adds at most 1 percent and leaves z alone.
  const Vector3 breath = buttons[0]->parentScaleObject->localScale();
  EXPECT_GE(breath.x, 1.0f);
  EXPECT_LE(breath.x, 1.01f);
  EXPECT_EQ(breath.z, 1.0f);
  pump.Step();
  EXPECT_NE(buttons[0]->parentScaleObject->localScale(), breath) << "it sways each frame";

  Engine::ButtonScaling::ResetDelay();
  EXPECT_EQ(Engine::ButtonScaling::delay, 0);
  EXPECT_EQ(Engine::ButtonScaling::buttonCount, 0);
}

}  // namespace
