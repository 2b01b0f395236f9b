#pragma once
// The scene's camera singleton, through which picking finds the main camera. It can also forward the drags
// of a UI surface to a camera controller and shake the camera; the city sets no controller and shakes
// nothing, so only `cam` is in use.

#include <memory>

#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventHandlers.h"

class UIEventListener;

class IPlayerCameraController {
 public:
  virtual ~IPlayerCameraController() = default;
  virtual bool CanDrag(platform::PointerEventData& event) = 0;
  virtual void OnDragBegin(platform::PointerEventData& event) = 0;
  virtual void OnDragUpdate(platform::PointerEventData& event) = 0;
  virtual void OnDragEnd(platform::PointerEventData& event) = 0;
};

class PlayerCamera : public SingletonBehaviour<PlayerCamera> {
 public:
  ENGINE_TYPE_NAME(PlayerCamera)

  // A pointer event with what it hit, and a small marker sphere at its press position for as long as the
  // data lives.
  class DragData {
   public:
    explicit DragData(const platform::PointerEventData& event);
    ~DragData();
    DragData(const DragData&) = delete;
    DragData& operator=(const DragData&) = delete;

    platform::PointerEventData event;
    platform::RaycastResult hit;
    platform::Ref<platform::GameObject> marker;
  };

  int _layerMask = 0;
  platform::Ref<UIEventListener> _eventListener;
  float _shakeStrength = 0.0f;
  float _shakeSpeed = 2.0f;
  float _shakeDecreaseSpeed = 0.5f;
  platform::Vector2 _shakeTarget;

  // The platform's main camera.
  static platform::Camera* cam();
  // The main camera's transform, fetched on first use and kept.
  platform::Transform* cameraTransform();
  int layerMask() const { return _layerMask; }

  IPlayerCameraController* controller() const { return _controller.get(); }
  // Setting none while a drag is under way first ends it at the old controller.
  void SetController(std::shared_ptr<IPlayerCameraController> controller);
  bool isDragging() const { return _dragBegin != nullptr; }

  float shakeStrength() const { return _shakeStrength; }
  float shakeSpeed() const { return _shakeSpeed; }
  void Shake(float strength);
  void ShakeLight() { Shake(0.1f); }
  void ShakeMedium() { Shake(0.2f); }
  void ShakeHard() { Shake(0.3f); }
  // Moves the camera's local x and y towards the shake target and lets the strength decay.
  void ShakeStep();

  // A sphere of scale 0.25 at the main camera's position and rotation.
  platform::GameObject* CreateDebugObject();
  // A sphere marker of the given scale at a world position.
  static platform::GameObject* CreateSphere(const platform::Vector3& position, float scale);

  // The listened surface's drag events (public so a surface without a listener can feed them too).
  void OnDragBegin(platform::PointerEventData& event);
  void OnDrag(platform::PointerEventData& event);
  void OnDragEnd(platform::PointerEventData& event);

 protected:
  void Awake() override;

 private:
  platform::Ref<platform::Transform> _cameraTransform;
  std::shared_ptr<IPlayerCameraController> _controller;
  std::unique_ptr<platform::PointerEventData> _dragBegin;
  std::unique_ptr<platform::PointerEventData> _dragUpdate;
};
