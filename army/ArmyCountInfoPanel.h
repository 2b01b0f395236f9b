#pragma once
// The small panel over a city cell that counts the armies standing on it. Stand-in: it remembers the cell it
// shows and is shown or hidden with its object; it draws no counts yet.

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"

class CityCell;

class ArmyCountInfoPanel : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyCountInfoPanel)

  void SetData(CityCell* cell) { this->cell = cell; }
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }

  platform::Ref<CityCell> cell;
};
