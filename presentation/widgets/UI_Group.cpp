/*
 * Connects small UI components to what drives them: clicks, the request to close every UI,
 * language changes and scrolling. Those that listen hook up in Awake, keep the listener id or
 * subscription and release it in OnDestroy, because the callbacks capture this. The scroll bar is
 * the one two-way link: slider and scroll view write to each other, and a flag stops the echo.
 */
#include "presentation/widgets/UI_Group.h"

#include "data/events/EventManager.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "platform/Log.h"
#include "platform/core/Application.h"

void UI_Group::ToggleGroup(bool open) {
  // Outside play mode the check is skipped, so the object's active state is written even when
  // _open already matches.
  if (platform::Application::isPlaying() && open == _open) return;
  _open = open;
  if (platform::RectTransform* group = _group.get()) group->gameObject()->SetActive(open);
}

void UI_Panel::Awake() {
  UI_Group::Awake();
  if (platform::Button* exit = _buttonExit.get()) {
    exitListener_ = exit->onClick.AddListener([this] { OnButton_Exit(); });
  }
}

void UI_Panel::OnDestroy() {
  // Id 0 means that Awake found no exit button, so there is nothing to remove.
  if (platform::Button* exit = _buttonExit.get(); exit != nullptr && exitListener_ != 0) {
    exit->onClick.RemoveListener(exitListener_);
  }
  UI_Group::OnDestroy();
}

void UiCloser::Awake() {
  BaseBehaviour::Awake();
  closeUi_ = EventManager::OnRequireToCloseUI().Subscribe(this, [this] { OnRequireToCloseUI(); });
}

void UiCloser::OnDestroy() {
  EventManager::OnRequireToCloseUI().UnSubscribe(this, closeUi_);
  BaseBehaviour::OnDestroy();
}

void UiCloserGroup::OnRequireToCloseUI() {
  if (UI_Group* group = uiGroup.get()) group->CloseGroup();
}

void UiButton::Awake() {
  BaseBehaviour::Awake();
  // References set beforehand win; the search fills only empty ones and must come before
  // UpdateText, which writes through uiText.
  if (uiButton.get() == nullptr) uiButton = GetComponentInChildren<platform::Button>(false);
  if (uiText.get() == nullptr) uiText = GetComponentInChildren<platform::Text>(false);
  UpdateText();
  UpdateName();
  languageChange_ = TextPack::OnLanguageChange().Subscribe(
      this, [this](const std::optional<std::string>& language) { OnLanguageChange(language); });
}

void UiButton::OnDestroy() {
  TextPack::OnLanguageChange().UnSubscribe(this, languageChange_);
  if (platform::Button* button = uiButton.get()) {
    for (int id : clickListeners_) button->onClick.RemoveListener(id);
  }
  clickListeners_.clear();
  BaseBehaviour::OnDestroy();
}

void UiButton::OnClick(std::function<void()> callback) {
  platform::Button* button = uiButton.get();
  if (button == nullptr) {
    platform::Log::Error("UiButton: no Button component");
    return;
  }
  clickListeners_.push_back(button->onClick.AddListener(std::move(callback)));
}

void UiButton::SetTextKey(const std::string& key) {
  textKey = key;
  UpdateText();
  UpdateName();
}

void UiButton::UpdateText() {
  if (platform::Text* text = uiText.get()) text->text = The::localization().Get(textKey);
}

void UiButton::UpdateName() {
  // Key "play" names the object UiButton[play]; an empty key leaves the name alone.
  if (!textKey.empty()) gameObject()->SetName(Engine::Format("UiButton[{0}]", textKey));
}

void UiButton::OnLanguageChange(const std::optional<std::string>&) {
  UpdateText();
}

void FixedThumbScrollBar::Awake() {
  platform::Slider::Awake();
  if (platform::ScrollRect* view = scrollRect.get()) {
    viewListener_ = view->onValueChanged.AddListener(
        [this](const platform::Vector2& position) { ScrollRectValueChanged(position); });
    ScrollRectValueChanged(view->normalizedPosition());
  }
  selfListener_ = onValueChanged.AddListener([this](float value) { SelfValueChanged(value); });
}

void FixedThumbScrollBar::OnDestroy() {
  if (platform::ScrollRect* view = scrollRect.get(); view != nullptr && viewListener_ != 0) {
    view->onValueChanged.RemoveListener(viewListener_);
  }
  onValueChanged.RemoveListener(selfListener_);
  platform::Slider::OnDestroy();
}

void FixedThumbScrollBar::ScrollRectValueChanged(const platform::Vector2& position) {
  if (!processUpdates) return;
  // More than 0.95 in one step counts as a jump: (0, 0) to (0, 1) is distance 1 and is dropped,
  // (0, 0.2) to (0, 0.9) is 0.7 and passes. After a jump the next position is measured from the
  // origin.
  if (platform::Vector2::Distance(position, prevValue) > 0.95f) {
    prevValue = {0.0f, 0.0f};
    return;
  }
  prevValue = position;
  // Notifying here would run SelfValueChanged and push the position back into the view.
  SetValueWithoutNotify(isHorizontal ? position.x : position.y);
}

void FixedThumbScrollBar::SelfValueChanged(float value) {
  platform::ScrollRect* view = scrollRect.get();
  if (view == nullptr) return;
  // While this is false, ScrollRectValueChanged returns at once, so the slider's own move is not
  // written back to it.
  processUpdates = false;
  view->SetNormalizedPosition(isHorizontal ? platform::Vector2{value, 0.0f} : platform::Vector2{0.0f, value});
  processUpdates = true;
}

void BetterScrollRect::FixBarSize() {
  if (platform::Scrollbar* bar = verticalScrollbar.get()) bar->SetSize(0.0f);
}

void BetterScrollRect::LateUpdate() {
  // The base call runs first so that a handle size it sets is overwritten.
  platform::ScrollRect::LateUpdate();
  FixBarSize();
}

void BetterScrollRect::OnLayoutRebuilt() {
  platform::ScrollRect::OnLayoutRebuilt();
  FixBarSize();
}
