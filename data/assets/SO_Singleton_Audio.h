/*
 * Holds one shared pointer per sound, null until ReadFields fills it, and gives callers read-only
 * access. The class derives from SO_Base directly, so it gets neither Singleton() nor the
 * registration in Awake from the SO_Singleton template.
 */
#pragma once
// The shared sounds of the game: building placement and state changes, the settings sliders' click, and the
// heroes' shots and hits.

#include <memory>

#include "data/assets/SO_Audio.h"
#include "data/assets/SO_Base.h"

class SO_Singleton_Audio : public SO_Base {
 public:
  ENGINE_TYPE_NAME(SO_Singleton_Audio)

  using AudioPtr = std::shared_ptr<SO_Audio>;

  // These accessors return a reference to the member, so it is valid only while this table lives
  // and may change on the next ReadFields; copy the pointer to keep a sound longer.
  const AudioPtr& buildingMoveStep() const { return _buildingMoveStep; }
  const AudioPtr& buildingConstructionStarted() const { return _buildingConstructionStarted; }
  const AudioPtr& buildingConstructionFinished() const { return _buildingConstructionFinished; }
  const AudioPtr& buildingDemolishing() const { return _buildingDemolishing; }
  const AudioPtr& buildingDowngrade() const { return _buildingDowngrade; }
  const AudioPtr& buttonClick() const { return _buttonClick; }
  const AudioPtr& arrowShoot() const { return _arrowShoot; }
  const AudioPtr& swordHit() const { return _swordHit; }

  void ReadFields(AssetReader& reader) override;

 private:
  AudioPtr _buildingMoveStep;
  AudioPtr _buildingConstructionStarted;
  AudioPtr _buildingConstructionFinished;
  AudioPtr _buildingDemolishing;
  AudioPtr _buildingDowngrade;
  AudioPtr _buttonClick;
  AudioPtr _arrowShoot;
  AudioPtr _swordHit;
};
