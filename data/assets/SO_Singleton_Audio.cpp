/*
 * Fills the shared sound table from its asset: a local list pairs each asset key with a pointer to
 * the member it fills, and one loop looks them all up.
 */
#include "data/assets/SO_Singleton_Audio.h"

#include "data/assets/AssetTables.h"

void SO_Singleton_Audio::ReadFields(AssetReader& reader) {
  const struct {
    const char* key;
    AudioPtr SO_Singleton_Audio::*field;
  } sounds[] = {
      {"buildingMoveStep", &SO_Singleton_Audio::_buildingMoveStep},
      {"buildingConstructionStarted", &SO_Singleton_Audio::_buildingConstructionStarted},
      {"buildingConstructionFinished", &SO_Singleton_Audio::_buildingConstructionFinished},
      {"buildingDemolishing", &SO_Singleton_Audio::_buildingDemolishing},
      {"buildingDowngrade", &SO_Singleton_Audio::_buildingDowngrade},
      {"buttonClick", &SO_Singleton_Audio::_buttonClick},
      {"arrowShoot", &SO_Singleton_Audio::_arrowShoot},
      {"swordHit", &SO_Singleton_Audio::_swordHit},
  };
  // `this->*s.field` picks the member through the row's pointer; a new sound needs both a field
  // and a row, as a field without a row stays null.
  for (const auto& s : sounds) this->*s.field = reader.Table<SO_Audio>(s.key);
}
