/*
 * Keeps a row of tab buttons and a set of content panels in step with one selected index,
 * `_button`. Start gives the buttons their UITabs; a click then travels from the button's listener
 * to ClickButton, which takes the button's sibling index, while ShowTab sets the index directly.
 * Both go on to Refresh, which updates the buttons' reactions and the panels, and then to
 * TabChanged, which announces the index.
 */
#include "presentation/widgets/UITabs.h"

#include <algorithm>

#include "platform/core/Application.h"

void UITabsSelectedChangeColor::Awake() {
  if (_graphic.get() == nullptr) _graphic = GetComponent<platform::Graphic>();
  if (platform::Graphic* graphic = _graphic.get()) defaultColor = graphic->color;
}

void UITabsSelectedChangeColor::SetSelectedActive(bool isSelected) {
  platform::Graphic* graphic = _graphic.get();
  if (!_color || graphic == nullptr) return;
  graphic->color = isSelected ? _color->value() : defaultColor;
}

void UITabsSelectedSetActive::SetSelectedActive(bool isSelected) {
  // The inequality acts as an exclusive or: with `invert` set, the object is shown while its tab
  // is not selected.
  gameObject()->SetActive(isSelected != invert);
}

void UITabsButton::Awake() {
  BaseBehaviour::Awake();
  if (platform::Button* b = button()) {
    // Remembered apart from `_button`, so that OnDestroy removes the listener from the very button
    // it was added to.
    hookedButton_ = b;
    clickListener_ = b->onClick.AddListener([this] { OnClick(); });
  }
}

void UITabsButton::OnDestroy() {
  if (platform::Button* b = hookedButton_.get(); b != nullptr && clickListener_ != 0) {
    b->onClick.RemoveListener(clickListener_);
  }
  BaseBehaviour::OnDestroy();
}

platform::Button* UITabsButton::button() {
  if (_button.get() == nullptr) _button = GetComponent<platform::Button>();
  return _button.get();
}

const std::vector<platform::Ref<UITabsSelected>>& UITabsButton::selected() {
  // Collected on first use and then kept. Inactive children are included, since a reaction may
  // have deactivated its own object and must still be reached to show it again.
  if (!_selected) {
    _selected.emplace();
    for (UITabsSelected* reaction : GetComponentsInChildren<UITabsSelected>(true)) _selected->emplace_back(reaction);
  }
  return *_selected;
}

int UITabsButton::id() const {
  return transform()->GetSiblingIndex();
}

void UITabsButton::OnClick() {
  if (UITabs* tabs = _tabs.get()) tabs->ClickButton(this);
}

void UITabsButton::SetSelectionActive(bool isSelected) {
  if (!platform::Application::isPlaying()) return;
  for (const auto& reaction : selected()) {
    if (UITabsSelected* r = reaction.get()) r->SetSelectedActive(isSelected);
  }
}

const std::vector<platform::Ref<UITabsButton>>& UITabs::tabButtons() {
  if (!_tabButtons) {
    _tabButtons.emplace();
    if (platform::Transform* holder = _buttons.get()) {
      for (UITabsButton* button : holder->gameObject()->GetComponentsInChildren<UITabsButton>(false)) {
        _tabButtons->emplace_back(button);
      }
    }
  }
  return *_tabButtons;
}

void UITabs::Start() {
  BaseBehaviour::Start();
  for (const auto& button : tabButtons()) {
    if (UITabsButton* b = button.get()) b->SetTabs(this);
  }
  tabAmount_ = static_cast<int>(tabButtons().size());
  Refresh();
  TabChanged();
}

void UITabs::Refresh() {
  if (_buttons.get() != nullptr) {
    for (const auto& button : tabButtons()) {
      if (UITabsButton* b = button.get()) b->SetSelectionActive(_button == b->id());
    }
  }
  if (platform::Transform* contents = _contents.get()) {
    // Panels pair with buttons by position alone: the button at sibling index 2 shows the child at
    // index 2 and hides the others.
    for (int i = 0; i < contents->childCount(); ++i) contents->GetChild(i)->gameObject()->SetActive(i == _button);
  }
}

void UITabs::ClickButton(UITabsButton* button) {
  if (button == nullptr) return;
  _button = button->id();
  Refresh();
  TabChanged();
}

void UITabs::ShowTab(int tabIndex) {
  // No tabs is handled apart because std::clamp needs a lower bound not above the upper one, which
  // would be -1. With 3 tabs, 7 becomes 2 and -1 becomes 0.
  _button = tabAmount_ == 0 ? 0 : std::clamp(tabIndex, 0, tabAmount_ - 1);
  Refresh();
  TabChanged();
}

void UITabs::TabChanged() {
  onTabChanged.Trigger(_button);
}
