#pragma once
// UI base components: the canvas that holds UI elements, its scaler, and the canvas group.
// A root canvas in a screen-space mode lays its RectTransform over the screen once per frame (LateUpdate,
// after cameras have moved): its rectangle is the screen's size divided by the scale factor, so UI sized
// for the reference resolution fills any screen. Overlay canvases then have world units equal to screen
// pixels; camera canvases stand planeDistance in front of their camera, facing it, filling its view
// (without a camera they behave as overlays).
//
// Draw order: root canvases, and nested ones that override sorting, are sorting groups ordered by sorting
// layer, then sortingOrder, then hierarchy; a nested canvas without the override draws inside its parent.
// The order is worked out from these fields at each frame's render, so a change shows in the next frame.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"

namespace platform {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  Canvas() { AddKind(component_kind::kCanvas); }
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  bool overrideSorting = false;
  int sortingOrder = 0;
  float referencePixelsPerUnit = 100.0f;

  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id);
  std::string sortingLayerName() const;
  // An unknown name selects "Default".
  void SetSortingLayerName(std::string_view name);

  // The canvas this one sorts by: itself when it is a root or overrides sorting, else its parent's.
  Canvas* sortingCanvas();
  // The root canvas's camera for drawing: none for overlays and for camera canvases without a camera;
  // world canvases without a camera use the main camera.
  Camera* renderCamera();
  // For a canvas under a screen-space root: local space of the root canvas to screen pixels, from the
  // screen size and the scale factor alone.
  Matrix4x4 rootToScreenMatrix();

  // Enabled canvases, in the order enabled.
  static const std::vector<Canvas*>& ActiveCanvases();

  // A nested canvas uses its root's scale factor.
  float scaleFactor() const;
  void SetScaleFactor(float scale);

  bool isRootCanvas() const { return ParentCanvas() == nullptr; }
  // The first canvas of the nearest object at or above the transform that has one, or null (kept by the
  // transforms, so asking every frame walks nothing).
  static Canvas* InParent(const Transform& transform);
  Canvas* rootCanvas();

  // Lays a root screen-space canvas over the screen now (LateUpdate does it every frame).
  void PlaceOnScreen();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  Canvas* ParentCanvas() const;
  float scaleFactor_ = 1.0f;
  int sortingLayerID_ = 0;
  EnabledPlace enabledPlace_;
};

// Sets its canvas's scale factor from the screen size, once per frame.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // for ConstantPixelSize
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height, between them a geometric blend.
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;

  // The scale factor for a screen of that size.
  float ComputeScaleFactor(const Vector2& screenSize) const;
  // Applies the scale factor to the canvas on this object now.
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
  void Update() override { Handle(); }
};

// Fades and gates a UI subtree: the renderer multiplies alpha down the tree; input checks the two flags
// (a non-interactable group takes its subtree out of pointer events and makes its selectables disabled).
class CanvasGroup : public Component {
 public:
  CanvasGroup() { AddKind(component_kind::kCanvasGroup); }
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace platform
