// The hub's per-frame fades of the shared city cell materials.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Values.h"
#include "foundation/core/AppService.h"
#include "foundation/core/SingletonSlot.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"
#include "platform/resources/ScriptableObject.h"
#include "tests/support/FramePump.h"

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
