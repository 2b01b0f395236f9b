#pragma once
// A hub and a city for the cell material fades, header-only so the benchmarks can build it too: a database
// with the twelve cell materials (one colour, opaque) and the four speeds, the hub that holds it, and on
// request a current city view over a grid of accessible cells, each with its two terraform overlays.

#include <memory>
#include <string>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Values.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/models/MapPosition.h"
#include "data/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/resources/ScriptableObject.h"

namespace testing_support {

struct FadeSpeeds {
  float hex = 2.0f;
  float fog = 1.0f;
  float terraform = 0.5f;
  float lines = 0.4f;
};

class FadingCity {
 public:
  // Registers and makes the hub; the singleton slots are the caller's to reset.
  explicit FadingCity(FadeSpeeds speeds = {}) {
    auto& m = *materials;
    for (auto* slot : {&m._cellHexEmpty, &m._cellHexAllySelected, &m._cellHexAllyUnselected, &m._cellHexEnemy,
                       &m._cellHexMixed, &m._cellHexLocked, &m._cellHexFogFull, &m._cellHexFogSemi,
                       &m._cellTerraformAvailableContent, &m._cellTerraformAvailableOutline,
                       &m._cellTerraformUnavailableContent, &m._cellTerraformUnavailableOutline}) {
      *slot = std::make_shared<platform::Material>("Unlit/Transparent");
      (*slot)->SetColor(platform::Color(0.2f, 0.4f, 0.6f, 1.0f));
    }
    database->_materials = materials;
    database->_hexMainFadeSpeed = Value(speeds.hex);
    database->_hexFogFadeSpeed = Value(speeds.fog);
    database->_cityCellTerraformFadeInOutSpeed = Value(speeds.terraform);
    database->_cityCellTerraformLinesOffsetSpeed = Value(speeds.lines);
    platform::Template::Register("FadingCityCell", [] {
      platform::GameObject* object = platform::GameObject::Create("Cell");
      auto* cell = object->AddComponent<CityCell>();
      for (auto* overlay : {&cell->_terraformContent, &cell->_terraformOutline}) {
        platform::GameObject* child = platform::GameObject::Create("Overlay");
        child->transform()->SetParent(object->transform(), false);
        *overlay = child->AddComponent<platform::MeshRenderer>();
      }
      return object;
    });
    database->_templateCityCell = platform::Template("FadingCityCell");
    auto held = database;
    platform::Template::Register("FadingCityHub", [held] {
      platform::GameObject* object = platform::GameObject::Create("Hub");
      object->AddComponent<AppService>()->_database = held;
      return object;
    });
    hub = platform::Instantiate<AppService>(platform::Template("FadingCityHub"));
  }

  // A current city view (opened without a city) whose grid is then built with width x height cells.
  CityGrid* OpenCity(int width, int height) {
    auto city = std::make_shared<CityModel>();
    city->size = MapPosition::Create(width, height);
    city->cellsMap = Wire::NewMap<std::shared_ptr<MapPosition>, std::shared_ptr<CityCellModel>>();
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) {
        auto cell = std::make_shared<CityCellModel>();
        cell->position = MapPosition::Create(x, y);
        cell->isAccessable = true;
        city->cellsMap->Set(cell->position, cell);
      }
    platform::GameObject* scene = platform::GameObject::Create("City");
    scene->SetActive(false);
    auto* grid = scene->AddComponent<CityGrid>();
    scene->AddComponent<CityView>()->_cityGrid = grid;
    scene->SetActive(true);
    grid->Initialize(city);
    return grid;
  }

  std::shared_ptr<SO_Database> database = platform::ScriptableObject::CreateInstance<SO_Database>();
  std::shared_ptr<SO_Materials> materials = platform::ScriptableObject::CreateInstance<SO_Materials>();
  AppService* hub = nullptr;

 private:
  static std::shared_ptr<SO_Float> Value(float value) {
    auto asset = platform::ScriptableObject::CreateInstance<SO_Float>();
    asset->SetValue(value);
    return asset;
  }
};

}  // namespace testing_support
