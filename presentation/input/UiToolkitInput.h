#pragma once
// What the input controllers ask of the platform's UI toolkit and input, in one place.

namespace UiToolkitInput {

// The UI event system has the pointer over one of its elements while one of its elements is selected.
bool PointerOverSelectedElement();
// Switches the platform's emulation of mouse input from touches.
void SetTouchMouseEmulation(bool enabled);

}  // namespace UiToolkitInput
