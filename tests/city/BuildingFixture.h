/*
 * Fills one asset database by hand and makes it the data the building code looks up, then clears
 * the global state again when the world is destroyed. Assets are created first and hung on the
 * database, templates are registered under a name and stored as handles to that name, and the hub
 * takes the database once it is complete. The static helpers make bare building objects and models
 * that no city holds, so a test joins them itself and moves time on through the pump. The log is
 * emptied at the end of the setup.
 */
#pragma once
// A small building world for tests of the building objects and their visuals: an application hub whose
// asset database knows the kinds given by their configuration JSON, the shipped sounds, plain templates of
// the progress bar, scaffolds, level-up column and craft marker, a pulse gradient from black (at 0) to
// white (at 1) at 0.5 a second, and a frame pump on a fake clock.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "city/BuildingRenderers.h"
#include "city/CityComponents.h"
#include "data/assets/AssetTables.h"
#include "data/assets/SO_Buildings.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Environments.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/assets/SO_Values.h"
#include "data/config/BuildingConfig.h"
#include "data/models/CityBuildingModel.h"
#include "data/audio/Audio.h"
#include "foundation/core/The.h"
#include "foundation/json/FormValue.h"
#include "foundation/json/JsonValue.h"
#include "platform/resources/ScriptableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Gradient.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_timer.h"
#include "social/UIActivityLog.h"
#include "tests/data/AssetHub.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

namespace building_test {

class BuildingWorld {
 public:
  // Each text is a BuildingConfig's JSON.
  explicit BuildingWorld(const std::vector<std::string_view>& configs = {}) {
    // Comes before anything is created, so leftovers of an earlier test in the same process are
    // gone and nothing made below is wiped with them.
    The::ResetForTesting();
    using platform::ScriptableObject;
    database = ScriptableObject::CreateInstance<SO_Database>();
    auto environment = ScriptableObject::CreateInstance<SO_Environments>();
    environment->_buildings = ScriptableObject::CreateInstance<SO_Buildings>();
    // The buildings are put into the list by hand in the loop below, not taken from a folder.
    environment->_buildings->_resourcesPath = "No such folder";
    for (std::string_view text : configs) {
      auto config = BuildingConfig::DeserializeJson(
          std::make_shared<Engine::FormObject>(Engine::JsonObject::Parse(text)));
      auto asset = ScriptableObject::CreateInstance<SO_Environment_Building>();
      // A text without a buildingKind gives its asset an empty type instead of reading an empty
      // optional.
      asset->_type = config->buildingKind.value_or("");
      asset->SetBuildingConfig(config);
      environment->_buildings->_buildings.push_back(asset);
    }
    environment->_buildings->_templateConstruction1x1 = PlainTemplate("TestScaffold1x1");
    environment->_buildings->_templateConstruction2x2 = PlainTemplate("TestScaffold2x2");
    environment->_buildings->_templateConstruction3x3 = PlainTemplate("TestScaffold3x3");
    environment->_buildings->_templateCraftOrderTroops = PlainTemplate("TestCraftMarker");
    database->_environment = environment;
    database->_audio = AssetTables::Load<SO_Singleton_Audio>("Tables/Audio");
    // The factory sets the bar's timer and progress references itself, to components on the same
    // object; without this the bar would be made with neither.
    platform::Template::Register("TestProgress", [] {
      platform::GameObject* object = platform::GameObject::Create("TestProgress");
      auto* bar = object->AddComponent<ProgressRenderer>();
      bar->_timer = object->AddComponent<UI_timer>();
      bar->_progress = object->AddComponent<UI_Progress>();
      return object;
    });
    database->_templateProgress = platform::Template("TestProgress");
    platform::Template::Register("TestLevelUp", [] {
      platform::GameObject* object = platform::GameObject::Create("TestLevelUp");
      object->AddComponent<LevelUpRenderer>();
      return object;
    });
    database->_templateLevelUp = platform::Template("TestLevelUp");
    UIActivityLog::ResetForTesting();
    database->_selectionColorPulse = ScriptableObject::CreateInstance<SO_Gradient>();
    platform::Gradient gradient;
    gradient.SetKeys({{platform::Color(0, 0, 0, 1), 0.0f}, {platform::Color(1, 1, 1, 1), 1.0f}}, {});
    database->_selectionColorPulse->SetValue(gradient);
    database->_selectionColorPulseSpeed = ScriptableObject::CreateInstance<SO_Float>();
    database->_selectionColorPulseSpeed->SetValue(0.5f);
    // Made after the database's fields are set, so what the hub hands out is already filled.
    hub = std::make_unique<asset_test::AssetHub>(database);
    // Drops the lines the setup itself logged, so a test sees just its own.
    log.Clear();
  }
  // The body runs before the members are destroyed, so hub, database and pump still exist during
  // both resets.
  ~BuildingWorld() {
    UIActivityLog::ResetForTesting();
    The::ResetForTesting();
  }

  // The factory keeps the pointer and not the text, so the name has to live as long as the
  // registration; a string literal does.
  static platform::Template PlainTemplate(const char* name) {
    platform::Template::Register(name, [name] { return platform::GameObject::Create(name); });
    return platform::Template(name);
  }
  // How often the sound has been started and is still playing.
  static int Playing(const std::shared_ptr<SO_Audio>& sound) { return Audio::GetPlayingCount(sound.get()); }

  // A building object as the building template makes it: the visuals' root with its lasting and its
  // level-model roots.
  static CityObjectBuilding* MakeBuilding(const char* name = "Building") {
    platform::GameObject* object = platform::GameObject::Create(name);
    auto* building = object->AddComponent<CityObjectBuilding>();
    auto child = [](const char* childName, platform::Transform* parent) {
      platform::Transform* t = platform::GameObject::Create(childName)->transform();
      t->SetParent(parent, false);
      return t;
    };
    // Comes first of the three, because the other two are hung beneath it.
    building->_renderers = child("Renderers", object->transform());
    building->_renderersStatic = child("Static", building->_renderers);
    building->_renderersDynamic = child("Dynamic", building->_renderers);
    return building;
  }

  // Sets type and level alone; position, state and the other fields keep the model's defaults.
  static std::shared_ptr<CityBuildingModel> Model(std::string type, std::int32_t level) {
    auto model = std::make_shared<CityBuildingModel>();
    model->type = std::move(type);
    model->level = level;
    return model;
  }

  // Members are destroyed from the bottom up, so the pump outlives the hub and the database. The
  // log is already capturing while the constructor's body runs.
  testing_support::FramePump pump;
  std::shared_ptr<SO_Database> database;
  std::unique_ptr<asset_test::AssetHub> hub;
  testing_support::LogCapture log;
};

}  // namespace building_test
