/*
 * Drag events of the listened UI surface pass through here to the current controller, which may
 * refuse a drag when it begins. A stored copy of the begin event marks a drag as under way:
 * updates and the end are forwarded only while it exists. Shaking is separate: Shake raises a
 * strength, and ShakeStep moves the camera's local position between random targets while that
 * strength fades. The debug spheres share a single mesh.
 */
#include "presentation/camera/PlayerCamera.h"

#include <cmath>

#include "foundation/core/Logger.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Mesh.h"
#include "presentation/widgets/UI_Group.h"

using platform::Vector2;
using platform::Vector3;

namespace {

// A unit octahedron: enough of a sphere for a debug marker.
std::shared_ptr<platform::Mesh> MarkerMesh() {
  // The mesh is built on the first call and then shared by the markers, so changing it through one
  // sphere would change the others too.
  static std::shared_ptr<platform::Mesh> mesh = [] {
    auto m = std::make_shared<platform::Mesh>();
    m->SetName("DebugSphere");
    // Corners lie 0.5 from the centre, so the shape is 1 unit wide and the scale given to
    // CreateSphere is its width: a scale of 0.15 gives a marker 0.15 units wide.
    m->SetVertices({{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}, {0, 0, 0.5f}, {0, 0, -0.5f}});
    // Eight faces, each with one corner from the x, y and z pairs: the first four meet at corner 4
    // (+z), the last four at corner 5 (-z).
    m->SetTriangles({0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4, 2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5});
    return m;
  }();
  return mesh;
}

}  // namespace

PlayerCamera::DragData::DragData(const platform::PointerEventData& event)
    : event(event), hit(event.pointerCurrentRaycast) {
  Vector3 at;
  // A press position has only x and y; the near clip plane supplies the depth that the conversion
  // to world space needs. Without a main camera the marker goes to the default vector.
  if (platform::Camera* camera = PlayerCamera::cam())
    at = camera->ScreenToWorldPoint({event.pressPosition.x, event.pressPosition.y, camera->nearClipPlane});
  marker = PlayerCamera::CreateSphere(at, 0.15f);
}

PlayerCamera::DragData::~DragData() {
  // The data owns its marker. Copying is deleted in the class, so two instances can't both destroy
  // the same sphere.
  if (platform::GameObject* o = marker.get()) platform::Object::Destroy(o);
}

platform::Camera* PlayerCamera::cam() { return platform::Camera::main(); }

platform::Transform* PlayerCamera::cameraTransform() {
  // An empty result is not final: while there is no main camera, the next call looks for it again.
  if (_cameraTransform.get() == nullptr)
    if (platform::Camera* camera = cam()) _cameraTransform = camera->transform();
  return _cameraTransform.get();
}

void PlayerCamera::Awake() {
  SingletonBehaviour::Awake();
  UIEventListener* listener = _eventListener.get();
  if (listener == nullptr) return;
  // The callbacks capture a reference instead of a bare `this` and test it when called, so they do
  // nothing once it yields no camera.
  platform::Ref<PlayerCamera> self(this);
  listener->onPointerClick = [](platform::PointerEventData&) {};
  listener->onBeginDrag = [self](platform::PointerEventData& e) {
    if (PlayerCamera* c = self.get()) c->OnDragBegin(e);
  };
  listener->onDrag = [self](platform::PointerEventData& e) {
    if (PlayerCamera* c = self.get()) c->OnDrag(e);
  };
  listener->onEndDrag = [self](platform::PointerEventData& e) {
    if (PlayerCamera* c = self.get()) c->OnDragEnd(e);
  };
}

void PlayerCamera::OnDragBegin(platform::PointerEventData& event) {
  if (_controller == nullptr || !_controller->CanDrag(event)) return;
  // Stored before the controller is told, so isDragging() already answers true inside its
  // OnDragBegin. After a refusal nothing is stored, and the rest of that drag is ignored.
  _dragBegin = std::make_unique<platform::PointerEventData>(event);
  _controller->OnDragBegin(event);
  Engine::Logger::Log("on drag begin");
}

void PlayerCamera::OnDrag(platform::PointerEventData& event) {
  if (_controller == nullptr || _dragBegin == nullptr) return;
  // The latest event is kept so that SetController can end the drag with it.
  _dragUpdate = std::make_unique<platform::PointerEventData>(event);
  _controller->OnDragUpdate(event);
}

void PlayerCamera::OnDragEnd(platform::PointerEventData& event) {
  Engine::Logger::Log("on drag end");
  if (_controller != nullptr && _dragBegin != nullptr) _controller->OnDragEnd(event);
  // Cleared after the controller's call, which therefore still sees isDragging() as true, and also
  // cleared when there was no controller to tell.
  _dragBegin.reset();
  _dragUpdate.reset();
}

void PlayerCamera::SetController(std::shared_ptr<IPlayerCameraController> controller) {
  if (controller == nullptr && _controller != nullptr && _dragBegin != nullptr) {
    // The last update stands in for the end event, or the begin event if the pointer has not moved
    // since. It is a local copy because the controller receives it by non-const reference.
    platform::PointerEventData last = _dragUpdate != nullptr ? *_dragUpdate : *_dragBegin;
    _controller->OnDragEnd(last);
    _dragBegin.reset();
    _dragUpdate.reset();
  }
  _controller = std::move(controller);
}

// A weaker shake doesn't soften a stronger one: Shake(0.1) while the strength is 0.3 leaves 0.3.
void PlayerCamera::Shake(float strength) { _shakeStrength = std::max(_shakeStrength, strength); }

// Meant to be called once per frame, as both the movement and the decay are scaled by the frame
// time. At the default decrease of 0.5 per second, a strength of 0.3 fades out in 0.6 seconds.
void PlayerCamera::ShakeStep() {
  platform::Transform* t = cameraTransform();
  if (t == nullptr) return;
  Vector3 local = t->localPosition();
  Vector2 moved = Vector2::MoveTowards({local.x, local.y}, _shakeTarget, platform::Time::deltaTime() * _shakeSpeed);
  t->SetLocalPosition({moved.x, moved.y, local.z});
  // MoveTowards ends on the target itself and doesn't overshoot, so the comparison succeeds on
  // arrival. Only then is a new target drawn, and none once the strength is 0.
  if (moved == _shakeTarget && _shakeStrength > 0.0f) {
    // A uniform point of the unit disc, times the strength.
    float angle = platform::Random::Range(0.0f, 2.0f * platform::Mathf::PI);
    // The square root spreads the points evenly over the area; a plain random radius would crowd
    // them at the centre. A value of 0.25 gives radius 0.5, and a quarter of the disc's area does
    // lie within half its radius.
    float radius = std::sqrt(platform::Random::value());
    _shakeTarget = Vector2(std::cos(angle), std::sin(angle)) * (radius * _shakeStrength);
  }
  _shakeStrength = platform::Mathf::MoveTowards(_shakeStrength, 0.0f, platform::Time::deltaTime() * _shakeDecreaseSpeed);
}

platform::GameObject* PlayerCamera::CreateSphere(const Vector3& position, float scale) {
  platform::GameObject* sphere = platform::GameObject::Create("Sphere");
  sphere->transform()->SetPosition(position);
  sphere->transform()->SetLocalScale(Vector3::one * scale);
  sphere->AddComponent<platform::MeshRenderer>()->mesh = MarkerMesh();
  return sphere;
}

// Answers null without a main camera. The sphere is not kept here, so removing it is up to the
// caller.
platform::GameObject* PlayerCamera::CreateDebugObject() {
  platform::Camera* camera = cam();
  if (camera == nullptr) return nullptr;
  platform::GameObject* sphere = CreateSphere(camera->transform()->position(), 0.25f);
  sphere->transform()->SetRotation(camera->transform()->rotation());
  return sphere;
}
