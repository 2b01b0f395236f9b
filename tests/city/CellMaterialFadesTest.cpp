// The hub's per-frame fades of the shared city cell materials.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/render/Material.h"
#include "tests/support/FadingCity.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using MaterialPtr = std::shared_ptr<platform::Material>;

namespace {

// The hub with speeds hex 2, fog 1, terraform 0.5 and stripes 0.4 a second; frames of a quarter second.
class CellMaterialFadesTest : public ::testing::Test {
 protected:
  CityGrid* OpenCity(int width, int height) { return city.OpenCity(width, height); }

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
  struct Slots {
    Slots() { Engine::ResetSingletonSlots(); }
    ~Slots() { Engine::ResetSingletonSlots(); }
  } slots;  // before the hub registers, after it is gone
  testing_support::FadingCity city;
  std::shared_ptr<SO_Database>& database = city.database;
  std::shared_ptr<SO_Materials>& materials = city.materials;
  AppService*& hub = city.hub;
};

void ExpectAlpha(const std::vector<MaterialPtr>& list, float alpha, const char* what) {
  for (const auto& m : list) {
    EXPECT_NEAR(m->color().a, alpha, 1e-5f) << what;
    EXPECT_TRUE(m->color().r == 0.2f && m->color().g == 0.4f && m->color().b == 0.6f) << what << ": colour kept";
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
  EXPECT_FLOAT_EQ(materials->_cellHexEmpty->color().a, 1.0f) << "the stored asset stays as it was";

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

// Steady frames leave the cells alone once all of them were told the overlays' state; cells that came since
// (a new build of the grid, another city's grid, perhaps at the same address) are told in their first frame.
// New cells come with their overlays on.
TEST_F(CellMaterialFadesTest, CellsThatCameSinceTheLastVisitAreToldTheOverlaysStateInTheirFirstFrame) {
  struct Case {
    const char* what;
    CellMode mode;
    bool newCity;  // else the same grid builds its cells anew
    int showing;
  };
  for (const Case& c : {Case{"rebuilt, hidden", CellMode::Quad, false, 0},
                        Case{"rebuilt, shown", CellMode::Terraform, false, 6},
                        Case{"another city, hidden", CellMode::Quad, true, 0},
                        Case{"another city, shown", CellMode::Terraform, true, 6}}) {
    SCOPED_TRACE(c.what);
    hub->matAlphaCellTerraform = c.mode == CellMode::Terraform ? 1.0f : 0.0f;
    CityGrid* grid = OpenCity(3, 2);
    grid->SetCellMode(c.mode);
    pump.Step(3);
    ASSERT_EQ(CellsShowingTerraform(*grid), c.showing);
    if (c.newCity) {
      platform::Object::Destroy(grid->gameObject());
      pump.Step();
      grid = OpenCity(3, 2);
      grid->SetCellMode(c.mode);
    } else {
      grid->Initialize(grid->cityModel());
      ASSERT_EQ(CellsShowingTerraform(*grid), 6) << "made with the overlays on";
    }
    pump.Step();
    EXPECT_EQ(CellsShowingTerraform(*grid), c.showing);
    platform::Object::Destroy(grid->gameObject());
    pump.Step();
  }
}

TEST_F(CellMaterialFadesTest, TheStripesWrapAndTheUnavailableOnesRunTheOtherWay) {
  materials->cellTerraformAvailableContent()->SetMainTextureOffset({0.95f, 0.3f});
  pump.Step();  // 0.25 s at 0.4 a second: 0.1
  EXPECT_NEAR(materials->cellTerraformAvailableContent()->mainTextureOffset().x, 0.05f, 1e-5f);
  EXPECT_NEAR(materials->cellTerraformUnavailableContent()->mainTextureOffset().x, 0.95f, 1e-5f);
  EXPECT_FLOAT_EQ(materials->cellTerraformUnavailableContent()->mainTextureOffset().y, 0.3f);
  EXPECT_FLOAT_EQ(materials->cellTerraformAvailableContent()->mainTextureOffset().y, 0.3f);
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
