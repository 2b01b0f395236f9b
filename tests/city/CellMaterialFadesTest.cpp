// The hub's per-frame fades of the shared city cell materials.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Values.h"
#include "data/models/CityCellModel.h"
#include "data/models/CityModel.h"
#include "data/models/MapPosition.h"
#include "foundation/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/resources/ScriptableObject.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::Color;
using platform::GameObject;
using MaterialPtr = std::shared_ptr<platform::Material>;

namespace {

std::shared_ptr<SO_Float> Value(float value) {
  auto asset = platform::ScriptableObject::CreateInstance<SO_Float>();
  asset->SetValue(value);
  return asset;
}

MaterialPtr Stored(const std::string& name) {
  auto m = std::make_shared<platform::Material>("Unlit/Transparent");
  m->name = name;
  m->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
  return m;
}

// A hub whose database holds the twelve cell materials and the four speeds; frames of a quarter second.
class CellMaterialFadesTest : public ::testing::Test {
 protected:
  CellMaterialFadesTest() {
    Engine::ResetSingletonSlots();
    auto& m = *materials;
    for (MaterialPtr* slot :
         {&m._cellHexEmpty, &m._cellHexAllySelected, &m._cellHexAllyUnselected, &m._cellHexEnemy,
          &m._cellHexMixed, &m._cellHexLocked, &m._cellHexFogFull, &m._cellHexFogSemi,
          &m._cellTerraformAvailableContent, &m._cellTerraformAvailableOutline,
          &m._cellTerraformUnavailableContent, &m._cellTerraformUnavailableOutline})
      *slot = Stored("cell");
    database->_materials = materials;
    database->_hexMainFadeSpeed = Value(2.0f);
    database->_hexFogFadeSpeed = Value(1.0f);
    database->_cityCellTerraformFadeInOutSpeed = Value(0.5f);
    database->_cityCellTerraformLinesOffsetSpeed = Value(0.4f);
    platform::Template::Register("Hub", [this] {
      GameObject* object = GameObject::Create("Hub");
      object->AddComponent<AppService>()->_database = database;
      return object;
    });
    hub = platform::Instantiate<AppService>(platform::Template("Hub"));
  }
  ~CellMaterialFadesTest() override { Engine::ResetSingletonSlots(); }

  // A current city view over a grid of w x h accessible cells, each with its two terraform overlays.
  CityGrid* OpenCity(int width, int height) {
    platform::Template::Register("FadesCell", [] {
      GameObject* object = GameObject::Create("Cell");
      auto* cell = object->AddComponent<CityCell>();
      for (auto* overlay : {&cell->_terraformContent, &cell->_terraformOutline}) {
        GameObject* child = GameObject::Create("Overlay");
        child->transform()->SetParent(object->transform(), false);
        *overlay = child->AddComponent<platform::MeshRenderer>();
      }
      return object;
    });
    database->_templateCityCell = platform::Template("FadesCell");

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
    GameObject* scene = GameObject::Create("City");
    scene->SetActive(false);
    auto* grid = scene->AddComponent<CityGrid>();
    scene->AddComponent<CityView>()->_cityGrid = grid;
    scene->SetActive(true);  // a view opened without a city: the grid is built below
    grid->Initialize(city);
    return grid;
  }

  // How many cells show their terraform overlays: each must show both or neither.
  int CellsShowingTerraform(const CityGrid& grid) {
    int showing = 0;
    grid.ForEach([&](CityCell& cell) {
      bool content = cell._terraformContent->gameObject()->activeSelf();
      EXPECT_EQ(content, cell._terraformOutline->gameObject()->activeSelf()) << cell.name();
      showing += content ? 1 : 0;
    });
    return showing;
  }

  std::vector<MaterialPtr> Hex() {
    auto& m = *materials;
    return {m.cellHexEmpty(), m.cellHexAllySelected(), m.cellHexAllyUnselected(),
            m.cellHexEnemy(), m.cellHexMixed(),        m.cellHexLocked()};
  }
  std::vector<MaterialPtr> Fog() { return {materials->cellHexFogFull(), materials->cellHexFogSemi()}; }
  std::vector<MaterialPtr> Terraform() {
    auto& m = *materials;
    return {m.cellTerraformAvailableContent(), m.cellTerraformAvailableOutline(),
            m.cellTerraformUnavailableContent(), m.cellTerraformUnavailableOutline()};
  }

  testing_support::FramePump pump{0.25};
  testing_support::LogCapture log;
  std::shared_ptr<SO_Database> database = platform::ScriptableObject::CreateInstance<SO_Database>();
  std::shared_ptr<SO_Materials> materials = platform::ScriptableObject::CreateInstance<SO_Materials>();
  AppService* hub = nullptr;
};

void ExpectAlpha(const std::vector<MaterialPtr>& list, float alpha, const char* what) {
  for (const auto& m : list) {
    EXPECT_NEAR(m->color.a, alpha, 1e-5f) << what;
    EXPECT_TRUE(m->color.r == 0.2f && m->color.g == 0.4f && m->color.b == 0.6f) << what << ": colour kept";
  }
}

TEST_F(CellMaterialFadesTest, WithoutACityEveryMaterialFadesOutAtItsOwnSpeedOnTheSharedCopies) {
  hub->hexMainAlpha = 1.0f;
  hub->hexFogAlpha = 1.0f;
  hub->matAlphaCellTerraform = 1.0f;
  pump.Step();
  EXPECT_FLOAT_EQ(hub->hexMainAlpha, 0.5f);
  EXPECT_FLOAT_EQ(hub->hexFogAlpha, 0.75f);
  EXPECT_FLOAT_EQ(hub->matAlphaCellTerraform, 0.875f);
  ExpectAlpha(Hex(), 0.5f, "hex");
  ExpectAlpha(Fog(), 0.75f, "fog");
  ExpectAlpha(Terraform(), 0.875f, "terraform");
  EXPECT_FLOAT_EQ(materials->_cellHexEmpty->color.a, 1.0f) << "the stored asset stays as it was";

  pump.Step(8);  // two seconds: the slowest is at 0 too, and none goes below
  ExpectAlpha(Hex(), 0.0f, "hex");
  ExpectAlpha(Fog(), 0.0f, "fog");
  ExpectAlpha(Terraform(), 0.0f, "terraform");
}

TEST_F(CellMaterialFadesTest, EnteringACityFadesInWhatItsCellModeAndFogAskFromTransparent) {
  CityGrid* grid = OpenCity(3, 2);
  grid->SetCellMode(CellMode::Hex);
  pump.Step();  // fog is on by default
  EXPECT_FLOAT_EQ(hub->hexMainAlpha, 0.5f);
  EXPECT_FLOAT_EQ(hub->hexFogAlpha, 0.25f);
  EXPECT_FLOAT_EQ(hub->matAlphaCellTerraform, 0.0f);
  ExpectAlpha(Hex(), 0.5f, "hex");
  ExpectAlpha(Fog(), 0.25f, "fog");
  EXPECT_EQ(CellsShowingTerraform(*grid), 0);
  pump.Step(5);
  ExpectAlpha(Hex(), 1.0f, "hex: held at 1");
  ExpectAlpha(Fog(), 1.0f, "fog");

  grid->SetFogOfWar(false);
  grid->SetCellMode(CellMode::Terraform);
  pump.Step();
  EXPECT_FLOAT_EQ(hub->hexMainAlpha, 0.5f);
  EXPECT_FLOAT_EQ(hub->hexFogAlpha, 0.75f);
  EXPECT_FLOAT_EQ(hub->matAlphaCellTerraform, 0.125f);
  EXPECT_EQ(CellsShowingTerraform(*grid), 6) << "every cell, as soon as the terraform fade starts";
}

TEST_F(CellMaterialFadesTest, TheTerraformOverlaysGoOffOnlyWhenTheirFadeOutReachesZero) {
  CityGrid* grid = OpenCity(4, 4);
  grid->SetCellMode(CellMode::Terraform);
  pump.Step(8);  // 2 s at 0.5 a second: fully in
  EXPECT_FLOAT_EQ(hub->matAlphaCellTerraform, 1.0f);
  ExpectAlpha(Terraform(), 1.0f, "terraform");

  grid->SetCellMode(CellMode::Quad);
  for (int frame = 1; frame < 8; ++frame) {
    pump.Step();
    ASSERT_EQ(CellsShowingTerraform(*grid), 16) << "still fading at frame " << frame;
  }
  pump.Step();
  EXPECT_FLOAT_EQ(hub->matAlphaCellTerraform, 0.0f);
  EXPECT_EQ(CellsShowingTerraform(*grid), 0);

  // Leaving the city mid-fade: the materials go on to 0, the cells are no longer visited.
  grid->SetCellMode(CellMode::Terraform);
  pump.Step(2);
  ASSERT_EQ(CellsShowingTerraform(*grid), 16);
  platform::Object::Destroy(grid->GetComponent<CityView>());
  pump.Step(8);
  EXPECT_FLOAT_EQ(hub->matAlphaCellTerraform, 0.0f);
  ExpectAlpha(Terraform(), 0.0f, "terraform");
  EXPECT_EQ(CellsShowingTerraform(*grid), 16);
}

TEST_F(CellMaterialFadesTest, TheStripesWrapAndTheUnavailableOnesRunTheOtherWay) {
  materials->cellTerraformAvailableContent()->mainTextureOffset = {0.95f, 0.3f};
  pump.Step();  // 0.25 s at 0.4 a second: 0.1
  EXPECT_NEAR(materials->cellTerraformAvailableContent()->mainTextureOffset.x, 0.05f, 1e-5f);
  EXPECT_NEAR(materials->cellTerraformUnavailableContent()->mainTextureOffset.x, 0.95f, 1e-5f);
  EXPECT_FLOAT_EQ(materials->cellTerraformUnavailableContent()->mainTextureOffset.y, 0.3f);
  EXPECT_FLOAT_EQ(materials->cellTerraformAvailableContent()->mainTextureOffset.y, 0.3f);
}

TEST_F(CellMaterialFadesTest, AHubWithoutMaterialsOrSpeedsKeepsItsOpacities) {
  database->_materials = nullptr;
  database->_hexMainFadeSpeed = nullptr;
  hub->hexMainAlpha = 1.0f;
  pump.Step(4);
  EXPECT_FLOAT_EQ(hub->hexMainAlpha, 1.0f);
  EXPECT_FLOAT_EQ(hub->hexFogAlpha, 0.0f);
}

}  // namespace
