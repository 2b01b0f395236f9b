#pragma once
// The city's GUI states. Stand-ins: the base city state takes no world input yet, and the army-selected
// state is only its class (what the state-change listeners test for).

#include "presentation/states/GuiState.h"

class GuiStateCity : public GuiState {
 public:
  ENGINE_TYPE_NAME(GuiStateCity)
  bool debug() const override { return false; }
};

class GuiStateCityArmySelected : public GuiStateCity {
 public:
  ENGINE_TYPE_NAME(GuiStateCityArmySelected)
};
