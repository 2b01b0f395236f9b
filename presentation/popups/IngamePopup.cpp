/*
 * Carries a popup from registration through its show animation to its closing. Awake registers it
 * and InitFirst wires the close buttons. StartAnimation raises it to the top, locks its input and
 * places it at its start position; Update then counts frames until RealStartAnimation moves it in,
 * and the end of the move unlocks the input. The close buttons and the default back-button action
 * end in ClosePopup, while OnDestroy does the final release, where a server popup reports its
 * closing. All popups share the back-button frame, the count-change channel and the anticipant
 * that blocks repeated close clicks.
 */
#include "presentation/popups/IngamePopup.h"

#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Utils.h"
#include "platform/core/Time.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/gui/GuiBase.h"
#include "presentation/gui/GuiSettings.h"
#include "presentation/popups/GenericGuiPopup.h"
#include "presentation/popups/PopupManager.h"
#include "presentation/states/GuiState.h"
#include "presentation/ui/AutoFocusButton.h"
#include "presentation/ui/ButtonScaling.h"
#include "presentation/ui/TweenAlpha.h"
#include "presentation/views/ViewManager.h"
#include "server/ServerManager.h"
#include "server/requests/Anticipant.h"
#include "server/requests/PanelRequests.h"

namespace {

constexpr float kAlphaSeconds = 0.3f;

std::string Bool(bool value) { return value ? "True" : "False"; }

void FadeAlpha(platform::GameObject* object, float from, float to) {
  Engine::UITweener::Begin<Engine::TweenAlpha>(object, kAlphaSeconds, [from, to](Engine::TweenAlpha& tween) {
    tween.from = from;
    tween.to = to;
  });
}

}  // namespace

// ---- IngamePopupGeneral -------------------------------------------------------------------------------

EventListener<>& IngamePopupGeneral::onPopupCountChange() {
  // Built on the first call, so it does not matter whether a subscriber or a trigger comes first.
  static EventListener<> channel{"IngamePopupGeneral.onPopupCountChange", nullptr};
  return channel;
}

PopupManager* IngamePopupGeneral::popupManager() { return AppService::PopupManager(); }

platform::CanvasGroup* IngamePopupGeneral::canvasGroup() {
  // The flag, not the pointer, ends the search, so a CanvasGroup added after the first call is not
  // seen.
  if (!_canvasGroupChecked) {
    _canvasGroupChecked = true;
    _canvasGroup = GetComponent<platform::CanvasGroup>();
  }
  return _canvasGroup.get();
}

void IngamePopupGeneral::Awake() {
  BaseBehaviour::Awake();
  PopupManager* manager = popupManager();
  // The check keeps a popup that was registered before its Awake from being registered twice.
  if (manager != nullptr && !manager->ContainsPopup(this)) RegisterPopup(this);
}

void IngamePopupGeneral::OnEnable() {
  BaseBehaviour::OnEnable();
  // popupShown stays set after the first show, so enabling the popup again does not replay the
  // animation.
  if (startAnimationOnFirstEnable && !popupShown) StartAnimation();
}

void IngamePopupGeneral::Update() {
  // One check per frame for every popup: a press closes the top popup only.
  const int frame = platform::Time::frameCount();
  if (backButtonFrame_ != frame) {
    backButtonFrame_ = frame;
    if (Engine::Utils::BackButtonWasPressed()) CloseLast();
  }
  if (popupShown) ManualUpdate();
  // With MaxTickCount 4 and the counter at 0, the updates after StartAnimation count 1, 2, 3, 4,
  // and the fourth one starts the movement.
  if (tickEnabled && !tickPassed) {
    ++tickCount;
    if (tickCount >= MaxTickCount) {
      // Set before the call because RealStartAnimation may refuse and return early, leaving
      // tickEnabled on; without this the attempt would repeat every frame.
      tickPassed = true;
      RealStartAnimation(true);
    }
  }
}

void IngamePopupGeneral::OnDestroy() {
  // Does nothing after ClosePopup, which has already unregistered the popup. It matters when the
  // object is destroyed by another route.
  UnRegisterPopup(this);
  ManualRelease();
  BaseBehaviour::OnDestroy();
}

void IngamePopupGeneral::InitFirst() {
  ManualInit();
  ManualStart();
}

void IngamePopupGeneral::SetCollider() {
  // Removing and registering again puts the popup last: A, B, C becomes B, C, A when A is raised.
  // Listeners are told of both the removal and the return. While quitting, the removal is skipped,
  // so the manager still holds the popup and nothing is registered again.
  UnRegisterPopup(this);
  PopupManager* manager = popupManager();
  if (manager != nullptr && !manager->ContainsPopup(this)) {
    RegisterPopup(this);
    SyncVisibility();
  }
}

void IngamePopupGeneral::TweenPanelAlphaAnimationEnd() { FadeAlpha(gameObject(), 1.0f, 0.0f); }

void IngamePopupGeneral::TweenPanelAlphaAnimationStart() { FadeAlpha(gameObject(), 0.0f, 1.0f); }

platform::GameObject* IngamePopupGeneral::GetAutoFocusButton() { return AutoFocusButton.get(); }

void IngamePopupGeneral::RealStartAnimation(bool useAnimation) {
  // PrepareDepth has to run first, since it is what sets popupShown; a direct call on a fresh
  // popup only logs the warning.
  if (!popupShown || popupInHidingProcess) {
    Engine::Logger::LogWarning("Popup " + name() + " is not shown or already in iding process! Shown: " +
                               Bool(popupShown) + " In hiding: " + Bool(popupInHidingProcess));
    return;
  }
  platform::GameObject* animated = GetAnimationObject();
  gameObject()->SetActive(true);
  // Ends the frame wait, so that a direct call is not followed by a second start from Update.
  tickEnabled = false;
  tickPassed = true;
  if (useAnimation) {
    // The popup may be destroyed while the movement runs. The callback therefore holds a reference
    // and checks it, not a bare pointer.
    platform::Ref<IngamePopupGeneral> self(this);
    GuiSettings::StartPopupMovement(
        animated, {0.0f, 0.0f, 0.0f},
        [self] {
          if (IngamePopupGeneral* popup = self.get()) popup->StartAnimationCompleted();
        },
        GuiSettings::FinishList::Replace, 0);
  } else {
    animated->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    // The same two steps, in the same order, as StartAnimationCompleted, which the animated route
    // reaches through its callback.
    EnableButtons();
    AfterStartAnimation();
  }
  ResetPopupPositions();
  Show(true);
}

void IngamePopupGeneral::Show(bool value) { gameObject()->SetActive(value); }

void IngamePopupGeneral::DisableButtons() {
  if (platform::CanvasGroup* group = canvasGroup()) {
    group->interactable = false;
    return;
  }
  Engine::Logger::LogWarning("Popup does not support global enabling/disabling. Add CanvasGroup to support it");
}

void IngamePopupGeneral::EnableButtons() {
  if (platform::CanvasGroup* group = canvasGroup()) {
    group->interactable = true;
    return;
  }
  Engine::Logger::LogWarning("Popup does not support global enabling/disabling. Add CanvasGroup to support it");
}

void IngamePopupGeneral::Reset() { Engine::Logger::Log("Resetting popup:" + name()); }

void IngamePopupGeneral::RegisterPopup(IngamePopupGeneral* popup) {
  if (PopupManager* manager = popupManager()) manager->RegisterPopup(popup);
}

void IngamePopupGeneral::UnRegisterPopup(IngamePopupGeneral* popup) {
  if (popup == nullptr || AppService::IsQuitting()) return;
  PopupManager* manager = popupManager();
  if (manager == nullptr || !manager->ContainsPopup(popup)) return;
  manager->UnregisterPopup(popup);
  // Raised after the removal, so listeners that ask the manager read the reduced count.
  SyncVisibility();
}

void IngamePopupGeneral::SyncVisibility() { onPopupCountChange().Trigger(); }

void IngamePopupGeneral::CloseLast() {
  PopupManager* manager = popupManager();
  if (manager == nullptr || manager->GetPopupInstanceCount() == 0) {
    Engine::Logger::Log("No popups found!");
    return;
  }
  IngamePopupGeneral* last = manager->GetLastVisiblePopup();
  // If the popup returned has not begun its show, the press does nothing; no other popup is tried
  // here.
  if (last != nullptr && last->popupShown) last->OnEscape();
}

void IngamePopupGeneral::ResetPopupPositions() {
  PopupManager* manager = popupManager();
  if (manager == nullptr) return;
  manager->ForEachInstance([](IngamePopupGeneral* popup) {
    popup->autoFocusButtonComponent = Engine::AutoFocusButton::Set(popup->GetAutoFocusButton());
    return true;
  });
  if (!GuiSettings::EnabledPopupTiles()) return;
  // Gathered as references before any move starts: the count must be known to number the tiles,
  // and a popup destroyed meanwhile comes back null and is skipped.
  std::vector<platform::Ref<IngamePopupGeneral>> shown;
  manager->ForEachInstance([&shown](IngamePopupGeneral* popup) {
    if (popup->IsActiveForMove()) shown.emplace_back(popup);
    return true;
  });
  const int n = static_cast<int>(shown.size());
  for (int k = 0; k < n; ++k) {
    IngamePopupGeneral* popup = shown[k].get();
    if (popup == nullptr) continue;
    platform::Ref<IngamePopupGeneral> self(popup);
    // The newest popup gets index 0 and older ones higher numbers: with three shown, k = 0, 1, 2
    // gives 2, 1, 0. The callback runs StartAnimationCompleted for popups that were already open
    // too, so an AfterStartAnimation override must bear being called more than once.
    GuiSettings::StartTilesMove(popup->GetAnimationObject(), n - 1 - k, false, [self] {
      if (IngamePopupGeneral* p = self.get()) p->StartAnimationCompleted();
    });
  }
}

bool IngamePopupGeneral::IsActive() const {
  platform::GameObject* object = gameObject();
  // Tests the object's own active flag, not its parents', so a popup under an inactive parent can
  // still count as active.
  return object != nullptr && object->activeSelf() && popupShown;
}

void IngamePopupGeneral::StartDefaultAnimation() {
  PrepareDepth(false);
  if (MaxTickCount == 0) {
    RealStartAnimation(true);
  } else {
    tickEnabled = true;
    tickPassed = false;
  }
}

void IngamePopupGeneral::PrepareDepth(bool /*calculateDepth*/) {
  autoFocusButtonComponent = Engine::AutoFocusButton::Set(GetAutoFocusButton());
  Engine::ButtonScaling::ResetDelay();
  // Raises the popup, and tells listeners, before popupShown is set. The second SyncVisibility
  // below is what lets them see it as shown.
  SetCollider();
  BeforeStartAnimation();
  popupShown = true;
  SyncVisibility();
  TweenPanelAlphaAnimationStart();
  if (usePostEffect) {
    GuiSettings::AddPostEffect(postEffect.get());
    // Dropped once handed over, so a later PrepareDepth does not pass the same effect again.
    postEffect = nullptr;
  }
  PrepareAnimation();
}

void IngamePopupGeneral::PrepareAnimation() {
  // Input stays locked until StartAnimationCompleted unlocks it. A popup without a CanvasGroup
  // only logs a warning here, and its buttons stay usable during the movement.
  DisableButtons();
  GuiSettings::SetStartPosition(GetAnimationObject()->transform(), 0.0f, 0.0f, 0.0f);
}

void IngamePopupGeneral::StartAnimationCompleted() {
  EnableButtons();
  AfterStartAnimation();
}

platform::GameObject* IngamePopupGeneral::GetAnimationObject() {
  if (platform::RectTransform* panel = mainPanelForAnimation.get()) return panel->gameObject();
  return gameObject();
}

void IngamePopupGeneral::SetAutoFocusButton(platform::GameObject* button) {
  AutoFocusButton = button;
  // Goes through the virtual GetAutoFocusButton, so the pulse need not land on the given button:
  // IngamePopup passes over an inactive one and falls back to a close button.
  StartAutoFocusButtonAnimation();
}

void IngamePopupGeneral::StartAutoFocusButtonAnimation() {
  autoFocusButtonComponent = Engine::AutoFocusButton::Set(GetAutoFocusButton());
}

void IngamePopupGeneral::ClosePopup() {
  // A popup kept on close is only switched off. ManualRelease runs from OnDestroy, so on this
  // route SkardePopup does not report a closing.
  if (!destroyOnClose()) {
    gameObject()->SetActive(false);
    return;
  }
  UnRegisterPopup(this);
  platform::Object::Destroy(gameObject());
}

void IngamePopupGeneral::Cancel() {
  onClose = nullptr;
  ClosePopup();
}

void IngamePopupGeneral::OnEscape() {
  // The action takes the whole press: the popup stays open unless the action closes it.
  if (onEscAction) {
    Engine::Logger::Log("Executing on ESC command for " + name());
    onEscAction();
  } else if (CloseButtonsExists() || onClose) {
    ClosePopup();
  } else {
    Engine::Logger::Log("Unable to close via-Esc");
  }
}

void IngamePopupGeneral::SetAsPreloaded() {
  Engine::Logger::Log("SetAsPreloaded popup:" + name());
  // The popup is only moved far away, not deactivated, so its active state is unchanged.
  transform()->SetLocalPosition({100000.0f, 100000.0f, 100000.0f});
}

void IngamePopupGeneral::ResetForTesting() {
  // No frame is numbered -1, so the next Update makes the back-button check even within the same
  // frame.
  backButtonFrame_ = -1;
  IngamePopup::ResetAnticipantForTesting();
}

// ---- IngamePopup --------------------------------------------------------------------------------------

std::shared_ptr<IAnticipant>& IngamePopup::anticipant() {
  static std::shared_ptr<IAnticipant> shared;
  // The function hands out the pointer itself by reference, so a caller may clear it; the next
  // call then makes a new one.
  if (!shared) shared = std::make_shared<AnticipantSimple>();
  return shared;
}

void IngamePopup::ResetAnticipantForTesting() { anticipant() = std::make_shared<AnticipantSimple>(); }

platform::RectTransform* IngamePopup::GetPopupParent() { return GuiBase::GetPopupParent(); }

void IngamePopup::InitFirst() {
  platform::Ref<IngamePopup> self(this);
  // Each call adds the listeners again, so InitFirst must run once per popup; after a second run
  // one click would be handled twice. The cross goes straight to Close and, unlike the other two
  // buttons, sends no click to the server and is not held back by a pending one.
  if (platform::Button* cross = CloseCross.get()) cross->onClick.AddListener([self] {
      if (IngamePopup* popup = self.get()) popup->Close();
    });
  if (platform::Button* button = CloseButton.get()) button->onClick.AddListener([self] {
      if (IngamePopup* popup = self.get()) popup->OnButtonClose();
    });
  if (platform::Button* chain = CloseChainButton.get()) chain->onClick.AddListener([self] {
      if (IngamePopup* popup = self.get()) popup->OnButtonCloseChain();
    });
  // Called last, so ManualInit and ManualStart run with the close buttons already wired.
  IngamePopupGeneral::InitFirst();
}

void IngamePopup::SetCollider() {
  IngamePopupGeneral::SetCollider();
  if (canvasGroup() == nullptr)
    Engine::Logger::LogWarning("Popup " + name() + " has no CanvasGroup: it cannot fade in or out");
}

platform::GameObject* IngamePopup::GetAutoFocusButton() {
  // The set button wins only while it is active along with its parents. Then come the close button
  // and the cross, whose active state is not tested; the close-chain button is not a candidate.
  if (platform::GameObject* focus = AutoFocusButton.get();
      focus != nullptr && focus->activeSelf() && focus->activeInHierarchy())
    return focus;
  if (platform::Button* button = CloseButton.get()) return button->gameObject();
  if (platform::Button* cross = CloseCross.get()) return cross->gameObject();
  return nullptr;
}

bool IngamePopup::CloseButtonsExists() {
  return CloseButton.get() != nullptr || CloseChainButton.get() != nullptr || CloseCross.get() != nullptr;
}

bool IngamePopup::HasPopupAutoFocusOtherButtons() {
  if (AutoFocusButton.get() != nullptr) return false;
  auto objectOf = [](const platform::Ref<platform::Button>& button) -> const platform::GameObject* {
    const platform::Button* b = button.get();
    return b != nullptr ? b->gameObject() : nullptr;
  };
  // A missing close button gives a null entry, which matches no found button's object, so it
  // cannot hide another button from the search.
  const platform::GameObject* own[] = {objectOf(CloseCross), objectOf(CloseButton), objectOf(CloseChainButton)};
  for (const platform::Button* button : GetComponentsInChildren<platform::Button>(true)) {
    const platform::GameObject* object = button->gameObject();
    if (object != own[0] && object != own[1] && object != own[2]) return true;
  }
  return false;
}

void IngamePopup::OnButtonClose() { CloseWithClick("buttonGoBack"); }

void IngamePopup::OnButtonCloseChain() { CloseWithClick("buttonCloseChain"); }

void IngamePopup::CloseWithClick(const char* buttonId) {
  std::shared_ptr<IAnticipant>& shared = anticipant();
  // The anticipant is shared, so a click waiting in one popup also stops this one. The return
  // skips the closing as well as the report.
  if (shared->IsAnticipating()) return;
  if (auto* server = dynamic_cast<GenericGuiPopup*>(this)) {
    // The popup closes right after the request is made, without waiting for the answer; when no
    // request comes back it closes just the same.
    if (auto request = The::serverManager().ClickPopupButton(server->popupId, std::string(buttonId)))
      request->AnticipateResponse(shared);
  }
  ClosePopup();
}

// ---- SkardePopup --------------------------------------------------------------------------------------

void SkardePopup::ManualRelease() {
  CustomPopup::ManualRelease();
  // Reached by popups opened locally too, with popupId holding no value.
  The::serverManager().PopupClosed(popupId);
  // No view (a scene switch) or no GUI state (the login view): nothing to tell.
  View* view = The::viewManager().currentView();
  if (view == nullptr) return;
  if (std::shared_ptr<GuiState> state = view->guiState()) state->OnPopupClosed(GetSubType());
}

void SkardePopup::Reactivate() {
  if (_refreshOnActivate) The::serverManager().RefreshPanel(popupId);
  Show(true);
}
