/*
 * Darkens the screen with a fade image while one tutorial target at a time is lifted above it.
 * Focus releases the previous target, calls InitEffect on the new one and turns the fade runner
 * upwards; Update steps the runner, copies its value into the image's alpha and releases a target
 * that reports itself finished. UnFocus turns the runner downwards and calls ReleaseEffect, which
 * has to undo what InitEffect recorded in the target. The targets share the layer manager's click
 * mask, so each InitEffect is meant to be paired with one ReleaseEffect before the next target is
 * lifted.
 */
#include "tutorials/FocusManager.h"

#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "foundation/utils/Format.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "presentation/layers/LayerManager.h"
#include "presentation/selection/SelectionButtons.h"
#include "tutorials/Highlight.h"
#include "tutorials/Hint.h"

namespace Tutorials {

// ---- FadeRunner ----

void FadeRunner::OnReachZero() {
  // Stopped before the callback runs, so a callback that starts the runner again is not overruled.
  Stop(0.0f);
  if (onZero) onZero();
}

// The top is `one`, not 1: with the default fadeOpacityMaxLevel the alpha rests at 0.588.
void FadeRunner::OnReachOne() { Stop(one); }

// ---- FocusTargetRectTransform ----

FocusTargetRectTransform::FocusTargetRectTransform(TutorialCallId cid, platform::RectTransform* element, int flags)
    : FocusTargetRectTransform(std::move(cid), std::vector<platform::RectTransform*>{element}, flags) {}

FocusTargetRectTransform::FocusTargetRectTransform(TutorialCallId cid,
                                                   const std::vector<platform::RectTransform*>& elements, int flags)
    : FocusTarget(std::move(cid)) {
  for (platform::RectTransform* element : elements) {
    Entry entry;
    entry.transform = element;
    // The name is copied now because logs still need it once the element is destroyed; a null
    // element gets an entry with an empty name.
    entry.objectName = element != nullptr && element->gameObject() != nullptr ? element->gameObject()->name() : "";
    entry.flags = flags;
    entries.push_back(std::move(entry));
  }
}

std::string FocusTargetRectTransform::GetTargetName() { return entries.empty() ? "" : entries.front().objectName; }

platform::Transform* FocusTargetRectTransform::GetTarget() {
  return entries.empty() ? nullptr : entries.front().transform.get();
}

void FocusTargetRectTransform::InitEffect(FocusManager&) {
  LayerManager& layers = The::layerManager();
  for (Entry& entry : entries) {
    platform::RectTransform* element = entry.transform.get();
    // Entries without a live element are skipped but stay in the list, so the first entry still
    // decides the target's name and its end.
    if (element == nullptr) continue;
    platform::GameObject* object = element->gameObject();
    if (HighlightManager* highlights = LiveSingleton<HighlightManager>())
      entry.highlight = highlights->AddHighlight(element, entry.flags);
    layers.SetLayerMaskForClicking(LayerManager::LayerHighlighted);
    entry.layerChangeTransaction = layers.SetObjectLayerRecursive(object, LayerManager::LayerHighlighted);

    // The draw order cannot be changed on an inactive object, so a hidden element is switched on
    // for the canvas work and off again at the end. If a parent is hidden this does not help, and
    // only the warning tells of it.
    const bool wasInactive = !object->activeSelf();
    if (wasInactive) object->SetActive(true);
    if (!object->activeInHierarchy())
      Engine::Logger::LogWarning(Engine::Format("{0} FocusTargetRectTransform: '{1}' is inactive, its draw order "
                                                "cannot be changed",
                                                cid.ToString(), entry.objectName));

    platform::Canvas* canvas = object->GetComponent<platform::Canvas>();
    if (canvas == nullptr) {
      canvas = object->AddComponent<platform::Canvas>();
      entry.canvasSettings.canvasCreated = true;
    }
    // The old sorting values must be saved before the next lines overwrite them; ReleaseEffect
    // writes them back to a canvas that was already there and destroys one that was added here.
    entry.canvasSettings.canvas = canvas;
    entry.canvasSettings.overrideSorting = canvas->overrideSorting;
    entry.canvasSettings.sortingLayerName = canvas->sortingLayerName();
    canvas->overrideSorting = true;
    canvas->SetSortingLayerName(LayerManager::CanvasSortingLayerHighlighted);

    platform::GraphicRaycaster* raycaster = object->GetComponent<platform::GraphicRaycaster>();
    if (raycaster == nullptr) {
      raycaster = object->AddComponent<platform::GraphicRaycaster>();
      entry.graphicRaycasterSettings.raycasterCreated = true;
    }
    entry.graphicRaycasterSettings.graphicRaycaster = raycaster;

    // Reads the result back for the log only; the target stays focused even when the check fails.
    if (entry.canvasSettings.canvas.get() == nullptr)
      Engine::Logger::LogError(Engine::Format("{0} no canvas", cid.ToString()));
    else if (!entry.canvasSettings.canvas->overrideSorting)
      Engine::Logger::LogError(Engine::Format("{0} canvas of '{1}' does not override sorting", cid.ToString(),
                                              entry.objectName));
    if (wasInactive) object->SetActive(false);
  }
}

void FocusTargetRectTransform::ReleaseEffect(FocusManager&) {
  The::layerManager().UnsetLayerMaskForClicking();
  for (Entry& entry : entries) {
    // Highlights are removed even for an element that is gone, while the layer, ray caster and
    // canvas are only restored on a live one.
    if (HighlightManager* highlights = LiveSingleton<HighlightManager>())
      highlights->RemoveHighlight(entry.highlight.get());
    entry.highlight = nullptr;
    if (entry.transform.get() == nullptr) continue;
    if (entry.layerChangeTransaction) entry.layerChangeTransaction->RollBack();
    // At once: the element may be focused again within this frame.
    if (entry.graphicRaycasterSettings.raycasterCreated) {
      // The ray caster goes before the canvas, so an added ray caster is at no point left without
      // one.
      platform::Object::DestroyImmediate(entry.graphicRaycasterSettings.graphicRaycaster.get());
    }
    if (platform::Canvas* canvas = entry.canvasSettings.canvas.get()) {
      if (entry.canvasSettings.canvasCreated) {
        platform::Object::DestroyImmediate(canvas);
      } else {
        canvas->overrideSorting = entry.canvasSettings.overrideSorting;
        canvas->SetSortingLayerName(entry.canvasSettings.sortingLayerName);
      }
    }
    // InitEffect only ever sets the created flags to true. Left over from an earlier focus, they
    // would make a later release destroy a canvas or ray caster that the element owned itself.
    entry.graphicRaycasterSettings = {};
    entry.canvasSettings = {};
  }
}

bool FocusTargetRectTransform::IsFinished() {
  if (entries.empty()) return true;
  platform::RectTransform* element = entries.front().transform.get();
  // Only the first entry counts. An element that was hidden when focused, and is still hidden at
  // the next Update, ends the focus there.
  return element == nullptr || !element->gameObject()->activeInHierarchy();
}

bool FocusTargetRectTransform::AllowSelectionButtonsClose() {
  platform::RectTransform* element = entries.empty() ? nullptr : entries.front().transform.get();
  if (element == nullptr) {
    Engine::Logger::LogWarning(Engine::Format("{0} FocusTargetRectTransform: accessing released element '{1}'",
                                              cid.ToString(), entries.empty() ? "" : entries.front().objectName));
    return false;
  }
  // The radial menu has to stay open while one of its own buttons is the focused element, or the
  // target would vanish with it.
  return element->gameObject()->GetComponent<SelectionButton>() == nullptr;
}

// ---- FocusTargetTransform ----

FocusTargetTransform::FocusTargetTransform(TutorialCallId cid, platform::Transform* transform)
    : FocusTarget(std::move(cid)), transform(transform) {}

std::string FocusTargetTransform::GetTargetName() {
  platform::Transform* t = transform.get();
  return t != nullptr ? t->gameObject()->name() : "";
}

platform::Transform* FocusTargetTransform::GetTarget() { return transform.get(); }

void FocusTargetTransform::InitEffect(FocusManager&) {
  LayerManager& layers = The::layerManager();
  // Set before the null check because ReleaseEffect also unsets the mask before its own check; the
  // two stay paired even when the object is gone.
  layers.SetLayerMaskForClicking(LayerManager::LayerHighlighted);
  platform::Transform* t = transform.get();
  if (t == nullptr) return;
  layerObjectChangeTransaction = layers.SetObjectLayerRecursive(t->gameObject(), LayerManager::LayerHighlighted);
  layerRendererChangeTransaction =
      layers.SetRendererLayerRecursive(t->gameObject(), LayerManager::CanvasSortingLayerHighlighted);
}

void FocusTargetTransform::ReleaseEffect(FocusManager&) {
  The::layerManager().UnsetLayerMaskForClicking();
  if (transform.get() == nullptr) return;
  if (layerObjectChangeTransaction) layerObjectChangeTransaction->RollBack();
  if (layerRendererChangeTransaction) layerRendererChangeTransaction->RollBack();
}

bool FocusTargetTransform::IsFinished() {
  platform::Transform* t = transform.get();
  return t == nullptr || !t->gameObject()->activeInHierarchy();
}

// ---- FocusTargetHint ----

FocusTargetHint::FocusTargetHint(TutorialCallId cid, Hint* hint) : FocusTarget(std::move(cid)), hint(hint) {}

std::string FocusTargetHint::GetTargetName() {
  Hint* h = hint.get();
  return "Hint " + (h != nullptr ? h->GetText() : std::string());
}

// The hint itself is not lifted; only the click mask changes.
void FocusTargetHint::InitEffect(FocusManager&) { The::layerManager().SetLayerMaskForClicking(LayerManager::LayerFaded); }

void FocusTargetHint::ReleaseEffect(FocusManager&) {
  The::layerManager().UnsetLayerMaskForClicking();
  if (Hint* h = hint.get()) h->Remove();
  hint = nullptr;
}

void FocusTargetHint::OnFadedClick(FocusManager&) {
  // Leaves the focus itself alone. This target keeps the default IsFinished, which is false, so
  // Update does not end it either: that takes a call to UnFocus or to Focus with another target.
  if (HintManager* hints = LiveSingleton<HintManager>()) hints->RemoveHint(hint.get());
}

// ---- FocusManager ----

void FocusManager::Awake() {
  SingletonBehaviour::Awake();
  if (platform::Image* fade = uiFade.get()) fade->gameObject()->SetActive(false);
  fadeRunner.Init(fadeInSpeed, 0.0f, Engine::PingPongRunner::Direction::One);
  // Init is given the upward direction; this stop holds the fade at 0 until StartFadeIn.
  fadeRunner.Stop(0.0f);
  fadeRunner.SetOne(fadeOpacityMaxLevel);
  // The callback holds a Ref and checks it, so it does nothing once the manager is destroyed.
  platform::Ref<FocusManager> self(this);
  fadeRunner.SetActionOnZero([self] {
    if (FocusManager* manager = self.get()) manager->FinishFadeOut();
  });
}

void FocusManager::Focus(std::shared_ptr<FocusTarget> target, bool allowReplace) {
  if (!target) return;
  if (Tutorial::logTutorial())
    Engine::Logger::Log(Engine::Format("{0} FocusManager.Focus: {1}", target->cid.ToString(), target->GetTargetName()));
  if (currentTarget_) {
    if (currentTarget_ == target) return;
    const std::string message =
        Engine::Format("{0} FocusManager.Focus: already focused on {1}, replaced by {2}",
                       currentTarget_->cid.ToString(), currentTarget_->GetTargetName(), target->GetTargetName());
    if (allowReplace)
      Engine::Logger::LogWarning(message);
    else
      Engine::Logger::LogError(message);
    // The old target is released before the new one is lifted. The other way round, its release
    // would unset the new target's click mask, and an element in both targets would have its
    // lifted state recorded as the original.
    UnFocus(currentTarget_);
  }
  currentTarget_ = target;
  target->InitEffect(*this);
  StartFadeIn();
}

void FocusManager::UnFocus(const std::shared_ptr<FocusTarget>& focusTargetRelease) {
  if (!currentTarget_) return;
  // This copy keeps the target alive through its release. The parameter may refer to
  // currentTarget_ itself, as in the call from Focus, and so can change when that member does.
  std::shared_ptr<FocusTarget> target = currentTarget_;
  if (focusTargetRelease && focusTargetRelease != target)
    Engine::Logger::LogWarning("FocusManager.UnFocus: unfocusing '" + focusTargetRelease->GetTargetName() +
                               "' while focused is '" + target->GetTargetName() + "'");
  if (Tutorial::logTutorial())
    Engine::Logger::Log(Engine::Format("{0} FocusManager.UnFocus: {1}", target->cid.ToString(), target->GetTargetName()));
  if (!target->IsInitialized()) {
    Engine::Logger::LogError(Engine::Format("{0} FocusManager.UnFocus: still initializing", target->cid.ToString()));
    return;
  }
  // Comes before the release, since a release that focuses something new calls StartFadeIn, and
  // that later direction has to win.
  StartFadeOut();
  target->ReleaseEffect(*this);
  // The release may have focused something new (a hint taking over): that one stays.
  if (currentTarget_ == target) currentTarget_.reset();
}

void FocusManager::OnFadedClick() {
  // The local copy keeps the target alive if handling the click drops the focus.
  if (std::shared_ptr<FocusTarget> target = currentTarget_) target->OnFadedClick(*this);
}

bool FocusManager::AllowRaycastThrough(const platform::GameObject* uiObject) const {
  platform::Image* fade = uiFade.get();
  return currentTarget_ != nullptr && fade != nullptr && uiObject != nullptr && uiObject == fade->gameObject();
}

bool FocusManager::AllowSelectionButtonsClose() const {
  return currentTarget_ == nullptr || currentTarget_->AllowSelectionButtonsClose();
}

void FocusManager::StartFadeIn() {
  if (platform::Image* fade = uiFade.get(); fade != nullptr && !fade->gameObject()->activeSelf())
    fade->gameObject()->SetActive(true);
  fadeRunner.SetCurrentDir(Engine::PingPongRunner::Direction::One);
}

// Only turns the runner. The image stays active while it fades, until the runner reaches 0 and its
// callback calls FinishFadeOut.
void FocusManager::StartFadeOut() { fadeRunner.SetCurrentDir(Engine::PingPongRunner::Direction::ZeroInit2); }

void FocusManager::FinishFadeOut() {
  if (platform::Image* fade = uiFade.get()) fade->gameObject()->SetActive(false);
}

void FocusManager::Update() {
  if (!fadeRunner.IsStopped()) {
    fadeRunner.Update();
    if (platform::Image* fade = uiFade.get()) {
      platform::Color color = fade->color;
      // Written after the step, so the frame in which the runner stops still puts the end value, 0
      // or `one`, into the image.
      color.a = fadeRunner.value();
      fade->color = color;
    }
  }
  // Polled each frame, so a target that was destroyed or hidden by its own click is released
  // without anyone calling UnFocus.
  if (std::shared_ptr<FocusTarget> target = currentTarget_; target && target->IsFinished()) {
    Engine::Logger::Log(
        Engine::Format("{0} FocusManager.Update: finish: {1}", target->cid.ToString(), target->GetTargetName()));
    UnFocus(target);
  }
}

// ---- FadeLayerClicker ----

void FadeLayerClicker::OnPointerDown(platform::PointerEventData&) {
  // Element and world object targets inherit the empty OnFadedClick, so a press on the fade does
  // nothing for them; a hint closes.
  if (FocusManager* focus = LiveSingleton<FocusManager>()) focus->OnFadedClick();
}

}  // namespace Tutorials
