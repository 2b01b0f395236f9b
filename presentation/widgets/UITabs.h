#pragma once
// Tab bars. UITabs is laid out in a template: a holder of tab buttons and a holder of pages, page i for
// button i; selecting marks the button, shows its page and reports the index (again when the tab was
// already selected). UIDynamicTabs builds one button per context object at run time and reports the
// selected button and its context.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/assets/SO_Values.h"
#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

class UITabs;

// A reaction of a tab button to being selected or not.
class UITabsSelected : public platform::Component, public Engine::TypedObject {
 public:
  virtual void SetSelectedActive(bool isSelected) = 0;
};

class UITabsSelectedChangeColor : public UITabsSelected {
 public:
  ENGINE_TYPE_NAME(UITabsSelectedChangeColor)

  std::shared_ptr<SO_Color> _color;
  platform::Ref<platform::Graphic> _graphic;
  platform::Color defaultColor = platform::Color::white;

  void SetSelectedActive(bool isSelected) override;

 protected:
  void Awake() override;
};

class UITabsSelectedSetActive : public UITabsSelected {
 public:
  ENGINE_TYPE_NAME(UITabsSelectedSetActive)

  bool invert = false;

  void SetSelectedActive(bool isSelected) override;
};

class UITabsButton : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UITabsButton)

  void SetTabs(UITabs* tabs) { _tabs = tabs; }
  void OnClick();
  // Hands the state to every reaction, while the game runs.
  virtual void SetSelectionActive(bool isSelected);
  // The button's place among its siblings.
  int id() const;
  platform::Button* button();
  const std::vector<platform::Ref<UITabsSelected>>& selected();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::Button> _button;
  platform::Ref<UITabs> _tabs;
  std::optional<std::vector<platform::Ref<UITabsSelected>>> _selected;
  platform::Ref<platform::Button> hookedButton_;
  int clickListener_ = 0;
};

class UITabs : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UITabs)

  // The selected index; set in the template for the start selection, and not checked against the buttons.
  int _button = 0;
  platform::Ref<platform::Transform> _buttons;
  platform::Ref<platform::Transform> _contents;
  EventListener<int> onTabChanged{"UITabs.onTabChanged", nullptr};

  int SelectedIndex() const { return _button; }
  // The tab buttons below the button holder that are active when first asked for.
  const std::vector<platform::Ref<UITabsButton>>& tabButtons();
  void ClickButton(UITabsButton* button);
  // Clamped to the buttons found at start (index 0 before the start or without buttons).
  void ShowTab(int tabIndex);
  void Refresh();
  void TabChanged();
  // The number of tab buttons found at start; 0 before.
  int GetTabAmount() const { return tabAmount_; }

 protected:
  void Start() override;

 private:
  std::optional<std::vector<platform::Ref<UITabsButton>>> _tabButtons;
  int tabAmount_ = 0;
};

template <class TContext>
class UIDynamicTabsButton : public BaseBehaviour {
 public:
  platform::Ref<platform::Text> uiText;
  platform::Ref<platform::Button> uiButton;
  platform::Ref<platform::Image> selectIamge;

  const std::optional<TContext>& Context() const { return context; }

  void Initialize(TContext newContext, const std::string& title, std::function<void()> click,
                  std::function<void()> select) {
    context = std::move(newContext);
    onSelect = std::move(select);
    ShowMarker(false);
    if (platform::Text* text = uiText.get()) text->text = title;
    if (platform::Button* button = uiButton.get()) {
      hookedButton_ = button;
      clickListeners_.push_back(button->onClick.AddListener(std::move(click)));
    }
  }
  void Select() {
    ShowMarker(true);
    if (onSelect) onSelect();
  }
  virtual void Unselect() { ShowMarker(false); }

 protected:
  void OnDestroy() override {
    if (platform::Button* button = hookedButton_.get()) {
      for (int id : clickListeners_) button->onClick.RemoveListener(id);
    }
    BaseBehaviour::OnDestroy();
  }

 private:
  void ShowMarker(bool show) {
    if (platform::Image* marker = selectIamge.get()) marker->gameObject()->SetActive(show);
  }

  std::optional<TContext> context;
  std::function<void()> onSelect;
  platform::Ref<platform::Button> hookedButton_;
  std::vector<int> clickListeners_;
};

template <class TContext, class TButton>
class UIDynamicTabs : public BaseBehaviour {
 public:
  // Builds each button, under the bar's own object.
  platform::Template templateButton;

  TButton* AddButton(TContext context, const std::string& title, std::function<void(TButton*)> onSelect) {
    if (!buttons) buttons.emplace();
    TButton* button = platform::Instantiate<TButton>(templateButton, transform());
    if (button == nullptr) return nullptr;
    platform::Ref<TButton> handle(button);
    std::function<void()> select;
    if (onSelect) {
      select = [handle, onSelect = std::move(onSelect)] { onSelect(handle.get()); };
    }
    button->Initialize(std::move(context), title, [this, handle] { SelectButton(handle.get()); },
                       std::move(select));
    buttons->push_back(handle);
    return button;
  }

  // The removed buttons stay until the frame ends; the selection is dropped at once.
  void RemoveAllButtons() {
    if (buttons) {
      for (const auto& button : *buttons) {
        if (TButton* b = button.get()) platform::Object::Destroy(b->gameObject());
      }
      buttons->clear();
    }
    selectedButton = nullptr;
  }

  void SelectButton(TButton* clicked) {
    if (clicked == selectedButton.get()) return;
    if (TButton* previous = selectedButton.get()) previous->Unselect();
    selectedButton = clicked;
    if (clicked != nullptr) clicked->Select();
  }

  TButton* selected() const { return selectedButton.get(); }

  std::optional<TContext> ContextOfSelectedButton() const {
    TButton* button = selectedButton.get();
    if (button == nullptr) return std::nullopt;
    return button->Context();
  }

  void ForEachButton(const std::function<void(TButton*)>& callback) const {
    if (!callback || !buttons) return;
    for (const auto& button : *buttons) {
      if (TButton* b = button.get()) callback(b);
    }
  }

  TButton* GetButton(const std::function<bool(const TContext&)>& predicate) const {
    if (!predicate || !buttons) return nullptr;
    for (const auto& button : *buttons) {
      TButton* b = button.get();
      if (b != nullptr && b->Context() && predicate(*b->Context())) return b;
    }
    return nullptr;
  }

  const std::optional<std::vector<platform::Ref<TButton>>>& buttonList() const { return buttons; }

 private:
  std::optional<std::vector<platform::Ref<TButton>>> buttons;
  platform::Ref<TButton> selectedButton;
};
