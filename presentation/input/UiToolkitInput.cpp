#include "presentation/input/UiToolkitInput.h"

// Stand-in while the platform's event system keeps no selection and its input no emulation switch: no
// element is ever selected, and touches never drive the mouse.
bool UiToolkitInput::PointerOverSelectedElement() {
  return false;
}

void UiToolkitInput::SetTouchMouseEmulation(bool /*enabled*/) {}
