#pragma once
// The GUI roots of the running scene, reached statically: the GUI camera, the scene's holder of GUI
// templates, the main UI canvas, the parent under which popups are placed, and the UI root's size.
//
// GuiBaseTemplates is that holder, a scene component: it registers itself on creation (and withdraws when
// destroyed), moves the main UI canvas out of the way of the GUI camera's view and hands its loading-screen
// template to the loading screen.

#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"

class GuiBaseTemplates;

class GuiBase {
 public:
  // The minimal UI size without a canvas.
  static constexpr float kMinimalWidth = 720.0f;
  static constexpr float kMinimalHeight = 1280.0f;

  // Asks the holder to initialise first when no camera is kept yet.
  static platform::Camera* GuiCamera();
  static void SetGuiCamera(platform::Camera* camera) { guiCamera_ = camera; }
  // The kept holder, else the last one found in the scene; a warning when there is none.
  static GuiBaseTemplates* GuiTemplates();
  static void SetGuiTemplates(GuiBaseTemplates* templates) { guiTemplates_ = templates; }
  // The holder's canvas scaler of the main UI canvas; none without a holder.
  static platform::CanvasScaler* MainUiCanvas();
  // The holder's popup parent; none without a holder.
  static platform::RectTransform* GetPopupParent();

  // The screen in UI units: pixels / resizeKoef.
  static float GetUIRootWidth();
  static float GetUIRootHeight();
  // resizeKoef = min(screen width / minimal width, screen height / minimal height). Nothing calls it, so the
  // factor stays 1.
  static void UpdateResizeKoef();
  // The main canvas's reference resolution; 720 x 1280 without a canvas.
  static float GetMinimalWidth();
  static float GetMinimalHeight();
  static float resizeKoef() { return resizeKoef_; }

  static void ResetForTesting();

 private:
  static inline platform::Ref<platform::Camera> guiCamera_;
  static inline platform::Ref<GuiBaseTemplates> guiTemplates_;
  static inline float resizeKoef_ = 1.0f;
};

class GuiBaseTemplates : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(GuiBaseTemplates)

  platform::Ref<platform::Camera> GuiCamera;
  platform::Ref<platform::CanvasScaler> uiRootCanvas;
  platform::Template preloadScreenTemplate;
  platform::Ref<platform::RectTransform> _popupsParent;

  platform::RectTransform* popupsParent() const { return _popupsParent.get(); }
  void ManualInit() { ManualInitPrivate(); }
  // Nothing without a GUI camera; otherwise moves the main UI canvas to (10000, 10000, 10000), hands the
  // loading-screen template to the loading screen and keeps the camera as GuiBase's.
  void ManualInitPrivate();

 protected:
  void Awake() override;
  void OnDestroy() override;
};
