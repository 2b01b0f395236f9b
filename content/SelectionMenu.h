#pragma once
// The city's selection menu: the radial button, default button and puff templates, and the scene parts (the
// menu with its two rings, auto-selector and title line, the marker ring on the ground, the puff player and
// the default-button bar) on the city's canvas.

class SelectionButtons;
namespace platform {
class Transform;
}

void RegisterSelectionTemplates();
void AddSelectionSceneParts(platform::Transform* canvas);
// Only the menu with its two rings, auto-selector and title line.
SelectionButtons* AddSelectionMenu(platform::Transform* canvas);
