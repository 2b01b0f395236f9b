/*
 * Registers three named templates that build the selection menu's object trees in code, so that no
 * asset files are needed. Each builder creates a root rectangle, adds the component under test and
 * fills its fields directly with the children it has just made. RegisterButtonTemplates has to run
 * before a template is instantiated, and the names must match those used to look the templates up.
 * The menu and its buttons are separate templates, so the menu starts with two empty rings.
 */
#pragma once
// The selection menu's templates for tests and benchmarks: a plain radial button (visual, icon,
// background, title), a default button, and the menu with both rings, the auto-selector and a title line.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "city/DefaultSelectionButtons.h"
#include "presentation/selection/SelectionButtons.h"

namespace selection_test {

// Makes a named child with a rectangle transform. Passing false to SetParent keeps the child's
// local values instead of its world position, so it starts at the parent's origin.
inline platform::RectTransform* RectChild(platform::Transform* parent, const std::string& name) {
  platform::GameObject* object = platform::GameObject::Create<platform::RectTransform>(name);
  object->transform()->SetParent(parent, false);
  return dynamic_cast<platform::RectTransform*>(object->transform());
}

// The button templates: a rectangle with a button, its visual, icon, background and title.
inline void RegisterButtonTemplates() {
  platform::Template::Register("TestSelectionButton", [] {
    platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("SelectionButton");
    auto* button = root->AddComponent<SelectionButton>();
    button->_button = root->AddComponent<platform::Button>();
    // The background sits on the visual itself and the icon below it, so both follow the visual
    // when it is moved or scaled. The title hangs from the root and does not.
    platform::RectTransform* visual = RectChild(root->transform(), "Visual");
    button->_renderer = visual;
    button->_background = visual->gameObject()->AddComponent<platform::Image>();
    button->_icon = RectChild(visual, "Icon")->gameObject()->AddComponent<platform::Image>();
    platform::RectTransform* title = RectChild(root->transform(), "Title");
    button->_titleParent = title->gameObject();
    button->_titleText = title->gameObject()->AddComponent<platform::Text>();
    return root;
  });
  platform::Template::Register("TestDefaultButton", [] {
    platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("DefaultButton");
    auto* button = root->AddComponent<DefaultSelectionButton>();
    button->_button = root->AddComponent<platform::Button>();
    button->_icon = root->AddComponent<platform::Image>();
    return root;
  });
  platform::Template::Register("TestMenu", [] {
    platform::GameObject* root = platform::GameObject::Create<platform::RectTransform>("SelectionButtons");
    auto* menu = root->AddComponent<SelectionButtons>();
    // The menu moves its own root, so the rings, the selector and the title all follow the anchor
    // together.
    menu->_target = dynamic_cast<platform::RectTransform*>(root->transform());
    auto* upper = RectChild(root->transform(), "Upper")->gameObject()->AddComponent<SelectionButtonsPacker>();
    // The style alone tells the two rings apart; both use the same component.
    upper->_style = SelectionButtonsPacker::RenderStyle::Up;
    auto* lower = RectChild(root->transform(), "Lower")->gameObject()->AddComponent<SelectionButtonsPacker>();
    lower->_style = SelectionButtonsPacker::RenderStyle::Down;
    menu->_buttonsUpper = upper;
    menu->_buttonsLower = lower;
    platform::RectTransform* selectorRect = RectChild(root->transform(), "AutoSelector");
    auto* selector = selectorRect->gameObject()->AddComponent<SelectionButtonAutoSelector>();
    selector->_circle = selectorRect->gameObject()->AddComponent<platform::Image>();
    // Tests that step the clock rely on this half second: after 0.4 seconds there must be no click
    // yet, after 0.6 there must be one.
    selector->_selectionTime = 0.5f;
    menu->_autoSelector = selector;
    platform::RectTransform* title = RectChild(root->transform(), "Title");
    menu->_titleParent = title->gameObject();
    menu->_titleText = title->gameObject()->AddComponent<platform::Text>();
    return root;
  });
}

}  // namespace selection_test
