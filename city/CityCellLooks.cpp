#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Values.h"
#include "city/CityCellLooks.h"
#include "data/core/AppService.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Material.h"

namespace {

using MaterialPtr = std::shared_ptr<platform::Material>;

// The grid of the current city view; none while another view, or none, is current.
CityGrid* CurrentCityGrid() {
  if (!CityView::IsCurrent()) return nullptr;
  CityView* view = CityView::View();
  return view != nullptr ? view->cityGrid() : nullptr;
}

float Speed(const SO_Database* database, const std::shared_ptr<SO_Float>& (SO_Database::*value)() const) {
  if (database == nullptr) return 0.0f;
  const std::shared_ptr<SO_Float>& speed = (database->*value)();
  return speed != nullptr ? speed->value() : 0.0f;
}

// The grid whose cells were all told the terraform overlay's state last, which build of its cells, and what.
struct TerraformShown {
  platform::Ref<CityGrid> grid;
  std::uint64_t cells = 0;
  int show = -1;
};
TerraformShown& Told() {
  static TerraformShown told;
  return told;
}

void SetAlpha(std::initializer_list<MaterialPtr> list, float alpha) {
  for (const auto& m : list)
    if (m != nullptr) m->SetAlpha(alpha);
}

}  // namespace

void UpdateCityCellLooks(AppService& hub) {
  using platform::Mathf::MoveTowards;
  const SO_Database* database = hub._database.get();
  float& hexMainAlpha = hub.hexMainAlpha;
  float& hexFogAlpha = hub.hexFogAlpha;
  float& matAlphaCellTerraform = hub.matAlphaCellTerraform;
  SO_Materials* materials = database != nullptr ? database->Materials().get() : nullptr;
  const float dt = platform::Time::deltaTime();
  CityGrid* grid = CurrentCityGrid();
  const CellMode mode = grid != nullptr ? grid->cellMode() : CellMode::Quad;
  const float hexTarget = mode == CellMode::Hex ? 1.0f : 0.0f;
  const float terraformTarget = mode == CellMode::Terraform ? 1.0f : 0.0f;
  const float fogTarget = grid != nullptr && grid->FogOfWar() ? 1.0f : 0.0f;

  hexMainAlpha = MoveTowards(hexMainAlpha, hexTarget, dt * Speed(database, &SO_Database::hexMainFadeSpeed));
  hexFogAlpha = MoveTowards(hexFogAlpha, fogTarget, dt * Speed(database, &SO_Database::hexFogFadeSpeed));
  matAlphaCellTerraform =
      MoveTowards(matAlphaCellTerraform, terraformTarget,
                  dt * Speed(database, &SO_Database::cityCellTerraformFadeInOutSpeed));
  if (materials != nullptr) {
    SetAlpha({materials->cellHexEmpty(), materials->cellHexAllySelected(), materials->cellHexAllyUnselected(),
              materials->cellHexEnemy(), materials->cellHexMixed(), materials->cellHexLocked()},
             hexMainAlpha);
    SetAlpha({materials->cellHexFogFull(), materials->cellHexFogSemi()}, hexFogAlpha);
    SetAlpha({materials->cellTerraformAvailableContent(), materials->cellTerraformAvailableOutline(),
              materials->cellTerraformUnavailableContent(), materials->cellTerraformUnavailableOutline()},
             matAlphaCellTerraform);
  }

  // The overlays stay on for the whole fade out, not only while the mode is Terraform. Without a city the
  // cells are not visited: they keep their last state.
  // A cell is shown or hidden only from here: once every cell of a build has been told a value, they all
  // hold it until the value changes or the grid builds new cells, so a steady frame visits none of them.
  if (grid != nullptr) {
    const bool show = !platform::Mathf::Approximately(matAlphaCellTerraform, 0.0f);
    TerraformShown& told = Told();
    if (told.grid.get() != grid || told.cells != grid->cellsVersion() || told.show != static_cast<int>(show)) {
      grid->ForEach([show](CityCell& cell) { cell.ShowTerraforming(show); });
      told.grid = grid;
      told.cells = grid->cellsVersion();
      told.show = static_cast<int>(show);
    }
  }

  // The stripes of the two terraform contents scroll in opposite directions.
  if (materials == nullptr) return;
  MaterialPtr available = materials->cellTerraformAvailableContent();
  if (available == nullptr) return;
  platform::Vector2 offset = available->mainTextureOffset();
  offset.x = std::fmod(offset.x + dt * Speed(database, &SO_Database::cityCellTerraformLinesOffsetSpeed), 1.0f);
  available->SetMainTextureOffset(offset);
  if (MaterialPtr unavailable = materials->cellTerraformUnavailableContent())
    unavailable->SetMainTextureOffset({1.0f - offset.x, offset.y});
}
