// The city model: one realistic city read from both wire forms and compared through what it writes,
// registered with its parts, re-registered with a change, unregistered when the city scene unloads, with
// the announcements of each step; lookups of cells and buildings; malformed cities.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/models/CombatEntity.h"
#include "data/models/TaskBuildingJobUpdate.h"
#include "foundation/wire/DataErrors.h"
#include "data/models/CityModel.h"
#include "data/models/ModelEvent.h"
#include "data/models/ModelManager.h"
#include "data/models/ids/ModelIds.h"
#include "content/RegisterAllDecoders.h"
#include "foundation/core/The.h"
#include "server/requests/RequestSender.h"
#include "tests/data/ModelChannels.h"
#include "tests/data/WireForms.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TovWriter.h"
#include "tests/support/SourceTree.h"

using model_test::ChannelLog;
using testing_support::LogCapture;

namespace {

// Reads the whole fixture through its stream buffer, from a path under the source root, so the
// working directory does not matter. A file that cannot be opened gives an empty string here, not
// an error.
std::string CityText() {
  std::ifstream in(testing_support::SourceRoot() / "tests" / "data" / "fixtures" / "city" / "city.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each entry pairs the name shown in the test's name with the function that DecodeCity calls as
// fromJson to turn JSON text into that form.
std::vector<wire_test::WireForm> BothForms() {
  return {{"Json", &wire_test::JsonForm}, {"Binary", &testing_support::BinaryFormObject}};
}

// Decoding starts at the base class, so the "_t" key has to lead to a city. The cast gives null
// for any other model, which callers check with ASSERT_TRUE before use.
std::shared_ptr<CityModel> DecodeCity(const wire_test::WireForm& form, std::string_view json) {
  return std::dynamic_pointer_cast<CityModel>(ServerModel::DeserializeJson(form.fromJson(json)));
}

// The global state is reset before and after each test, so no model registered by one test reaches
// the next. The decoders are registered after the reset, which has to come first. The members are
// built before the constructor body and destroyed after the destructor body, so the pump and the
// log capture live through both resets.
class CityModelTest : public ::testing::Test {
 protected:
  CityModelTest() {
    The::ResetForTesting();
    Engine::RegisterAllDecoders();
  }
  ~CityModelTest() override { The::ResetForTesting(); }

  // Uses the JSON form only. That the binary form gives the same city is checked once, in
  // CityForms, and the other tests build on it.
  std::shared_ptr<CityModel> City(std::string_view json) const {
    return DecodeCity({"Json", &wire_test::JsonForm}, json);
  }
  static ModelManager& registry() { return The::modelManager(); }
  template <class T>
  static std::size_t Stored() {
    // The registry may have no collection at all for a type, which is counted as zero, so callers
    // can compare with 0u without a null check.
    const TypedModels* models = registry().GetTypedModels<T>();
    return models ? models->size() : 0;
  }

  testing_support::FramePump pump;
  LogCapture log;
  // Kept const because tests share the helper text within their body; a test that needs another
  // city changes a copy.
  const std::string text = CityText();
};

// Adds the form parameter to the same fixture. Tests written with TEST_F on the base run once,
// those with TEST_P here run once per form.
class CityForms : public CityModelTest, public testing::WithParamInterface<wire_test::WireForm> {};

}  // namespace

TEST_P(CityForms, ARealisticCityReadsWholeAndWritesWhatItRead) {
  auto city = DecodeCity(GetParam(), text);
  ASSERT_TRUE(city);
  EXPECT_EQ(city->ToString(), "CityModel[7,3]");
  EXPECT_EQ(city->GetCityId(), 7);
  EXPECT_EQ(city->name, "Greyhold");
  EXPECT_TRUE(city->isOwner());
  EXPECT_FALSE(city->isEnemy());
  EXPECT_EQ(*city->size, MapPosition(6, 5));
  ASSERT_TRUE(city->cells);
  // The grid of 6 by 5 has only 30 positions, so 31 cells mean that one position is sent twice.
  // The list keeps both; the duplicate is resolved at registration.
  EXPECT_EQ(city->cells->size(), 31u);
  EXPECT_EQ(city->cellsMap, nullptr) << "not sent: no map until registration";
  ASSERT_EQ(city->buildings->size(), 5u);
  const BuildingState states[] = {BuildingState::OK, BuildingState::BUILDING, BuildingState::DOWNGRADING,
                                  BuildingState::DEMOLISHING, BuildingState::OK};
  // The index is streamed so that a failure tells which building has the wrong state.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ((*city->buildings)[i]->state, states[i]) << i;
  EXPECT_EQ(city->obstacles->size(), 2u);
  EXPECT_EQ(city->fog->cells->size(), 2u);
  EXPECT_EQ(city->fog->defaultState, CityFogState::WasHere);
  EXPECT_EQ(city->combat->entities->size(), 1u);
  ASSERT_TRUE(city->constructions);
  ASSERT_EQ(city->constructions->tasks->size(), 1u);
  // The list holds tasks by a base type; the cast succeeds only if the decoder built the concrete
  // task class.
  EXPECT_TRUE(std::dynamic_pointer_cast<TaskBuildingJobUpdate>((*city->constructions->tasks)[0]));
  EXPECT_EQ(city->resources->current->Get(ResourceKind::GOLD, 0), 250);
  EXPECT_EQ(city->terraforms->terraforms->size(), 1u);
  EXPECT_EQ(city->leader->leaderIcon, "hero_7");
  EXPECT_EQ(city->worldMapNeighbours->size(), 3u);
  EXPECT_EQ((*city->tileServices)[0]->tileType, "TREE");
  EXPECT_EQ(city->GetJobs(), city->jobList);
  EXPECT_EQ(city->GetModelId(), city->modelId);

  // Cities read apart are never equal (their lists compare by identity): compare what they write.
  auto json = DecodeCity({"Json", &wire_test::JsonForm}, text);
  EXPECT_FALSE(city->Equals(*json));
  // What the city read from the tested form writes must match what the one read from JSON writes.
  // The next check feeds that output back in, so writing must also be stable over a second round.
  EXPECT_EQ(city->Serialize(), json->Serialize());
  EXPECT_EQ(DecodeCity({"Json", &wire_test::JsonForm}, city->Serialize())->Serialize(), city->Serialize());
  auto written = Engine::JsonObject::Parse(city->Serialize());
  // The type key has to lead the object. The null cellsMap is left out, so at this point the cells
  // are written as a list.
  EXPECT_EQ(written->begin()->first, "_t");
  EXPECT_TRUE(written->ContainsKey("cells"));
  EXPECT_FALSE(written->ContainsKey("cellsMap"));
  EXPECT_FALSE(written->ContainsKey("ownerIsNpc"));
  // The streamed text is evaluated only when the check fails, and then the log has at least one
  // entry, so indexing it does not touch an empty list.
  EXPECT_EQ(log.Count(), 0u) << log.Texts()[0];
}

INSTANTIATE_TEST_SUITE_P(Forms, CityForms, testing::ValuesIn(BothForms()), wire_test::FormName);

TEST_F(CityModelTest, RegisteringACityStoresItsPartsSilentlyAndAnnouncesItWithLeaderAndResources) {
  ChannelLog<CityModel> cities;
  ChannelLog<CityLeaderModel> leaders;
  ChannelLog<CityResourcesModel> resources;
  ChannelLog<CityTerraformsModel> terraforms;
  ChannelLog<CityCellModel> cells;
  ChannelLog<CityFogModel> fogs;
  ChannelLog<CombatModel> combats;
  ChannelLog<TaskContainerModel> containers;
  auto city = City(text);
  // The city's own hook runs before the cell map is rebuilt.
  bool sawListNotMap = false;
  // The handler samples the city while its appearance is being announced: the list is still there
  // and the map is not. A handler that calls GetCellModel at this moment would therefore find no
  // cells.
  auto seen = EventManager::ServerModelEvent<CityModel>::OnModelAppeared().Subscribe(
      nullptr, [&](const std::shared_ptr<CityModel>& c) { sawListNotMap = c->cells && !c->cellsMap; });

  city->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The lambda holds a reference to a local variable, so it is removed before that variable goes
  // out of scope.
  EventManager::ServerModelEvent<CityModel>::OnModelAppeared().UnSubscribe(nullptr, seen);
  EXPECT_TRUE(sawListNotMap);
  EXPECT_EQ(cities.entries, std::vector<std::string>{"+CityModel[7,3]"});
  EXPECT_EQ(leaders.entries.size(), 1u);
  EXPECT_EQ(leaders.entries[0].substr(0, 1), "+");
  EXPECT_EQ(resources.entries.size(), 1u);
  // Registered through its city, the resources model appears with "+". Registered alone it is
  // announced as "~", as CityResourcesModelTest.cpp shows.
  EXPECT_EQ(resources.entries[0].substr(0, 1), "+");
  for (auto* silent :
       {&terraforms.entries, &cells.entries, &fogs.entries, &combats.entries, &containers.entries})
    EXPECT_TRUE(silent->empty());

  // The cells moved into the map; a later cell at a position replaced the earlier one.
  EXPECT_EQ(city->cells, nullptr);
  ASSERT_TRUE(city->cellsMap);
  // The 31 cells of the list become 30 entries, one per position, because the two cells at 2,2
  // share a key and the later one, with style 9, stays.
  EXPECT_EQ(city->cellsMap->size(), 30u);
  EXPECT_EQ(city->GetCellModel(MapPosition::Create(2, 2))->style, 9);
  // The parts are in the registry, the same objects.
  EXPECT_EQ(Stored<CityCellModel>(), 30u);
  // The id is a new object, so the lookup works by the id's value. The style shows that the
  // registry and the city's map kept the same one of the two cells.
  EXPECT_EQ(registry().Get<CityCellModel>(std::make_shared<CityCellModelId>(7, 2, 2))->style, 9);
  // These checks compare pointers: the registry holds the very objects the city points to, so a
  // change made through one is seen through the other.
  EXPECT_EQ(registry().GetFirst<CityFogModel>(), city->fog);
  EXPECT_EQ(registry().GetFirst<CombatModel>(), city->combat);
  // The army sits one level deeper, inside the combat model, and is stored along with it.
  EXPECT_EQ(Stored<CombatEntityArmy>(), 1u);
  EXPECT_EQ(registry().GetFirst<TaskContainerModel>(), city->constructions);
  EXPECT_EQ(registry().GetFirst<CityResourcesModel>(), city->resources);
  EXPECT_EQ(registry().GetFirst<CityTerraformsModel>(), city->terraforms);
  // The leader was announced above and still is not stored, so a listener has to take it from the
  // event or from the city.
  EXPECT_EQ(Stored<CityLeaderModel>(), 0u)
      << "the leader, buildings and obstacles are not the city's to register";
  EXPECT_EQ(Stored<CityBuildingModel>(), 0u);
  EXPECT_EQ(registry().Get<CityModel>(std::make_shared<CityModelId>(7)), city);

  auto written = Engine::JsonObject::Parse(city->Serialize());
  EXPECT_FALSE(written->ContainsKey("cells"));
  // After registration the written form changes: the list is gone and the map is written instead,
  // with keys of the form "x:y".
  EXPECT_EQ(written->FindValue("cellsMap")->Obj()->Count(), 30);
  EXPECT_TRUE(written->FindValue("cellsMap")->Obj()->ContainsKey("2:2"));
  EXPECT_EQ(log.Count(), 0u) << log.Texts()[0];
}

TEST_F(CityModelTest, ReRegisteringTheCityAnnouncesTheChangeOfItsFourModelsOnce) {
  City(text)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  std::vector<std::string> order;
  // Builds a handler that appends its label to the shared list. The label is copied, the list is
  // held by reference, and the generic parameter lets one helper serve four model types.
  auto record = [&order](const char* what) { return [&order, what](const auto&) { order.push_back(what); }; };
  auto s1 = EventManager::ServerModelEvent<CityModel>::OnModelChanged().Subscribe(nullptr, record("city"));
  auto s2 = EventManager::ServerModelEvent<CityResourcesModel>::OnModelChanged().Subscribe(
      nullptr, record("resources"));
  auto s3 = EventManager::ServerModelEvent<CityTerraformsModel>::OnModelChanged().Subscribe(
      nullptr, record("terraforms"));
  auto s4 =
      EventManager::ServerModelEvent<CityLeaderModel>::OnModelChanged().Subscribe(nullptr, record("leader"));
  // These logs start after the first registration, so they hold only what the replacement
  // announces.
  ChannelLog<CityModel> cities;
  ChannelLog<CityCellModel> cells;

  std::string renamed = text;
  // Replaces the 8 characters of "Greyhold" with a shorter name. The id is untouched, so the new
  // city takes the place of the old one.
  renamed.replace(renamed.find("Greyhold"), 8, "Ashford");
  auto newer = City(renamed);
  newer->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // The order is part of the expectation: the city comes first, then resources, terraforms and
  // leader, each once.
  EXPECT_EQ(order, (std::vector<std::string>{"city", "resources", "terraforms", "leader"}));
  EXPECT_EQ(cities.entries, std::vector<std::string>{"~CityModel[7,3]"});
  EXPECT_TRUE(cells.entries.empty()) << "the parts are replaced silently";
  EXPECT_EQ(registry().Get<CityModel>(std::make_shared<CityModelId>(7))->name, "Ashford");
  EXPECT_EQ(registry().GetFirst<CityFogModel>(), newer->fog);
  // Still 30 and not 60: the new cells have the ids of the old ones and take their places.
  EXPECT_EQ(Stored<CityCellModel>(), 30u);

  order.clear();
  // Decoding again creates new lists, and cities compare lists by identity, so even unchanged text
  // gives all four announcements.
  City(renamed)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(order.size(), 4u) << "the same JSON again is still a change";
  EventManager::ServerModelEvent<CityModel>::OnModelChanged().UnSubscribe(nullptr, s1);
  EventManager::ServerModelEvent<CityResourcesModel>::OnModelChanged().UnSubscribe(nullptr, s2);
  EventManager::ServerModelEvent<CityTerraformsModel>::OnModelChanged().UnSubscribe(nullptr, s3);
  EventManager::ServerModelEvent<CityLeaderModel>::OnModelChanged().UnSubscribe(nullptr, s4);
}

TEST_F(CityModelTest, UnloadingTheCitySceneUnregistersTheCityWithItsParts) {
  City(text)->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  // Called for its effect alone, the result being dropped. It has to come before the Trigger
  // below, or the event would be sent before the listener is set up.
  The::modelHandlerManager();  // listens to the scene events
  std::vector<std::string> order;
  auto record = [&order](const char* what) { return [&order, what](const auto&) { order.push_back(what); }; };
  auto s1 =
      EventManager::ServerModelEvent<CityModel>::OnModelUnregistered().Subscribe(nullptr, record("city"));
  auto s2 = EventManager::ServerModelEvent<CityResourcesModel>::OnModelUnregistered().Subscribe(
      nullptr, record("resources"));
  auto s3 = EventManager::ServerModelEvent<CityTerraformsModel>::OnModelUnregistered().Subscribe(
      nullptr, record("terraforms"));
  auto s4 = EventManager::ServerModelEvent<CityLeaderModel>::OnModelUnregistered().Subscribe(
      nullptr, record("leader"));
  ChannelLog<CityCellModel> cells;
  ChannelLog<CityFogModel> fogs;

  // The event carries only its type and no city, so the listener has to find the registered city
  // by itself.
  EventManager::OnModelEvent().Trigger(std::make_shared<ModelEvent>(ModelEventType::CitySceneUnLoad));
  EXPECT_EQ(order, (std::vector<std::string>{"city", "resources", "terraforms", "leader"}));
  EXPECT_TRUE(cells.entries.empty());
  EXPECT_TRUE(fogs.entries.empty());
  // The count reaches zero although the cell and fog logs are empty: those parts are removed from
  // the registry without an announcement.
  EXPECT_EQ(registry().GetModelCount(), 0)
      << "cells, fog, combat and its army, constructions, resources, terraforms";
  // The handlers refer to the local order list, so they are removed before the test returns.
  EventManager::ServerModelEvent<CityModel>::OnModelUnregistered().UnSubscribe(nullptr, s1);
  EventManager::ServerModelEvent<CityResourcesModel>::OnModelUnregistered().UnSubscribe(nullptr, s2);
  EventManager::ServerModelEvent<CityTerraformsModel>::OnModelUnregistered().UnSubscribe(nullptr, s3);
  EventManager::ServerModelEvent<CityLeaderModel>::OnModelUnregistered().UnSubscribe(nullptr, s4);
}

TEST_F(CityModelTest, ACityWithoutResourcesAnnouncesNoResources) {
  ChannelLog<CityModel> cities;
  ChannelLog<CityResourcesModel> resources;
  // This city has an id and nothing else. Registering it must cope with every part being null, and
  // only the city itself is announced.
  City(R"({"_t":"CityModel","modelId":{"_t":"CityModelId","id":8}})")
      ->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  EXPECT_EQ(cities.entries.size(), 1u);
  EXPECT_TRUE(resources.entries.empty());
}

TEST_F(CityModelTest, CellsAndBuildingsAreFoundByPositionTypeAndLevel) {
  auto city = City(text);
  // Without a map the lookup returns null quietly; the report for a missing cell, tested below,
  // needs a map that lacks the position.
  EXPECT_EQ(city->GetCellModel(MapPosition::Create(1, 1)), nullptr) << "no map before registration";
  EXPECT_EQ(log.Count(), 0u);
  city->RegisterModel(ModelRegisterKind::ReceivedFromServer);
  auto cell = city->GetCellModel(MapPosition::Create(4, 1));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->tileHigh, CityTile::ROCK);
  // A missing cell is reported to the developers.
  std::vector<std::string> reports;
  // The replaced transport records each request and drops the completion, so no reply arrives. It
  // is reset to null right after the lookup because the lambda refers to the local list.
  RequestSender::SetTransportForTesting([&](std::shared_ptr<AbstractRequest> request, RequestSender::Completion) {
    reports.push_back(request->url() + " " + request->Serialize());
  });
  EXPECT_EQ(city->GetCellModel(MapPosition::Create(9, 9)), nullptr);
  RequestSender::SetTransportForTesting(nullptr);
  // The expected body is parsed and printed again, so that it matches the request's own formatting
  // and not the layout of this literal.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "rest/dev/error " +
                         Engine::JsonObject::Parse(R"({"context":"CityModel","msg":"No cell [9, 9] in CityModel[7,3]"})")
                             ->ToString()}));

  // Each row is a corner and a size, tested on the 6 by 5 grid. {4,3,2,2} covers x 4 to 5 and y 3
  // to 4 and just fits; {4,4,2,2} would need y 5. A width or height of zero or less covers no
  // cell, so it is valid even at 9,9. The last row starts at the largest int, where x + 1
  // overflows, and must still be refused.
  struct {
    int x, y, w, h;
    bool valid;
  } rectangles[] = {{0, 0, 1, 1, true}, {5, 4, 1, 1, true},  {5, 0, 2, 2, false},
                    {4, 3, 2, 2, true}, {4, 4, 2, 2, false}, {-1, 0, 1, 1, false},
                    {9, 9, 0, 0, true}, {9, 9, 3, -1, true}, {2147483647, 0, 2, 1, false}};
  for (const auto& r : rectangles)
    EXPECT_EQ(city->IsCellsValid(MapPosition(r.x, r.y), MapPosition(r.w, r.h)), r.valid) << r.x << "," << r.y;
  EXPECT_TRUE(city->IsCellValid(5, 4));
  EXPECT_FALSE(city->IsCellValid(6, 0));
  EXPECT_FALSE(city->IsCellValid(0, -1));
  // A city built without a size has no grid, so even 0,0 is refused.
  CityModel sizeless;
  EXPECT_FALSE(sizeless.IsCellValid(0, 0));

  // A changed cell goes into the map only inside the grid.
  auto outside = std::make_shared<CityCellModel>();
  // Valid x runs from 0 to 5, so 6 is the first column outside; had the cell been accepted, the
  // map would hold 31 entries.
  outside->position = MapPosition::Create(6, 0);
  city->UpdateModel(outside);
  EXPECT_EQ(city->cellsMap->size(), 30u);
  // The cell has a position and no modelId, so UpdateModel has to place it by position. The map
  // then returns this same object in place of the rock cell seen earlier.
  auto changed = std::make_shared<CityCellModel>();
  changed->position = MapPosition::Create(4, 1);
  city->UpdateModel(changed);
  EXPECT_EQ(city->GetCellModel(MapPosition::Create(4, 1)), changed);

  // Several buildings can share a type. Without a level the lookup gives building 3; asking for at
  // least level 3 passes over it and gives building 5; at least level 5 matches none and gives
  // null. The type is compared with its case, so "Foodfarm" finds nothing.
  EXPECT_EQ(*city->GetBuildingModel(std::string("foodfarm"))->modelId, BuildingModelId(3, 7));
  EXPECT_EQ(*city->GetBuildingModelWithMinLevel(std::string("foodfarm"), 3)->modelId, BuildingModelId(5, 7));
  EXPECT_EQ(city->GetBuildingModelWithMinLevel(std::string("foodfarm"), 5), nullptr);
  EXPECT_EQ(city->GetBuildingModel(std::string("Foodfarm")), nullptr);
  // A city without a building list gives null as well.
  EXPECT_EQ(CityModel().GetBuildingModel(std::string("foodfarm")), nullptr);
}

TEST_F(CityModelTest, AMalformedCityFailsWholeOrKeepsItsDefaults) {
  // As with fog cells, a map key that is no position throws out of the decoder; the entry is not
  // skipped and no partial city is returned.
  EXPECT_THROW(City(R"({"_t":"CityModel","cellsMap":{"1:2:3":{"_t":"CityCellModel"}}})"), Wire::DecodeError);
  EXPECT_THROW(City(R"({"_t":"CityModel","cellsMap":{"":{}}})"), Wire::DecodeError);

  // Drops whatever was logged so far, so the checks below concern only the next city.
  log.Clear();
  // The opposite case to the throws above: an unknown attitude and missing ids are logged, the
  // fields keep their defaults, and the city is still returned.
  auto bare = City(R"({"_t":"CityModel","ownerAttitude":"Friend","cellsMap":{"3:4":{"tileLow":"SAND"}}})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->ownerAttitude, AttitudeKind::None);
  EXPECT_TRUE(log.Contains("Enum parse error "));
  EXPECT_TRUE(log.Contains("null modelId"));
  EXPECT_EQ(bare->ToString(), "CityModel[,]");
  EXPECT_EQ(bare->GetCityId(), 0);
  // A map that is sent as such can be searched at once, while a list of cells becomes searchable
  // only through registration.
  EXPECT_EQ(bare->GetCellModel(MapPosition::Create(3, 4))->tileLow, CityTile::SAND) << "the map as read";
}
