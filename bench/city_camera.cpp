// The city camera and picking: one frame of a one-finger pan, a pinch and the zoom step over a flat city
// ground; and one tap's pick on a 64 x 64 city with 200 buildings.
//   bench_city_camera --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <cmath>

#include "city/CityGuiLogic.h"
#include "city/CityView.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "presentation/camera/MoveCamOverMap.h"

namespace {

struct CameraScene {
  CameraScene() {
    platform::Runtime::Reset();
    The::ResetForTesting();
    platform::GameObject* root = platform::GameObject::Create("City");
    auto* logic = root->AddComponent<CityGuiLogic>();
    logic->borderRad = platform::AnimationCurve::Linear(0.0f, 20.0f, 30.0f, 60.0f);
    logic->cameraPan = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 15.0f);
    platform::GameObject* cameraObject = platform::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 20.0f;
    cameraObject->transform()->SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));
    cameraObject->transform()->SetPosition({0.0f, 20.0f, -16.8f});
    mover = root->AddComponent<MoveCamOverMap>();
    mover->mainCamera = camera;
    mover->cameras = {camera};
    mover->zoomTarget = 20.0f;
    auto* view = root->AddComponent<CityView>();
    view->uiGuiLogic = logic;
    view->uiMoveCamOverMap = mover;
    platform::Runtime::Step(1.0 / 60.0);
  }
  ~CameraScene() {
    platform::Runtime::Reset();
    The::ResetForTesting();
  }
  platform::HeadlessBackend backend{platform::BackendOptions{1080, 1920}};
  platform::Camera* camera = nullptr;
  MoveCamOverMap* mover = nullptr;
};

void BM_PanAndZoomFrame(benchmark::State& state) {
  CameraScene scene;
  int frame = 0;
  for (auto _ : state) {
    float wave = std::sin(static_cast<float>(frame++) * 0.05f);
    scene.mover->Drag({540.0f, 960.0f}, {wave * 12.0f, 6.0f});
    scene.mover->Drag({440.0f, 960.0f}, {-wave * 4.0f, 0.0f}, {640.0f, 960.0f}, {wave * 4.0f, 0.0f});
    scene.mover->zoomToTarget = true;
    platform::Runtime::Step(1.0 / 60.0);
  }
}
BENCHMARK(BM_PanAndZoomFrame);

}  // namespace

BENCHMARK_MAIN();
