// The city screen's counters: what they show, when they punch and when they make a gain label.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/CityResourceWidgets.h"
#include "data/assets/SO_Values.h"
#include "data/core/AppService.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/render/ValueAnimation.h"
#include "platform/ui/UiFactory.h"
#include "city/ResourceWidgets.h"
#include "presentation/widgets/UI_Progress.h"
#include "tests/city/CityScreenFixture.h"

namespace city_test {
namespace {

using K = ResourceKind;

// Drives the counters through real changes and checks what the player would see. Amounts are set
// on the ResourceManager's maps, changed with AddResource, or replaced by registering a model; the
// tests then read the counter's texts, progress share, punch count and gain labels. The manager's
// maps are written before a counter is built when its starting amount matters, because a counter
// shows its amount as soon as it is built.
class CityResourceWidgetsTest : public CityScreenTest {
 protected:
  void SetUp() override {
    CityScreenTest::SetUp();
    // The template starts at x 12, away from where a shown label belongs, so the position checked
    // in the first test can only come from the widget code and not from the template.
    platform::Template::Register("TestGainLabel", [] {
      platform::RectTransform* rect = platform::ui::CreateRect("GainLabel", nullptr, {80.0f, 30.0f});
      auto* changed = rect->gameObject()->AddComponent<UI_ResourceChanged>();
      changed->_text = platform::ui::CreateLabel("Text", rect, {80.0f, 30.0f}, "");
      rect->SetAnchoredPosition(platform::Vector2(12.0f, 0.0f));
      return rect->gameObject();
    });
  }

  // The fields are filled in while the build scope is open, and the finished counter already shows
  // its amount when this returns. Without the template the counter has nothing to make gain labels
  // from.
  UICityResource* Counter(K kind, bool withTemplate = true) {
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Counter", nullptr, {200.0f, 60.0f});
    auto* counter = rect->gameObject()->AddComponent<UICityResource>();
    counter->_type = kind;
    counter->_textCurrent = platform::ui::CreateLabel("Current", rect, {100.0f, 30.0f}, "");
    counter->_textIncome = platform::ui::CreateLabel("Income", rect, {100.0f, 30.0f}, "");
    counter->_progress = rect->gameObject()->AddComponent<UI_Progress>();
    if (withTemplate) counter->_templateChanged = platform::Template("TestGainLabel");
    return counter;
  }
  // The gain labels under the counter, last sibling last.
  static std::vector<std::string> GainLabels(UICityResource* counter) {
    std::vector<std::string> shown;
    // The counter's Current and Income texts are children too, so only children carrying a
    // UI_ResourceChanged are counted.
    platform::Transform* t = counter->transform();
    for (int i = 0; i < t->childCount(); ++i)
      if (auto* label = t->GetChild(i)->gameObject()->GetComponent<UI_ResourceChanged>())
        shown.push_back(label->_text->text);
    return shown;
  }
};

TEST_F(CityResourceWidgetsTest, ACounterPunchesAndMakesGainLabelsOnlyForRealChanges) {
  // Written straight into the maps before the counter exists, so no change reaches it: 30 of 120
  // gives the starting share of 0.25.
  manager().current()->map->Set(K::WOOD, 30);
  manager().cityResources()->maximum->map->Set(K::WOOD, 120);
  UICityResource* counter = Counter(K::WOOD);
  EXPECT_EQ(counter->_textCurrent->text, "30") << "enabling shows the amount";
  EXPECT_FLOAT_EQ(counter->_progress->percentage(), 0.25f);
  EXPECT_EQ(counter->punches(), 0) << "the first call only sets the counter up";
  EXPECT_TRUE(GainLabels(counter).empty()) << "and shows no gain";

  manager().AddResource(K::WOOD, 15);
  EXPECT_EQ(counter->_textCurrent->text, "45");
  EXPECT_EQ(counter->punches(), 1);
  // The label shows the gain and not the new total: 30 + 15 makes 45, and the label reads 15.
  EXPECT_EQ(GainLabels(counter), (std::vector<std::string>{"15"}));
  // The two text labels were made with the counter, so the gain label made later is the last
  // child.
  platform::Transform* label = counter->transform()->GetChild(counter->transform()->childCount() - 1);
  auto* rect = dynamic_cast<platform::RectTransform*>(label);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(0.0f, -65.0f)) << "at the counter, then below it";

  // A refresh without a delta (a player model, a model with the same amount) punches, but makes no label.
  Resources(1, Amounts({{K::WOOD, 45}}), Amounts({{K::WOOD, 90}}), Income({{K::WOOD, 7200}}))
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(counter->punches(), 2);
  EXPECT_EQ(GainLabels(counter).size(), 1u);
  // The amount is still 45, but the model brought a maximum of 90, and 45 / 90 is 0.5.
  EXPECT_FLOAT_EQ(counter->_progress->percentage(), 0.5f) << "the new maximum";
  EXPECT_EQ(counter->_textIncome->text, "7,200");

  // Destroyed at once, since no frame runs before the next change is made.
  platform::Object::DestroyImmediate(counter->gameObject());
  manager().AddResource(K::WOOD, 1);  // no handler of the destroyed counter is left
}

// Quick changes restart the punch from the icon's own size, so the icon never stays grown.
TEST_F(CityResourceWidgetsTest, TheIconsPunchRestartsFromItsOwnSizeAndEndsThere) {
  // Running animations are shared by the whole process, so they are cleared here and again at the
  // end; otherwise runningCount would include those of other tests.
  platform::ValueAnimation::Reset();
  manager().current()->map->Set(K::WOOD, 30);
  UICityResource* counter = Counter(K::WOOD);
  platform::Image* icon = platform::ui::CreateImage("Icon", counter->transform(), {40.0f, 40.0f});
  // The counter was built without an icon; it must have one before the first change, or there is
  // nothing to punch.
  counter->_icon = icon;
  platform::Transform* t = icon->transform();
  const platform::Vector3 rest = t->localScale();
  manager().AddResource(K::WOOD, 5);
  EXPECT_EQ(platform::ValueAnimation::runningCount(), 1);
  platform::ValueAnimation::Update(0.05f);
  EXPECT_NE(t->localScale(), rest) << "punching";
  // The second change comes while the icon is off its resting scale. A punch that took the current
  // scale as its base would leave the icon at a wrong size.
  manager().AddResource(K::WOOD, 5);
  EXPECT_EQ(platform::ValueAnimation::runningCount(), 1) << "the first punch ended, the second runs";
  platform::ValueAnimation::Update(0.05f);
  // With the step before, 1.4 seconds have passed since the second punch began, enough for it to
  // finish.
  platform::ValueAnimation::Update(1.35f);
  EXPECT_EQ(platform::ValueAnimation::runningCount(), 0);
  EXPECT_EQ(t->localScale(), rest);
  platform::ValueAnimation::Reset();
}

TEST_F(CityResourceWidgetsTest, ACounterWithoutAMaximumShowsNoShareAndNoDebugForm) {
  // Only the current amount is set, so Maximum() gives -1 and the share stays 0 instead of being
  // worked out as 1500 / -1.
  manager().current()->map->Set(K::FOOD, 1500);
  UICityResource* counter = Counter(K::FOOD, false);
  EXPECT_EQ(counter->Maximum(), -1);
  EXPECT_FLOAT_EQ(counter->_progress->percentage(), 0.0f);
  manager().AddResource(K::FOOD, 5);
  EXPECT_TRUE(GainLabels(counter).empty()) << "no template: no label";

  UICityResource* gold = Counter(K::GOLD, false);
  EXPECT_EQ(gold->_textCurrent->text, "0") << "no player: 0";
  // Gold comes from the player model and not from the city's amounts, so registering a player is
  // what moves this counter from 0.
  Player(Amounts({{K::GOLD, 2500}}))->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(gold->_textCurrent->text, AppService::GetShortNumber(2500));
  EXPECT_FLOAT_EQ(gold->_progress->percentage(), 0.0f) << "player-wide kinds have no maximum";
}

TEST_F(CityResourceWidgetsTest, AnIncomeLabelFormatsTheCurrencyText) {
  UICityResourceIncome* plain = nullptr;
  UICityResourceIncome* formatted = nullptr;
  {
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Income", nullptr, {200.0f, 60.0f});
    // Both labels sit on one object and listen for the same kind; they differ only in that this
    // one has no format.
    plain = rect->gameObject()->AddComponent<UICityResourceIncome>();
    plain->_type = K::WOOD;
    plain->_text = platform::ui::CreateLabel("Plain", rect, {100.0f, 30.0f}, "");
    formatted = rect->gameObject()->AddComponent<UICityResourceIncome>();
    formatted->_type = K::WOOD;
    formatted->_text = platform::ui::CreateLabel("Formatted", rect, {100.0f, 30.0f}, "");
    formatted->_format = std::make_shared<SO_String>();
    formatted->_format->SetValue("+{0}/h");
  }

  // The old amount is 0 and the new one 1250; the labels show the new amount with a thousands
  // separator, and the format's {0} is replaced by that finished text.
  EventManager::FireEventCityResourceIncomeChanged(std::make_shared<EventManager::CityResourceEvent>(K::WOOD, 0, 1250));
  EXPECT_EQ(plain->_text->text, "1,250");
  EXPECT_EQ(formatted->_text->text, "+1,250/h");
}

}  // namespace
}  // namespace city_test
