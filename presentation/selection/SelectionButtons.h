#pragma once
// The radial menu of context buttons. Stand-in: it remembers the building it was opened for and whether it
// is open, and shows no buttons.

#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"

class CityObjectBuilding;

class SelectionButtons : public SingletonBehaviour<SelectionButtons> {
 public:
  ENGINE_TYPE_NAME(SelectionButtons)

  platform::Ref<CityObjectBuilding> currentBuilding;
  bool open = false;
  int opens = 0;  // how often it was opened for a building

  bool IsOpen() const { return open; }
  void Open(CityObjectBuilding* building) {
    if (building == nullptr) return;
    currentBuilding = building;
    open = true;
    ++opens;
  }
  void Close() { open = false; }
};
