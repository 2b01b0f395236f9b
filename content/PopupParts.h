#pragma once
// The parts the popup templates share: the frame of a server popup, the submit button and the label filled
// from a form key.

#include <string>

#include "content/Layout.h"
#include "platform/core/GameObject.h"
#include "platform/render/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiButtonSubmit.h"
#include "presentation/gui/fields/TextFields.h"

namespace content_popups {

// How a popup's frame looks: its colours, and where its title and close cross stand.
struct FrameLook {
  platform::Color panel;
  platform::Color title;
  platform::Color close;
  float titleMargin = 80.0f;  // the title is this much narrower than the panel
  float titleDrop = 45.0f;    // from the panel's top edge down to the title's centre
  float crossDrop = 40.0f;    // from the panel's top edge down to the cross's centre
};

template <class Panel, class Popup>
struct Frame {
  Panel* panel;
  Popup* popup;
};

// A server popup's frame: a panel of that size keyed by the type on the UI layer, with its canvas group, its
// root panel (of kind Panel, keyed by the type), its popup (of kind Popup), a title and the close cross.
template <class Panel, class Popup>
Frame<Panel, Popup> PopupFrame(const std::string& type, const std::string& title, platform::Vector2 size,
                               bool fullscreen, const FrameLook& look) {
  platform::Image* image = platform::ui::CreateImage(type, nullptr, size, look.panel);
  platform::GameObject* root = image->gameObject();
  root->SetLayer(content_layout::kUiLayer);
  root->AddComponent<platform::CanvasGroup>();
  auto* panel = root->AddComponent<Panel>();
  panel->entityId = type;
  auto* popup = root->AddComponent<Popup>();
  popup->subTypeName = type;
  popup->isFullscreenPopup = fullscreen;
  popup->startAnimationOnFirstEnable = true;
  content_layout::Label("Title", image->transform(), {size.x - look.titleMargin, 56.0f}, title, 34,
                        look.title, {0.0f, size.y / 2 - look.titleDrop});
  popup->CloseCross = content_layout::Button("CloseCross", image->transform(), {56.0f, 56.0f}, "X",
                                             look.close, {size.x / 2 - 40.0f, size.y / 2 - look.crossDrop});
  return {panel, popup};
}

// A button that reports its click to the server as its id; with submitData the form's values go with it.
inline platform::Button* SubmitButton(platform::Transform* parent, const std::string& id,
                                      const std::string& text, platform::Vector2 size, platform::Color color,
                                      platform::Vector2 at, bool submitData) {
  platform::Button* button = content_layout::Button(id, parent, size, text, color, at);
  auto* submit = button->gameObject()->AddComponent<GuiButtonSubmit>();
  submit->entityId = id;
  submit->submitData = submitData;
  return button;
}

// An empty label filled from the form's key by a field of that kind.
template <class Field = GuiFieldLabel>
Field* LabelField(const std::string& key, platform::Transform* parent, platform::Vector2 size, int fontSize,
                  platform::Color color, platform::Vector2 at) {
  platform::Text* text = content_layout::Label(key, parent, size, "", fontSize, color, at);
  auto* field = text->gameObject()->AddComponent<Field>();
  field->entityId = key;
  field->_label = text;
  return field;
}

}  // namespace content_popups
