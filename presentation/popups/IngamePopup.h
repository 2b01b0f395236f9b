#pragma once
// The popup class chain. A popup is a window above the current view, made from a template; its root
// carries one component of the chain, each level adding one concern:
//   IngamePopupGeneral  registration with the popup manager, the show animation, the back button, closing
//   IngamePopup         the three close buttons, close clicks reported to the server, the popup parent
//   CustomPopup         the sub type (the name the manager knows the template by) and its aliases
//   SkardePopup         the server's popup id, the form data, refresh on activate, the closing report
//   GenericGuiPopup     (GenericGuiPopup.h) the content: a GuiPanel filled from the form data
//
// Registration order is stacking order: the last registered popup is the top one. Closing unregisters at
// once and destroys the object at the end of the frame; a popup whose template turns destroyOnClose off is
// only deactivated and stays registered. Main thread only.
//
// The show animation starts with StartAnimation: the popup lies one UI root height above its place, waits
// MaxTickCount frames, then moves in over 0.3 s. Templates set startAnimationOnFirstEnable to start it when
// the popup is first enabled; without it a popup counts as not shown, and the back button passes it by.
// One back press closes one popup: the check runs once per frame, whichever popup's step reaches it first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/wire/Wire.h"
#include "foundation/events/EventListener.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/json/ITovValue.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/ui/AutoFocusButton.h"

class IAnticipant;
class PopupManager;

class IngamePopupGeneral : public BaseBehaviour {
 public:
  bool _destroyOnClose = true;
  bool _refreshOnActivate = false;
  // The button object that gets the attention pulse.
  platform::Ref<platform::GameObject> AutoFocusButton;
  platform::Ref<Engine::AutoFocusButton> autoFocusButtonComponent;
  // The part that moves in the show and tile animations; none: the popup object itself.
  platform::Ref<platform::RectTransform> mainPanelForAnimation;
  // Frames between StartAnimation and the real start; 0 starts at once.
  int MaxTickCount = 4;
  // Never invoked: its presence lets the back button close a popup without close buttons.
  std::function<void()> onClose;
  // Replaces the back button's behaviour when set.
  std::function<void()> onEscAction;
  // Read by the show path and the visibility tests; nothing sets it.
  bool popupInHidingProcess = false;
  // Set once the show animation has begun; never cleared.
  bool popupShown = false;
  platform::Ref<platform::GameObject> postEffect;
  int tickCount = 0;
  bool tickEnabled = false;
  bool tickPassed = false;
  bool usePostEffect = true;
  // Hides the other fullscreen popups while it is open.
  bool isFullscreenPopup = true;
  bool wasPausedByPopup = false;
  // The template's binding: StartAnimation on the first enable.
  bool startAnimationOnFirstEnable = false;

  // Raised by SyncVisibility.
  static EventListener<>& onPopupCountChange();

  // --- Virtual operations, in slot order ---
  virtual platform::RectTransform* GetPopupParent() { return nullptr; }
  // Registration with the manager (unless it holds the popup already) and the per-frame step are the
  // component's Awake and Update; kinds that override them call the base.
  virtual void InitFirst();
  virtual std::string GetPopupType() const { return std::string(TypeName()); }
  virtual std::string GetSubType() const = 0;
  virtual std::vector<std::string> GetSubTypes() const { return {}; }
  virtual bool AutofocusSetFromCode() { return false; }
  virtual void ManualUpdate() {}
  virtual void ManualRelease() {}
  virtual void ManualInit() {}
  virtual void ManualStart() {}
  // Moves the popup to the top of the order.
  virtual void SetCollider();
  virtual void TweenPanelAlphaAnimationEnd();
  virtual void TweenPanelAlphaAnimationStart();
  virtual platform::GameObject* GetAutoFocusButton();
  virtual void RealStartAnimation(bool useAnimation);
  virtual void AfterStartAnimation() {}
  virtual void BeforeStartAnimation() {}
  virtual void BeforeClose() {}
  virtual void Show(bool value);
  virtual void DisableButtons();
  virtual void EnableButtons();
  virtual bool CloseButtonsExists() { return false; }
  virtual bool HasPopupAutoFocusOtherButtons() { return false; }
  virtual bool IsInFocus() { return true; }
  virtual void Reset();
  virtual void Reactivate() { Show(true); }

  // --- Properties ---
  bool PopupShown() const { return popupShown; }
  static PopupManager* popupManager();
  bool destroyOnClose() const { return _destroyOnClose; }
  // Looked up once, even when there is none.
  platform::CanvasGroup* canvasGroup();

  // --- Registry ---
  static void RegisterPopup(IngamePopupGeneral* popup);
  // Nothing for no popup, while quitting or when the manager does not hold it.
  static void UnRegisterPopup(IngamePopupGeneral* popup);
  static void SyncVisibility();
  // The back button: the top popup's OnEscape when it is shown.
  static void CloseLast();
  static void ResetPopupPositions();

  // --- Tests ---
  bool IsActive() const;
  bool IsActiveForMove() const { return IsActive() && !popupInHidingProcess; }
  bool IsPopupNotShownOrInHidingProcess() const { return !popupShown || popupInHidingProcess; }
  bool HasPopupAutoFocus() const { return AutoFocusButton.get() != nullptr; }

  // --- Show path ---
  void StartAnimation() { StartDefaultAnimation(); }
  void StartDefaultAnimation();
  void PrepareDepth(bool calculateDepth);
  void PrepareAnimation();
  void StartAnimationCompleted();
  platform::GameObject* GetAnimationObject();

  void SetAutoFocusButton(platform::GameObject* button);
  void StartAutoFocusButtonAnimation();

  // --- Closing ---
  void ClosePopup();
  void Close() { ClosePopup(); }
  void Cancel();
  void SlowHide(bool /*close*/) { ClosePopup(); }
  void OnEscape();
  void SetOnEscapeAction(std::function<void()> action) { onEscAction = std::move(action); }

  void SetAsPreloaded();

  // Tests only: forgets the frame of the last back-button check.
  static void ResetForTesting();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  platform::Ref<platform::CanvasGroup> _canvasGroup;
  bool _canvasGroupChecked = false;
  static inline int backButtonFrame_ = -1;
};

class IngamePopup : public IngamePopupGeneral {
 public:
  platform::Ref<platform::Button> CloseButton;
  platform::Ref<platform::Button> CloseChainButton;
  platform::Ref<platform::Button> CloseCross;

  // Shared by every popup's close clicks; created on first use.
  static std::shared_ptr<IAnticipant>& anticipant();
  static void ResetAnticipantForTesting();

  platform::RectTransform* GetPopupParent() override;
  // Wires the close cross to Close, the close button to OnButtonClose and the close-chain button to
  // OnButtonCloseChain, then ManualInit and ManualStart.
  void InitFirst() override;
  void SetCollider() override;
  platform::GameObject* GetAutoFocusButton() override;
  bool CloseButtonsExists() override;
  bool HasPopupAutoFocusOtherButtons() override;

  // Ignored while an earlier close click awaits its answer; a server popup reports "buttonGoBack" first.
  void OnButtonClose();
  void OnButtonCloseChain();

 private:
  void CloseWithClick(const char* buttonId);
};

class CustomPopup : public IngamePopup {
 public:
  // The popup's type name.
  std::string subTypeName;
  // Alias type names that open this template.
  std::vector<std::string> supportedPopups;

  std::string GetSubType() const override { return subTypeName; }
  std::vector<std::string> GetSubTypes() const override { return supportedPopups; }
};

class SkardePopup : public CustomPopup {
 public:
  // The server's id of this popup; none for popups opened locally.
  Wire::Text popupId;
  Engine::ITovObjectPtr formData;

  const Wire::Text& PopupId() const { return popupId; }
  void SetPopupId(Wire::Text id) { popupId = std::move(id); }
  void SetFormData(Engine::ITovObjectPtr data) { formData = std::move(data); }
  const Engine::ITovObjectPtr& GetFormData() const { return formData; }

  std::string GetPopupType() const override { return "SkardePopup"; }
  // Reports the closing to the server ("rest/ui/popupClosed") and tells the current GUI state.
  void ManualRelease() override;
  // Asks the server to refill the popup when refresh on activate is on, then shows it.
  void Reactivate() override;
};
