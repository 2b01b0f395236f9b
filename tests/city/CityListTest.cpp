// The list of the player's cities against the local server: refills that send nothing and choose the last
// selected city again, a player without a last city, without cities or without a model, each of the two
// switches alone, and indices outside the list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "worldmap/CityList.h"
#include "content/WorldMap.h"
#include "foundation/json/FormValue.h"
#include "platform/render/Camera.h"
#include "presentation/views/ViewManager.h"
#include "data/models/WorldMapModel.h"
#include "worldmap/WorldMapView.h"
#include "data/models/CityResourcesModel.h"
#include "data/models/PlayerLocalModel.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Dropdown.h"
#include "tests/city/CityServerFixture.h"

namespace {

using platform::Vector3;

// The position is derived from the id as (id, -id), so city 9 lies at (9, -9) and a test can tell
// from a coordinate which city was used.
std::shared_ptr<CityInfo> Info(std::int64_t id, const std::string& name) {
  auto city = std::make_shared<CityInfo>();
  city->id = id;
  city->name = name;
  city->pos = MapPosition::Create(static_cast<std::int32_t>(id), -static_cast<std::int32_t>(id));
  return city;
}

// Runs the list against scripted answers. The tests read what it asked for from the names in
// started and from the bodies sent.
class CityListTest : public city_test::CityServerTest {
 protected:
  // Both requests a list can send get an answer before any list exists.
  CityListTest() {
    Script("rest/city/view", R"({"_t":"TaskOk"})");
    Script("rest/city/setCurrent", R"({"_t":"TaskOk"})");
  }
  // A player with the cities, last in the one of that id (0: none), registered as the server would.
  static std::shared_ptr<PlayerLocalModel> Player(std::vector<std::shared_ptr<CityInfo>> cities, std::int64_t last) {
    // Each call uses the same player id, so a second call stands for a change of the same player
    // and not for another one.
    auto player = std::make_shared<PlayerLocalModel>();
    auto id = std::make_shared<PlayerModelId>();
    id->id = 1;
    player->modelId = id;
    player->cities = std::make_shared<std::vector<std::shared_ptr<CityInfo>>>(std::move(cities));
    // Zero leaves the field null, which is a different case from an id that matches no city.
    if (last != 0) {
      player->lastSelectedCity = std::make_shared<CityModelId>();
      player->lastSelectedCity->id = last;
    }
    // Registering is what a running list reacts to: calling this again while a list is up refills
    // it.
    player->RegisterModel(ModelRegisterKind::ReceivedFromServer);
    return player;
  }
  static std::vector<std::shared_ptr<CityInfo>> Three() { return {Info(1, "Alderbrook"), Info(4, "Brackenmoor"), Info(9, "Cold Harbour")}; }
  // A list started (its hooks in place) with the switches given.
  CityList* List(bool gotoCity, bool showCity) {
    platform::GameObject* object = platform::GameObject::Create<platform::RectTransform>("CityList");
    dropdown = object->AddComponent<platform::Dropdown>();
    auto* list = object->AddComponent<CityList>();
    // The switches are set before the first frame, in which the list starts and installs its
    // hooks.
    list->onValueChangeGotoCity = gotoCity;
    list->onValueChangeShowCity = showCity;
    pump.Step();
    return list;
  }
  std::vector<std::string> Options() const {
    std::vector<std::string> out;
    for (const auto& option : dropdown->options()) out.push_back(option.text);
    return out;
  }
  // The dropdown of the list made last. Making another list replaces this pointer but does not
  // destroy the earlier object.
  platform::Dropdown* dropdown = nullptr;
};

TEST_F(CityListTest, ARefillSendsNothingAndChoosesTheLastCityAgain) {
  Player(Three(), 4);
  // Both switches are on, so a refill that counted as a choice by the player would show up in
  // started.
  List(true, true);
  EXPECT_EQ(Options(), (std::vector<std::string>{"Alderbrook", "Brackenmoor", "Cold Harbour"}));
  EXPECT_EQ(dropdown->value(), 1);
  // The server's model changes while the list is up.
  Player({Info(9, "Cold Harbour"), Info(1, "Alderbrook")}, 1);
  EXPECT_EQ(Options(), (std::vector<std::string>{"Cold Harbour", "Alderbrook"}));
  // The index is 1 again but means another city: the order was reversed, so Alderbrook, with id 1,
  // is now second. The choice has to follow the id and not the old index.
  EXPECT_EQ(dropdown->value(), 1);
  EXPECT_TRUE(started.empty());
}

TEST_F(CityListTest, WithoutALastCityNothingIsChosenAndWithoutCitiesOrAPlayerTheListIsEmpty) {
  Player(Three(), 0);
  CityList* list = List(true, true);
  EXPECT_EQ(dropdown->value(), platform::Dropdown::kNothing);
  Player(Three(), 77);
  EXPECT_EQ(dropdown->value(), platform::Dropdown::kNothing) << "a last city outside the list";

  // This player has no city list at all, not even an empty one, and must be handled like having no
  // player.
  auto empty = std::make_shared<PlayerLocalModel>();
  empty->modelId = std::make_shared<PlayerModelId>();
  list->UpdateData(empty);
  EXPECT_TRUE(Options().empty());
  list->UpdateData(nullptr);
  EXPECT_TRUE(Options().empty());
  EXPECT_TRUE(started.empty());
}

TEST_F(CityListTest, NoPlayerModelGivesAnEmptyListThatSendsNothing) {
  CityList* list = List(true, true);
  EXPECT_TRUE(Options().empty());
  // Index 0 is already outside an empty list, so neither call has a city to send.
  list->ShowCity(0);
  list->ChangeCity(0);
  EXPECT_TRUE(started.empty());
}

TEST_F(CityListTest, EachSwitchAloneSendsOnlyItsRequest) {
  struct Case {
    const char* name;
    bool gotoCity, showCity;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"only open", true, false, {"CityRequest"}},
      {"only show", false, true, {"SetCurrentCityRequest"}},
      {"both: the item first, then the change", true, true, {"SetCurrentCityRequest", "CityRequest"}},
  };
  // Sent() keeps growing over the cases, so each one looks only at what came after this count: it
  // is 0, then 1, then 2, and the last case adds two.
  std::size_t before = 0;
  for (const Case& c : cases) {
    // The last city is id 1 at index 0, so choosing index 2 is a real change and can trigger both
    // hooks.
    Player(Three(), 1);
    List(c.gotoCity, c.showCity);
    dropdown->Choose(2);
    ASSERT_TRUE(AwaitRequests(before + c.paths.size())) << c.name;
    auto sent = Sent();
    // Index 2 is the city with id 9, and both kinds of request carry the same body, so one
    // expected text serves each case.
    for (std::size_t i = before; i < sent.size(); ++i) {
      EXPECT_EQ(Body(sent[i]), R"({"cityId":{"_t":"CityModelId","id":9}})") << c.name;
    }
    EXPECT_EQ(started, c.paths) << c.name;
    started.clear();
    before = sent.size();
    // The list is removed before the next case, or it would still follow the player registered
    // there.
    platform::Object::DestroyImmediate(dropdown->gameObject());
  }
}

TEST_F(CityListTest, ChoosingTheChosenCityOnlyShowsItAndIndicesOutsideAreIgnored) {
  Player(Three(), 4);
  CityList* list = List(true, true);
  // Picking the item that is already chosen still counts as selecting it, which sends the show
  // request, but not as a change, so no city is opened.
  dropdown->Choose(1);  // already chosen: no change
  EXPECT_EQ(started, (std::vector<std::string>{"SetCurrentCityRequest"}));
  // Three cities give the valid indices 0 to 2, so 3 is the first one past the end. All four entry
  // points have to check the index themselves.
  for (int index : {-1, 3, 100}) {
    list->ShowCity(index);
    list->ChangeCity(index);
    list->OnSelect(index);
    list->OnChange(index);
  }
  dropdown->Choose(5);
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(CityListTest, ShowingACityMovesTheWorldMapOnlyWhileItIsShown) {
  Script("rest/map", R"({"_t":"TaskOk"})");
  Player(Three(), 1);
  CityList* list = List(false, true);
  list->ShowCity(1);  // no world map: the request alone
  EXPECT_EQ(started, (std::vector<std::string>{"SetCurrentCityRequest"}));

  // The content has to be registered before the view is opened, since the view is built from it.
  RegisterWorldMapContent();
  auto model = WorldMapModel::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(
      R"({"worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,"chunks":[],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})")));
  The::viewManager().GotoView(ViewKind::WorldMap, model);
  // Opening the view takes several frames. The loop ends as soon as the map is current and gives
  // up after 600, when the assertion stops the test.
  for (int i = 0; i < 600 && !WorldMapView::IsCurrent(); ++i) pump.Step();
  ASSERT_TRUE(WorldMapView::IsCurrent());
  pump.Step(3);
  list = List(false, true);
  Player(Three(), 1);
  list->ShowCity(2);
  // Just the last name is compared, because opening the map may have started requests of its own.
  EXPECT_EQ(started.back(), "SetCurrentCityRequest");
  // Index 2 is city 9 at tile (9, -9). The camera keeps x and takes the negated y, so both come
  // out as 9.
  const Vector3 camera = platform::Camera::main()->transform()->position();
  EXPECT_EQ(camera.x, 9.0f);
  EXPECT_EQ(camera.y, 9.0f) << "tile y grows down the screen";
}

}  // namespace

