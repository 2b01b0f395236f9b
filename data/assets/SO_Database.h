#pragma once
// The asset database: the root table, set on the application hub and reached as AppService::Database().
// Stand-in: it holds the small tables and the tuning values; the asset database issue adds the templates,
// atlases, sprite lookups and the building and obstacle tables, and fills Initialize.

#include <memory>
#include <string>

#include "data/assets/SO_Base.h"
#include "data/assets/SO_Materials.h"
#include "data/assets/SO_Singleton_Audio.h"
#include "data/assets/SO_UI_Stylesheets.h"
#include "data/assets/SO_Valley.h"
#include "data/assets/SO_Values.h"

class SO_Database : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Database)

  // Run once by the application hub when it registers itself.
  void Initialize();

  const std::shared_ptr<SO_Materials>& Materials() const { return _materials; }
  const std::shared_ptr<SO_City>& City() const { return _city; }
  const std::shared_ptr<SO_Valley>& Durira() const { return _valley; }
  const std::shared_ptr<SO_Colors>& Colors() const { return _colors; }
  const std::shared_ptr<SO_Singleton_Audio>& Audio() const { return _audio; }
  const std::shared_ptr<SO_UI_Stylesheets>& UiStyleSheetSheet() const { return _uiStyleSheet; }
  const std::shared_ptr<SO_Float>& heroMovementSpeed() const { return _heroMovementSpeed; }
  const std::shared_ptr<SO_Gradient>& selectionColorPulse() const { return _selectionColorPulse; }
  const std::shared_ptr<SO_Float>& selectionColorPulseSpeed() const { return _selectionColorPulseSpeed; }
  const std::shared_ptr<SO_Float>& cityCellTerraformLinesOffsetSpeed() const {
    return _cityCellTerraformLinesOffsetSpeed;
  }
  const std::shared_ptr<SO_Float>& cityCellTerraformFadeInOutSpeed() const {
    return _cityCellTerraformFadeInOutSpeed;
  }
  const std::shared_ptr<SO_Float>& hexMainFadeSpeed() const { return _hexMainFadeSpeed; }
  const std::shared_ptr<SO_Float>& hexFogFadeSpeed() const { return _hexFogFadeSpeed; }

  void ReadFields(AssetReader& reader) override;

  std::shared_ptr<SO_Materials> _materials;
  std::shared_ptr<SO_City> _city;
  std::shared_ptr<SO_Valley> _valley;
  std::shared_ptr<SO_Colors> _colors;
  std::shared_ptr<SO_Singleton_Audio> _audio;
  std::shared_ptr<SO_Float> _heroMovementSpeed;
  std::shared_ptr<SO_Gradient> _selectionColorPulse;
  std::shared_ptr<SO_Float> _selectionColorPulseSpeed;
  std::shared_ptr<SO_Float> _cityCellTerraformLinesOffsetSpeed;
  std::shared_ptr<SO_Float> _cityCellTerraformFadeInOutSpeed;
  std::shared_ptr<SO_Float> _hexMainFadeSpeed;
  std::shared_ptr<SO_Float> _hexFogFadeSpeed;
  std::shared_ptr<SO_UI_Stylesheets> _uiStyleSheet;
  int initializeCount = 0;  // how often Initialize ran (it must run once)
};
