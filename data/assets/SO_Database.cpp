#include "data/assets/SO_Database.h"

#include "data/assets/AssetTables.h"

void SO_Database::Initialize() {
  ++initializeCount;
}

void SO_Database::ReadFields(AssetReader& reader) {
  _materials = reader.Table<SO_Materials>("materials");
  _city = reader.Table<SO_City>("city");
  _valley = reader.Table<SO_Valley>("valley");
  _colors = reader.Table<SO_Colors>("colors");
  _audio = reader.Table<SO_Singleton_Audio>("audio");
  _heroMovementSpeed = reader.Table<SO_Float>("heroMovementSpeed");
  _selectionColorPulse = reader.Table<SO_Gradient>("selectionColorPulse");
  _selectionColorPulseSpeed = reader.Table<SO_Float>("selectionColorPulseSpeed");
  _cityCellTerraformLinesOffsetSpeed = reader.Table<SO_Float>("cityCellTerraformLinesOffsetSpeed");
  _cityCellTerraformFadeInOutSpeed = reader.Table<SO_Float>("cityCellTerraformFadeInOutSpeed");
  _hexMainFadeSpeed = reader.Table<SO_Float>("hexMainFadeSpeed");
  _hexFogFadeSpeed = reader.Table<SO_Float>("hexFogFadeSpeed");
  _uiStyleSheet = reader.Table<SO_UI_Stylesheets>("uiStyleSheet");
}
