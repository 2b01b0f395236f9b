#pragma once
// The city cell materials. The twelve cell materials are handed out only as run-time copies, each made on
// first access and then kept, so that the application hub can fade their alpha every frame and every cell
// that shares one follows, while the stored materials stay as they were. The placement and sprite materials
// are handed out as they are stored.

#include <memory>
#include <vector>

#include "data/assets/SO_Base.h"
#include "data/models/SharedEnums.h"
#include "platform/core/Template.h"

namespace platform {
class Material;
}

class SO_Materials : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Materials)

  // The display of a running terraforming on a cell of one tile kind.
  struct CellTerraformProcessRecord {
    CityTile tileType = CityTile::NONE;
    platform::Template templateTerraformProcess;
  };

  using MaterialPtr = std::shared_ptr<platform::Material>;

  // The copy when it exists; otherwise a new copy of the source, kept in `copy`. Null without a source.
  static MaterialPtr GetOrCreate(MaterialPtr& copy, const MaterialPtr& source);

  MaterialPtr cellHexAllySelected() {
    return GetOrCreate(_cellHexAllySelectedInstance, _cellHexAllySelected);
  }
  MaterialPtr cellHexAllyUnselected() {
    return GetOrCreate(_cellHexAllyUnselectedInstance, _cellHexAllyUnselected);
  }
  MaterialPtr cellHexEmpty() { return GetOrCreate(_cellHexEmptyInstance, _cellHexEmpty); }
  MaterialPtr cellHexEnemy() { return GetOrCreate(_cellHexEnemyInstance, _cellHexEnemy); }
  MaterialPtr cellHexMixed() { return GetOrCreate(_cellHexMixedInstance, _cellHexMixed); }
  MaterialPtr cellHexLocked() { return GetOrCreate(_cellHexLockedInstance, _cellHexLocked); }
  MaterialPtr cellHexFogFull() { return GetOrCreate(_cellHexFogFullInstance, _cellHexFogFull); }
  MaterialPtr cellHexFogSemi() { return GetOrCreate(_cellHexFogSemiInstance, _cellHexFogSemi); }
  MaterialPtr cellTerraformAvailableContent() {
    return GetOrCreate(_cellTerraformAvailableContentInstance, _cellTerraformAvailableContent);
  }
  MaterialPtr cellTerraformAvailableOutline() {
    return GetOrCreate(_cellTerraformAvailableOutlineInstance, _cellTerraformAvailableOutline);
  }
  MaterialPtr cellTerraformUnavailableContent() {
    return GetOrCreate(_cellTerraformUnavailableContentInstance, _cellTerraformUnavailableContent);
  }
  MaterialPtr cellTerraformUnavailableOutline() {
    return GetOrCreate(_cellTerraformUnavailableOutlineInstance, _cellTerraformUnavailableOutline);
  }

  const MaterialPtr& placementAvailable() const { return _placementAvailable; }
  const MaterialPtr& placementUnavailable() const { return _placementUnavailable; }
  const MaterialPtr& spritesDefault() const { return _spritesDefault; }
  const MaterialPtr& spritesGrayscale() const { return _spritesGrayscale; }

  // A copy of the first record, in list order, that has this tile kind and a template, made at the world
  // origin with no rotation; null when there is none.
  platform::GameObject* CreateCellTerraformProcess(CityTile tileType) const;

  void ReadFields(AssetReader& reader) override;

  // The stored values, for the loader and for tests that build a table in code.
  MaterialPtr _cellHexAllySelected;
  MaterialPtr _cellHexAllyUnselected;
  MaterialPtr _cellHexEmpty;
  MaterialPtr _cellHexEnemy;
  MaterialPtr _cellHexMixed;
  MaterialPtr _cellHexLocked;
  MaterialPtr _cellHexFogFull;
  MaterialPtr _cellHexFogSemi;
  MaterialPtr _cellTerraformAvailableContent;
  MaterialPtr _cellTerraformAvailableOutline;
  MaterialPtr _cellTerraformUnavailableContent;
  MaterialPtr _cellTerraformUnavailableOutline;
  // Null: no list.
  std::shared_ptr<std::vector<std::shared_ptr<CellTerraformProcessRecord>>> _cellTerraformProcessRecords;
  MaterialPtr _placementAvailable;
  MaterialPtr _placementUnavailable;
  MaterialPtr _spritesDefault;
  MaterialPtr _spritesGrayscale;

 private:
  MaterialPtr _cellHexAllySelectedInstance;
  MaterialPtr _cellHexAllyUnselectedInstance;
  MaterialPtr _cellHexEmptyInstance;
  MaterialPtr _cellHexEnemyInstance;
  MaterialPtr _cellHexMixedInstance;
  MaterialPtr _cellHexLockedInstance;
  MaterialPtr _cellHexFogFullInstance;
  MaterialPtr _cellHexFogSemiInstance;
  MaterialPtr _cellTerraformAvailableContentInstance;
  MaterialPtr _cellTerraformAvailableOutlineInstance;
  MaterialPtr _cellTerraformUnavailableContentInstance;
  MaterialPtr _cellTerraformUnavailableOutlineInstance;
};
