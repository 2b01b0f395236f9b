#pragma once
// The world map scene with its interface against the demo world (its map answers and its answers to tile
// clicks), the shipped asset database on a hub that outlives the scene load, and helpers to make models
// from JSON, to open the map and to tap or drag on the headless screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/assets/AssetTables.h"
#include "data/assets/SO_Database.h"
#include "data/models/WorldMapModel.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "presentation/states/GuiState.h"
#include "presentation/views/ViewManager.h"
#include "tests/data/AssetHub.h"
#include "tests/support/FramePump.h"
#include "tests/support/LocalServerFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SourceTree.h"
#include "tests/worldmap/WorldMapClient.h"
#include "tools/localserver/demo/DemoWorld.h"
#include "worldmap/GuiStateWorldMap.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

namespace worldmap_test {

inline std::shared_ptr<WorldMapModel> ModelFromJson(std::string_view json) {
  return WorldMapModel::DeserializeJson(std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(json)));
}

// A model of the demo world's bounds with one chunk of the given tiles, and the cells' JSON ("x:y": cell).
inline std::shared_ptr<WorldMapModel> Chunk(int minX, int maxX, int minY, int maxY, std::string_view defaultTile = "Default",
                                            std::string_view cells = "{}", std::string_view ownCities = "{}") {
  return ModelFromJson(std::string(R"({"worldMapMinX":-64,"worldMapMaxX":63,"worldMapMinY":-64,"worldMapMaxY":63,)") +
                       R"("ownCities":)" + std::string(ownCities) + R"(,"chunks":[{"minX":)" + std::to_string(minX) +
                       R"(,"maxX":)" + std::to_string(maxX) + R"(,"minY":)" + std::to_string(minY) + R"(,"maxY":)" +
                       std::to_string(maxY) + R"(,"defaultTile":")" + std::string(defaultTile) + R"(","cells":)" +
                       std::string(cells) + R"(}],"modelId":{"_t":"WorldMapModelId","worldMapId":1}})");
}

// The JSON of a cell with a city.
inline std::string CityCell(std::string_view name, std::string_view attitude, std::string_view image = "town1",
                            std::string_view ownerName = "") {
  return std::string(R"({"_t":"WorldMapCellModel","city":{"cityId":7,"attitude":")") + std::string(attitude) +
         R"(","name":")" + std::string(name) + R"(","ownerName":")" + std::string(ownerName) + R"(","image":")" +
         std::string(image) + R"(","isCity":true}})";
}

class WorldMapInput : public ::testing::Test {
 protected:
  WorldMapInput() {
    platform::SceneManager::RegisterScene("DebugLogin", [] { platform::GameObject::Create("LoginStandIn"); });
    platform::SceneManager::RegisterScene("Login", [] { platform::GameObject::Create("LoginStandIn"); });
    world.Load(fixture.server(), testing_support::SourceRoot() / "tools" / "localserver" / "answers");
    hub = std::make_unique<asset_test::AssetHub>(AssetTables::Load<SO_Database>("Tables/Database"));
    platform::Object::DontDestroyOnLoad(hub->hub->gameObject());
    GuiState::ResetInputControllerForTesting();
  }
  ~WorldMapInput() override { GuiState::ResetInputControllerForTesting(); }

  // Loads the scene with the model; `beforeStart` runs once the view exists and before it starts.
  WorldMapView* Open(std::shared_ptr<WorldMapModel> model, std::function<void()> beforeStart = {}) {
    const int loaded = platform::SceneManager::SubscribeSceneLoaded([beforeStart](auto&&...) {
      if (beforeStart) beforeStart();
    });
    The::viewManager().GotoView(ViewKind::WorldMap, std::move(model));
    for (int i = 0; i < 600 && !WorldMapView::IsCurrent(); ++i) pump.Step();
    platform::SceneManager::UnsubscribeSceneLoaded(loaded);
    if (!WorldMapView::IsCurrent()) return nullptr;
    pump.Step();
    return WorldMapView::View();
  }
  WorldMapView& view() { return *WorldMapView::View(); }
  WorldMap& map() { return *view().uiValleyMap.get(); }
  platform::Camera& camera() { return *platform::Camera::main(); }
  std::shared_ptr<GuiStateWorldMapDefault> state() {
    return std::dynamic_pointer_cast<GuiStateWorldMapDefault>(view().guiState());
  }
  platform::Vector2 OnScreen(int x, int y) {
    const platform::Vector3 p = camera().WorldToScreenPoint(view().LogicToWorld(x, y));
    return {p.x, p.y};
  }
  // A finger down and up on the next frame, as the player taps.
  void Tap(const platform::Vector2& at) {
    platform::InputEvents::TouchDown(kFinger, at);
    pump.Step();
    platform::InputEvents::TouchUp(kFinger);
    pump.Step(2);
  }
  std::vector<localserver::RecordedRequest> JobClicks() { return fixture.server().RequestsTo("/rest/ui/jobClick"); }

  static constexpr std::uint64_t kFinger = 41;

  testing_support::LocalServerFixture fixture;
  testing_support::FramePump pump;
  WorldMapClient client{fixture};
  platform::HeadlessBackend backend{platform::BackendOptions{1600, 900}};
  testing_support::LogCapture log;
  localserver::DemoWorld world;
  std::unique_ptr<asset_test::AssetHub> hub;
};

}  // namespace worldmap_test
