#pragma once
// Small components outside the data-bound GUI: an openable group and a group with an exit button, the
// closers that shut a group when the game asks every open UI to close, a button whose label is a
// translation key, a receiver that hands pointer clicks and drags to code, and two scroll components.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/math/Vector2.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"

class UI_Group : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_Group)

  bool _open = true;
  platform::Ref<platform::RectTransform> _group;

  bool open() const { return _open; }
  platform::RectTransform* group() const { return _group.get(); }
  // While the game runs, asking for the state the group already has does nothing.
  void ToggleGroup(bool open);
  void ToggleGroup() { ToggleGroup(!_open); }
  void OpenGroup() { ToggleGroup(true); }
  void CloseGroup() { ToggleGroup(false); }
};

class UI_Panel : public UI_Group {
 public:
  ENGINE_TYPE_NAME(UI_Panel)

  platform::Ref<platform::Button> _buttonExit;

  virtual void OnButton_Exit() { CloseGroup(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int exitListener_ = 0;
};

class UiCloser : public BaseBehaviour {
 public:
  virtual void OnRequireToCloseUI() = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription closeUi_;
};

class UiCloserGroup : public UiCloser {
 public:
  ENGINE_TYPE_NAME(UiCloserGroup)

  platform::Ref<UI_Group> uiGroup;

  void OnRequireToCloseUI() override;
};

class UiButton : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UiButton)

  std::string textKey;
  platform::Ref<platform::Button> uiButton;
  platform::Ref<platform::Text> uiText;

  // Adds the callback to the button's click; logged as an error without a button.
  void OnClick(std::function<void()> callback);
  void SetTextKey(const std::string& key);
  void UpdateText();
  void UpdateName();
  void OnLanguageChange(const std::optional<std::string>& language);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription languageChange_;
  std::vector<int> clickListeners_;
};

// Hands the pointer's click and drags on its element to the callbacks, each always callable.
class UIEventListener : public platform::Component,
                        public Engine::TypedObject,
                        public platform::IPointerClickHandler,
                        public platform::IBeginDragHandler,
                        public platform::IDragHandler,
                        public platform::IEndDragHandler {
 public:
  ENGINE_TYPE_NAME(UIEventListener)

  using Callback = std::function<void(platform::PointerEventData&)>;
  Callback onPointerClick = [](platform::PointerEventData&) {};
  Callback onBeginDrag = [](platform::PointerEventData&) {};
  Callback onDrag = [](platform::PointerEventData&) {};
  Callback onEndDrag = [](platform::PointerEventData&) {};

  void OnPointerClick(platform::PointerEventData& eventData) override { onPointerClick(eventData); }
  void OnBeginDrag(platform::PointerEventData& eventData) override { onBeginDrag(eventData); }
  void OnDrag(platform::PointerEventData& eventData) override { onDrag(eventData); }
  void OnEndDrag(platform::PointerEventData& eventData) override { onEndDrag(eventData); }
};

// A slider that follows a scroll view's position and moves it, without the two feeding each other; a jump
// of the view (its content rebuilt) leaves the slider where it is.
class FixedThumbScrollBar : public platform::Slider, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(FixedThumbScrollBar)

  platform::Ref<platform::ScrollRect> scrollRect;
  bool isHorizontal = false;
  platform::Vector2 prevValue{0.0f, 0.0f};
  bool processUpdates = true;

  void ScrollRectValueChanged(const platform::Vector2& position);
  void SelfValueChanged(float value);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int viewListener_ = 0;
  int selfListener_ = 0;
};

// A scroll view whose vertical bar's handle keeps its own size instead of following the visible share.
class BetterScrollRect : public platform::ScrollRect, public Engine::TypedObject {
 public:
  ENGINE_TYPE_NAME(BetterScrollRect)

 protected:
  void LateUpdate() override;
  void OnLayoutRebuilt() override;

 private:
  void FixBarSize();
};
