/*
 * Loads the stored materials by key, makes run-time copies of them on demand, and creates the
 * terraforming display for a tile kind from a list of records. The getters in the header pass a
 * stored material and its private slot to GetOrCreate, so the stored one is read once and the slot
 * answers from then on.
 */
#include "data/assets/SO_Materials.h"

#include "data/assets/AssetTables.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"

// A null source leaves the slot empty, so a later call can still fill it once the source is set.
// After the slot is filled, a change of source no longer reaches the caller.
SO_Materials::MaterialPtr SO_Materials::GetOrCreate(MaterialPtr& copy, const MaterialPtr& source) {
  if (copy == nullptr && source != nullptr) copy = platform::Material::Copy(*source);
  return copy;
}

platform::GameObject* SO_Materials::CreateCellTerraformProcess(CityTile tileType) const {
  if (_cellTerraformProcessRecords == nullptr) return nullptr;
  for (const auto& record : *_cellTerraformProcessRecords) {
    // A record of the right kind but without a template does not end the search; a later one of
    // the same kind can still serve.
    if (record == nullptr || record->tileType != tileType || !record->templateTerraformProcess) continue;
    return platform::Object::Instantiate(record->templateTerraformProcess, platform::Vector3::zero,
                                         platform::Quaternion::identity);
  }
  return nullptr;
}

void SO_Materials::ReadFields(AssetReader& reader) {
  const struct {
    const char* key;
    MaterialPtr SO_Materials::*field;
  } materials[] = {
      {"cellHexAllySelected", &SO_Materials::_cellHexAllySelected},
      {"cellHexAllyUnselected", &SO_Materials::_cellHexAllyUnselected},
      {"cellHexEmpty", &SO_Materials::_cellHexEmpty},
      {"cellHexEnemy", &SO_Materials::_cellHexEnemy},
      {"cellHexMixed", &SO_Materials::_cellHexMixed},
      {"cellHexLocked", &SO_Materials::_cellHexLocked},
      {"cellHexFogFull", &SO_Materials::_cellHexFogFull},
      {"cellHexFogSemi", &SO_Materials::_cellHexFogSemi},
      {"cellTerraformAvailableContent", &SO_Materials::_cellTerraformAvailableContent},
      {"cellTerraformAvailableOutline", &SO_Materials::_cellTerraformAvailableOutline},
      {"cellTerraformUnavailableContent", &SO_Materials::_cellTerraformUnavailableContent},
      {"cellTerraformUnavailableOutline", &SO_Materials::_cellTerraformUnavailableOutline},
      {"placementAvailable", &SO_Materials::_placementAvailable},
      {"placementUnavailable", &SO_Materials::_placementUnavailable},
      {"spritesDefault", &SO_Materials::_spritesDefault},
      {"spritesGrayscale", &SO_Materials::_spritesGrayscale},
  };
  // A key that is absent leaves the material as it was, where a plain assignment would replace it.
  for (const auto& m : materials)
    if (reader.Has(m.key)) this->*m.field = reader.Material(m.key);

  if (auto records = reader.Array("cellTerraformProcessRecords")) {
    // A fresh list replaces the old one instead of adding to it; without the array the old list
    // stays.
    _cellTerraformProcessRecords =
        std::make_shared<std::vector<std::shared_ptr<CellTerraformProcessRecord>>>();
    for (int i = 0; i < records->Length(); ++i) {
      auto e = reader.Element(*records, i, "cellTerraformProcessRecords");
      if (e == nullptr) continue;
      auto record = std::make_shared<CellTerraformProcessRecord>();
      if (auto tile = e->Text("tileType")) {
        // An unknown tile name is reported but the record is still added, with its tile kind left
        // at NONE.
        if (auto value = Engine::EnumFromName<CityTile>(*tile))
          record->tileType = *value;
        else
          e->Fail("tileType", "no tile kind '" + *tile + "'");
      }
      record->templateTerraformProcess = e->Template("templateTerraformProcess");
      _cellTerraformProcessRecords->push_back(std::move(record));
    }
  }
}
