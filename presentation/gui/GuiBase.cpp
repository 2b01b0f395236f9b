/*
 * Static access to the GUI roots, fed by a scene component. When GuiBaseTemplates wakes it
 * registers itself as the holder and then publishes its camera; the canvas and popup parent are
 * read through the holder on request. The references are shared static state, and a missing holder
 * is looked up in the scene again when GuiTemplates is called.
 */
#include "presentation/gui/GuiBase.h"

#include <algorithm>

#include "foundation/core/Logger.h"
#include "platform/core/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "presentation/startup/PreloadScreen.h"

platform::Camera* GuiBase::GuiCamera() {
  if (guiCamera_.get() == nullptr) {
    // Only a holder already registered is asked; unlike GuiTemplates, this does not search the
    // scene. Null comes back if there is no such holder or it has no camera.
    if (GuiBaseTemplates* holder = guiTemplates_.get()) holder->ManualInitPrivate();
  }
  return guiCamera_.get();
}

GuiBaseTemplates* GuiBase::GuiTemplates() {
  if (guiTemplates_.get() == nullptr) {
    const std::vector<GuiBaseTemplates*> found = platform::Object::FindObjectsOfType<GuiBaseTemplates>();
    if (!found.empty()) guiTemplates_ = found.back();
    if (guiTemplates_.get() == nullptr)
      Engine::Logger::LogWarning("GuiBase: no GuiBaseTemplates in the scene: the GUI template holder is missing");
  }
  return guiTemplates_.get();
}

platform::CanvasScaler* GuiBase::MainUiCanvas() {
  GuiBaseTemplates* holder = GuiTemplates();
  return holder != nullptr ? holder->uiRootCanvas.get() : nullptr;
}

platform::RectTransform* GuiBase::GetPopupParent() {
  GuiBaseTemplates* holder = GuiTemplates();
  return holder != nullptr ? holder->popupsParent() : nullptr;
}

// With a factor of 1.5, a screen 1080 pixels wide is 720 UI units wide.
float GuiBase::GetUIRootWidth() { return static_cast<float>(platform::Screen::width()) / resizeKoef_; }

float GuiBase::GetUIRootHeight() { return static_cast<float>(platform::Screen::height()) / resizeKoef_; }

void GuiBase::UpdateResizeKoef() {
  // The smaller ratio is taken so that the minimal size fits in both directions. For 1080 x 2400
  // against 720 x 1280 the ratios are 1.5 and 1.875; 1.5 wins and the root measures 720 x 1600.
  resizeKoef_ = std::min(static_cast<float>(platform::Screen::width()) / GetMinimalWidth(),
                         static_cast<float>(platform::Screen::height()) / GetMinimalHeight());
}

float GuiBase::GetMinimalWidth() {
  platform::CanvasScaler* canvas = MainUiCanvas();
  return canvas != nullptr ? canvas->referenceResolution.x : kMinimalWidth;
}

float GuiBase::GetMinimalHeight() {
  platform::CanvasScaler* canvas = MainUiCanvas();
  return canvas != nullptr ? canvas->referenceResolution.y : kMinimalHeight;
}

void GuiBase::ResetForTesting() {
  guiCamera_ = nullptr;
  guiTemplates_ = nullptr;
  resizeKoef_ = 1.0f;
}

void GuiBaseTemplates::Awake() {
  BaseBehaviour::Awake();
  // Registered before initialising, so that if the camera is not set yet, a later GuiCamera() call
  // can find this holder and try again.
  GuiBase::SetGuiTemplates(this);
  ManualInitPrivate();
}

void GuiBaseTemplates::OnDestroy() {
  GuiBase::SetGuiTemplates(nullptr);
  BaseBehaviour::OnDestroy();
}

void GuiBaseTemplates::ManualInitPrivate() {
  platform::Camera* camera = GuiCamera.get();
  // Leaving here changes nothing, so the initialisation can be repeated once a camera is set. A
  // repeat with the same fields sets the same values again.
  if (camera == nullptr) return;
  if (platform::CanvasScaler* canvas = uiRootCanvas.get())
    canvas->transform()->SetLocalPosition({10000.0f, 10000.0f, 10000.0f});
  Engine::PreloadScreen::template_ = preloadScreenTemplate;
  GuiBase::SetGuiCamera(camera);
}
