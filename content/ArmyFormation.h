#pragma once
// The army formation panel of the city screen and the row element of the unit choice popup.

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class PopupSelectUnitForSlot;

// "FormationUnitElement": one unit kind of the unit choice, with its count and the row it stands in.
void RegisterArmyFormationTemplates();
// Gives the unit choice popup its element list and template.
void FillSelectUnitForSlotPopup(PopupSelectUnitForSlot* popup);
// The sliding formation panel under the canvas (repositioner "ArmyFormation") and the button that opens it.
void AddArmyFormationPanel(platform::Transform* canvas);
