#pragma once
// The tutorial focus: a fade image darkens the screen and one target at a time stays bright and clickable
// above it. The manager fades in and out, lifts the focused target above the fade and puts it back, passes
// clicks on the fade to the target, and answers whether a hit on the fade counts as a UI hit and whether the
// radial menu may close. A target knows how to lift one kind of thing: GUI elements, a world object, a hint.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/SingletonBehaviour.h"
#include "foundation/utils/PingPongRunner.h"
#include "platform/core/Object.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "tutorials/Tutorial.h"

class LayerObjectChangeTransaction;
class LayerRendererChangeTransaction;

namespace platform {
class Canvas;
class GraphicRaycaster;
class RectTransform;
class Transform;
}  // namespace platform

namespace Tutorials {

class FocusManager;
class Highlight;
class Hint;

// The fade's alpha: rises to `one` and stops there, falls to 0, stops and calls onZero.
class FadeRunner : public Engine::PingPongRunner {
 public:
  float one = 1.0f;
  std::function<void()> onZero;

  float GetOne() override { return one; }
  void SetOne(float value) { one = value; }
  void SetActionOnZero(std::function<void()> action) { onZero = std::move(action); }
  void OnReachZero() override;
  void OnReachOne() override;
  bool IsStopped() const { return dir == Direction::Stop; }
  float value() const { return t; }
};

class FocusTarget {
 public:
  explicit FocusTarget(TutorialCallId cid) : cid(std::move(cid)) {}
  virtual ~FocusTarget() = default;

  virtual std::string GetTargetName() = 0;
  // Lifts the target above the fade.
  virtual void InitEffect(FocusManager& fm) = 0;
  // Puts the target back as it was.
  virtual void ReleaseEffect(FocusManager& fm) = 0;
  virtual bool IsInitialized() { return true; }
  virtual void OnFadedClick(FocusManager& fm) {}
  virtual bool AllowSelectionButtonsClose() { return true; }
  // True once the manager should release the target by itself.
  virtual bool IsFinished() { return false; }
  virtual platform::Transform* GetTarget() { return nullptr; }

  const TutorialCallId& GetTutorialCallId() const { return cid; }

  TutorialCallId cid;
};

// What the focus did to an element's canvas, to undo it.
struct CanvasSettings {
  bool canvasCreated = false;
  platform::Ref<platform::Canvas> canvas;
  bool overrideSorting = false;
  std::string sortingLayerName;
};

struct GraphicRaycasterSettings {
  bool raycasterCreated = false;
  platform::Ref<platform::GraphicRaycaster> graphicRaycaster;
};

// GUI elements: each gets arrows, its own canvas drawn on "Highlighted" and a ray caster, so it draws and
// takes clicks above the fade; world picks hit only the highlighted layer meanwhile.
class FocusTargetRectTransform : public FocusTarget {
 public:
  struct Entry {
    platform::Ref<platform::RectTransform> transform;
    std::string objectName;
    std::shared_ptr<LayerObjectChangeTransaction> layerChangeTransaction;
    CanvasSettings canvasSettings;
    GraphicRaycasterSettings graphicRaycasterSettings;
    int flags = 0;
    platform::Ref<Highlight> highlight;
  };

  FocusTargetRectTransform(TutorialCallId cid, platform::RectTransform* element, int flags);
  FocusTargetRectTransform(TutorialCallId cid, const std::vector<platform::RectTransform*>& elements, int flags);

  std::string GetTargetName() override;
  void InitEffect(FocusManager& fm) override;
  void ReleaseEffect(FocusManager& fm) override;
  bool AllowSelectionButtonsClose() override;
  // The first element is gone or hidden (its own click may hide it).
  bool IsFinished() override;
  platform::Transform* GetTarget() override;

  std::vector<Entry> entries;
};

// A world object (a building takes its cells along, a combat entity its cell): moved to the highlighted
// render layer and its renderers to the "Highlighted" sorting layer.
class FocusTargetTransform : public FocusTarget {
 public:
  FocusTargetTransform(TutorialCallId cid, platform::Transform* transform);

  std::string GetTargetName() override;
  void InitEffect(FocusManager& fm) override;
  void ReleaseEffect(FocusManager& fm) override;
  bool IsFinished() override;
  platform::Transform* GetTarget() override;

  platform::Ref<platform::Transform> transform;
  std::shared_ptr<LayerObjectChangeTransaction> layerObjectChangeTransaction;
  std::shared_ptr<LayerRendererChangeTransaction> layerRendererChangeTransaction;
};

// A hint bubble: the world takes no clicks while it shows; a click on the fade closes it.
class FocusTargetHint : public FocusTarget {
 public:
  FocusTargetHint(TutorialCallId cid, Hint* hint);

  std::string GetTargetName() override;
  void InitEffect(FocusManager& fm) override;
  void ReleaseEffect(FocusManager& fm) override;
  void OnFadedClick(FocusManager& fm) override;

  platform::Ref<Hint> hint;
};

// The building placer with its YES button: the button is lifted with the top arrow, the placer's ghost is
// lifted and the city's cells stay pickable on the faded layer, so the ghost can still be dragged over them.
class FocusTargetBuildingPlacer : public FocusTarget {
 public:
  FocusTargetBuildingPlacer(TutorialCallId cid, platform::GameObject* buildingPlacer, platform::RectTransform* yes);

  std::string GetTargetName() override { return "BuildingPlacer"; }
  void InitEffect(FocusManager& fm) override;
  void ReleaseEffect(FocusManager& fm) override;
  bool IsFinished() override { return false; }
  platform::Transform* GetTarget() override;

  std::shared_ptr<FocusTargetRectTransform> buttonYes;
  platform::Ref<platform::GameObject> buildingPlacer;
  std::shared_ptr<LayerObjectChangeTransaction> layerObjectChangeTransaction;
  std::shared_ptr<LayerRendererChangeTransaction> layerRendererChangeTransaction;
};

class FocusManager : public SingletonBehaviour<FocusManager> {
 public:
  ENGINE_TYPE_NAME(FocusManager)
  static constexpr std::string_view kFullTypeName = "Tutorials.FocusManager";

  platform::Ref<platform::Image> uiFade;
  float fadeOpacityMaxLevel = 0.588f;
  float fadeInSpeed = 0.01f;
  FadeRunner fadeRunner;

  // Makes the target the focused one; another focused target is released first (a warning when
  // allowReplace, else an error). The same target again changes nothing.
  void Focus(std::shared_ptr<FocusTarget> target, bool allowReplace);
  // Releases the focused target; given another target, warns and releases the focused one all the same.
  void UnFocus(const std::shared_ptr<FocusTarget>& focusTargetRelease);
  bool HasFocus() const { return currentTarget_ != nullptr; }
  const std::shared_ptr<FocusTarget>& currentTarget() const { return currentTarget_; }
  void OnFadedClick();
  // True only while a target is focused and the object is the fade image's.
  bool AllowRaycastThrough(const platform::GameObject* uiObject) const;
  // The focused target's answer; true when nothing is focused.
  bool AllowSelectionButtonsClose() const;

  void StartFadeIn();
  void StartFadeOut();
  void FinishFadeOut();

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::shared_ptr<FocusTarget> currentTarget_;
};

// On the fade image: a press on the fade goes to the focused target.
class FadeLayerClicker : public BaseBehaviour, public platform::IPointerDownHandler {
 public:
  ENGINE_TYPE_NAME(FadeLayerClicker)
  void OnPointerDown(platform::PointerEventData& eventData) override;
};

}  // namespace Tutorials
