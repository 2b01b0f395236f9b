// The city binders read the city on screen once, at start; the leader portrait follows leader models.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityBinders.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Values.h"
#include "platform/core/Application.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiFactory.h"
#include "tests/city/CityScreenFixture.h"
#include "tests/data/AssetHub.h"

namespace city_test {
namespace {

// Each test puts a binder on a fresh object, steps the frame pump so that its start runs, and
// checks what it wrote. Binder() builds the object with its label, and ShowCityModel() opens city
// 1 and hands out the view's live model for a test to alter. The order matters: show the city,
// create the binder, set its fields, step, then check, because a later change to the model does
// not reach a binder that has run. The portrait test works differently: registering a leader model
// updates the picture at once, with no frame stepped.
class CityBindersTest : public CityScreenTest {
 protected:
  // A binder of kind T on a fresh object with a text, started in the next frame.
  template <class T>
  T* Binder(platform::Text** shown = nullptr) {
    // The scope lasts until the function returns, so the component, its label and the link between
    // them are all made inside it.
    platform::detail::BuildScope build;
    platform::RectTransform* rect = platform::ui::CreateRect("Binder", nullptr);
    T* binder = rect->gameObject()->AddComponent<T>();
    platform::Text* text = platform::ui::CreateLabel("Text", rect, {100.0f, 30.0f}, "unset");
    // For a kind without a reachable _text member this assignment is dropped at compile time, so
    // one helper serves texts and toggles; the label is created and handed out either way.
    if constexpr (requires { binder->_text; }) binder->_text = text;
    if (shown != nullptr) *shown = text;
    return binder;
  }
  CityModel& ShowCityModel() {
    CityView* view = ShowCity(1, [](CityModel& city) {
      city.name = "Alderbrook";
      city.ownerAttitude = AttitudeKind::Enemy;
    });
    return *view->model();
  }
};

TEST_F(CityBindersTest, TextBindersShowTheCityOnScreenOnceAndNothingOutsideIt) {
  platform::Text* outside = nullptr;
  Binder<AutoTextByCityName>(&outside);
  auto* toggleOutside = Binder<AutoToggleByCityAttitude>();
  toggleOutside->attitudes = std::vector<AttitudeKind>{AttitudeKind::Enemy};
  pump.Step();
  EXPECT_EQ(outside->text, "unset") << "no city view: the failure operation does nothing";
  EXPECT_FALSE(toggleOutside->gameObject()->activeSelf()) << "a toggle by attitude hides itself";

  CityModel& city = ShowCityModel();
  platform::Text *name = nullptr, *abstractName = nullptr, *owner = nullptr, *attitude = nullptr;
  Binder<AutoTextByCityName>(&name);
  Binder<AutoSetAbstrTextByCityName>(&abstractName);
  Binder<AutoCityOwnerName>(&owner);
  Binder<AutoTextByCityAttitudeName>(&attitude);
  pump.Step();
  EXPECT_EQ(name->text, "Alderbrook");
  EXPECT_EQ(abstractName->text, "Alderbrook");
  // ShowCityModel() sets no owner name. The label began as "unset", so an empty text proves that
  // the binder wrote to it.
  EXPECT_EQ(owner->text, "") << "no owner name: empty";
  EXPECT_EQ(attitude->text, "Enemy");
  city.name = "Renamed";
  pump.Step();
  EXPECT_EQ(name->text, "Alderbrook") << "applied once";

  // A view without a model: the name binders empty their text, the others fail and leave theirs.
  ShowCity(0);
  // Binder() points name and attitude at new labels that start as "unset", so the checks below do
  // not read the "Alderbrook" left in the earlier ones.
  Binder<AutoTextByCityName>(&name);
  Binder<AutoTextByCityAttitudeName>(&attitude);
  // In contrast to the attitude toggle without a city above, this one leaves its object active
  // when it has no model to read.
  auto* npc = Binder<AutoToggleByCityOwnerIsNpc>();
  pump.Step();
  EXPECT_EQ(name->text, "");
  EXPECT_EQ(attitude->text, "unset");
  EXPECT_TRUE(npc->gameObject()->activeSelf());
}

TEST_F(CityBindersTest, TogglesFollowTheOwnerAndTheFirstColourEntryDecides) {
  CityModel& city = ShowCityModel();
  struct NpcCase {
    bool ownerIsNpc;
    bool activeIfNpc;
    bool active;
  };
  // The toggle is active just when both flags are true. _activeIfNpc = false does not invert the
  // test: an owner who is no NPC then gets an inactive object too.
  for (const NpcCase c : {NpcCase{true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}}) {
    city.ownerIsNpc = c.ownerIsNpc;
    // A new binder is needed for each case, since one that has started does not read the owner
    // again.
    auto* toggle = Binder<AutoToggleByCityOwnerIsNpc>();
    toggle->_activeIfNpc = c.activeIfNpc;
    pump.Step();
    EXPECT_EQ(toggle->gameObject()->activeSelf(), c.active) << c.ownerIsNpc << " " << c.activeIfNpc;
  }

  using C = AutoToggleByCityAttitude::CompareType;
  struct AttitudeCase {
    C compare;
    std::optional<std::vector<AttitudeKind>> list;
    bool active;
  };
  // The city's attitude is Enemy throughout. NonEquals with {Ally} therefore shows the object,
  // while a missing list hides it even under NonEquals, where an absent match might seem to pass.
  const AttitudeCase attitudeCases[] = {{C::Equals, std::vector{AttitudeKind::Ally, AttitudeKind::Enemy}, true},
                                        {C::Equals, std::vector{AttitudeKind::Ally}, false},
                                        {C::NonEquals, std::vector{AttitudeKind::Ally}, true},
                                        {C::NonEquals, std::vector{AttitudeKind::Enemy}, false},
                                        {C::NonEquals, std::nullopt, false}};
  for (const AttitudeCase& c : attitudeCases) {
    auto* toggle = Binder<AutoToggleByCityAttitude>();
    toggle->_compareType = c.compare;
    toggle->attitudes = c.list;
    pump.Step();
    EXPECT_EQ(toggle->gameObject()->activeSelf(), c.active) << static_cast<int>(c.compare);
  }

  auto red = std::make_shared<SO_Color>();
  red->SetValue(platform::Color(1, 0, 0, 1));
  auto blue = std::make_shared<SO_Color>();
  blue->SetValue(platform::Color(0, 0, 1, 1));
  // The first entry for Enemy ends the search even though it holds no colour: the red one behind
  // it is not used and the text is white.
  const std::vector<AutoTextColorByCityAttitude::Data> firstUnset = {
      {AttitudeKind::Enemy, nullptr}, {AttitudeKind::Enemy, red}};
  // The Ally entry is passed over, the first Enemy entry gives red, and the later blue for Enemy
  // has no effect.
  const std::vector<AutoTextColorByCityAttitude::Data> firstRed = {
      {AttitudeKind::Ally, blue}, {AttitudeKind::Enemy, red}, {AttitudeKind::Enemy, blue}};
  const std::pair<std::vector<AutoTextColorByCityAttitude::Data>, platform::Color> colourCases[] = {
      {AutoTextColorByCityAttitude().colors, platform::Color::white},  // the default entries hold no colours
      {firstUnset, platform::Color::white},
      {firstRed, platform::Color(1, 0, 0, 1)}};
  for (const auto& [colors, expected] : colourCases) {
    platform::Text* text = nullptr;
    Binder<AutoTextColorByCityAttitude>(&text)->colors = colors;
    pump.Step();
    EXPECT_EQ(text->color, expected);
  }
}

TEST_F(CityBindersTest, TheLeaderPortraitTakesEveryLeaderModel) {
  platform::Application::SetPlaying(true);
  asset_test::AssetHub hub(AssetTables::Load<SO_Database>("Tables/Database"));
  auto* portrait = Binder<Auto::AutoCityLeaderIcon>();
  portrait->leaderIcon = platform::ui::CreateImage("Portrait", portrait->transform(), {64.0f, 64.0f});

  auto leader = std::make_shared<CityLeaderModel>();
  leader->modelId = std::make_shared<CityLeaderModelId>();
  // The id "-1" stands for no picture of its own and resolves to the sprite named "empty-slots",
  // not to a null sprite.
  leader->leaderIcon = "-1";
  leader->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_NE(portrait->leaderIcon->sprite, nullptr);
  EXPECT_EQ(portrait->leaderIcon->sprite->name(), "empty-slots");

  auto hero = std::make_shared<CityLeaderModel>();
  hero->modelId = std::make_shared<CityLeaderModelId>();
  hero->leaderIcon = "knight";
  hero->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  ASSERT_NE(portrait->leaderIcon->sprite, nullptr);
  // A second leader with another model object replaces the first one's picture, so the portrait is
  // not tied to the leader it saw first. The expected sprite comes from this test's own hub.
  EXPECT_EQ(portrait->leaderIcon->sprite, hub.hub->_database->GetHeroIcon("knight"));

  // Immediate destruction matters, because the next registration follows without a frame. Nothing
  // is checked after it: the test passes by getting through that call.
  platform::Object::DestroyImmediate(portrait->gameObject());
  leader->RegisterModel(ModelRegisterKind::ReceivedFromServer);  // no handler of the destroyed portrait is left
  platform::Application::SetPlaying(false);
}

}  // namespace
}  // namespace city_test
