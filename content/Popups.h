#pragma once
// The popup templates, registered under the names the popup manager's table lists, and the parts every
// view scene carries for popups: the GUI settings, the GUI template holder with the popups' parent, the
// notice list and the waiting icon.
//
// Each template starts its show animation on its first enable. Layout: a panel centred on the UI root.

#include "platform/core/Object.h"
#include "presentation/gui/GuiField.h"

#include "platform/ui/Graphic.h"

// Shows a text value on its label; other values leave the label as it is.
class ContentTextField : public GuiField {
 public:
  ENGINE_TYPE_NAME(ContentTextField)

  platform::Ref<platform::Text> label;
  // The value is a player's text (a city's name): shown as typed. Otherwise a server text, markup kept.
  bool playerText = false;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
};

// The names the popup manager's table lists.
void RegisterPopupTemplates();

// Adds the popup parts of a view scene to its canvas; the popups' parent is the canvas's last child when
// this runs, so popups lie above the scene's own UI.
void AddPopupSceneParts(platform::Transform* canvas);
