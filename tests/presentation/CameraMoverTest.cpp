// The city camera mover on a fixed perspective camera over a flat ground: pans that keep the ground point
// under the pointer, pinch zoom and its per-frame step, the border disc, glides, rotation, refused
// not-a-number input, and the small camera components (follower, look-as, player camera).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "city/CityGrid.h"
#include "city/CityGuiStates.h"
#include "city/CityView.h"
#include "foundation/core/The.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "presentation/camera/FollowWorldTarget.h"
#include "city/MoveCamOverMap.h"
#include "presentation/camera/PlayerCamera.h"
#include "presentation/gui/GuiBase.h"
#include "tests/support/FramePump.h"
#include "tests/support/LogCapture.h"

using platform::AnimationCurve;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

// NaN compares unequal to everything, itself included, so range checks alone do not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A city view over flat ground at height 0, a perspective main camera pitched 50 degrees looking at the
// origin, and the mover wired as the city scene wires it.
class CameraMover : public ::testing::Test {
 protected:
  // The global state is reset before any object is made, so nothing left by an earlier test is
  // picked up. The pump and the backend are members and already exist when this body runs.
  CameraMover() {
    The::ResetForTesting();
    GuiState::ResetInputControllerForTesting();
    GameObject* root = GameObject::Create("City");
    logic = root->AddComponent<CityGuiLogic>();
    // A flat radius of 1000 keeps the border out of the way of the pans here; the border test puts
    // in its own curve.
    logic->borderRad = AnimationCurve::Linear(0.0f, 1000.0f, 1.0f, 1000.0f);
    // Pitch is this curve's value plus 50, so a flat 0 keeps the camera at 50 degrees through a
    // zoom.
    logic->cameraPan = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    camera = cameraObject->AddComponent<platform::Camera>();
    camera->fieldOfView = 20.0f;
    cameraObject->transform()->SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));
    // The camera stands 20 up and 20 / tan(50 degrees), about 16.8, back. A ray pitched down 50
    // degrees drops 20 over that distance, so the centre of the view meets the ground at the
    // origin.
    cameraObject->transform()->SetPosition(Vector3(0.0f, 20.0f, -20.0f / std::tan(50.0f * 3.14159265f / 180.0f)));
    mover = root->AddComponent<MoveCamOverMap>();
    mover->mainCamera = camera;
    mover->cameras = {camera};
    // Equal to the field of view set above, so no zoom is outstanding at the start.
    mover->zoomTarget = 20.0f;
    view = root->AddComponent<CityView>();
    view->_cityGrid = GameObject::Create("CityGrid")->AddComponent<CityGrid>();
    view->uiGuiLogic = logic;
    view->uiMoveCamOverMap = mover;
  }
  // Runs before the members are destroyed, so the globals are reset while the backend and the pump
  // still exist.
  ~CameraMover() override {
    GuiState::ResetInputControllerForTesting();
    The::ResetForTesting();
  }

  platform::Transform* cam() { return camera->transform(); }
  // The middle of the 800 by 600 screen the backend is given.
  Vector3 centre() { return {400.0f, 300.0f, 0.0f}; }
  // Asks the mover itself, so a check made with it compares the mover's own mapping from screen to
  // ground before and after a move.
  Vector3 groundAtCentre() { return mover->GetWorldPos(centre()); }
  std::shared_ptr<GuiStateCity> state() { return CityView::GuiState(); }

  // The bound is strict: a distance equal to the tolerance fails.
  static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const std::string& what) {
    EXPECT_LT(Vector3::Distance(a, b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                                  << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{800, 600}};
  testing_support::LogCapture log;
  CityGuiLogic* logic = nullptr;
  platform::Camera* camera = nullptr;
  MoveCamOverMap* mover = nullptr;
  CityView* view = nullptr;
};

// The cases run one after another on the same camera without a reset, so each starts where the
// previous pan left it.
TEST_F(CameraMover, OneFingerPanKeepsTheGroundPointUnderThePointer) {
  struct Case {
    Vector2 position, delta;
  };
  // The second case starts at (130, 750), above the 600 pixel high screen, and the last has no
  // movement and must leave the ground point where it is.
  const Case cases[] = {
      {{400, 300}, {200, 0}}, {{100, 500}, {-30, -250}}, {{700, 80}, {5, 5}}, {{250, 420}, {0, 0}}};
  for (const Case& c : cases) {
    // Drag takes the position after the move, so position minus delta is where the pointer was. In
    // the first case that is (200, 300), and the ground seen there must afterwards lie under (400,
    // 300).
    Vector3 grabbed = mover->GetWorldPos(c.position - c.delta);
    state()->Drag(c.position, c.delta);
    ExpectNear(mover->GetWorldPos(c.position), grabbed, 1e-3f, "under the pointer");
    EXPECT_NEAR(cam()->position().y, 20.0f, 1e-4f) << "a pan keeps the camera's height";
  }
  EXPECT_TRUE(state()->CanDrag({1, 1}));
  EXPECT_EQ(log.Texts(platform::LogType::Error), std::vector<std::string>{});
}

TEST_F(CameraMover, PinchAsksForTheFieldOfViewByTheChangeOfFingerDistance) {
  struct Case {
    float fov;
    float from, to;  // finger distance before and after, in pixels
    float target;
  };
  // The last case works out as 1 - 100/110 = 0.091, and 2 to the power of -0.182 is about 0.88,
  // which makes the target about 17.6. The second would be 16 / 2 = 8 and is held at 10.
  const Case cases[] = {
      {20, 100, 200, 10},            // twice the distance halves the field of view
      {16, 100, 200, 10},            // ... clamped at the lower bound
      {20, 200, 100, 30},            // closing doubles it (40), clamped at the upper bound
      {20, 100, 110, 20 * std::pow(2.0f, -2.0f * (1 - 100.0f / 110.0f))},
  };
  for (const Case& c : cases) {
    // Set again for each case because it is the base of the request. No frame is pumped in this
    // test, so the request changes the target while the field of view stays put.
    camera->fieldOfView = c.fov;
    // The fingers lie evenly about x = 400. For 100 to 200 they end at 300 and 500 with deltas of
    // -50 and +50, so they began at 350 and 450.
    float half = c.to / 2, halfBefore = c.from / 2;
    Vector2 p1(400 - half, 300), p2(400 + half, 300);
    state()->Drag(p1, {halfBefore - half, 0}, p2, {half - halfBefore, 0});
    EXPECT_NEAR(mover->zoomTarget, c.target, 1e-4f) << c.fov << " " << c.from << "->" << c.to;
    EXPECT_TRUE(mover->zoomToTarget);
  }

  // The base is where an animated zoom stands, not its earlier target.
  camera->fieldOfView = 24.0f;
  mover->zoomTarget = 12.0f;
  // A change of 0.5 halves the base: 24 gives 12. Taken from the old target of 12 it would give 6,
  // held at 10.
  mover->SetCameraZoom(0.5f);
  EXPECT_FLOAT_EQ(mover->zoomTarget, 12.0f);

  camera->orthographic = true;
  camera->orthographicSize = 8.0f;
  // Cleared because the calls above set it; otherwise the last check could not tell whether the
  // orthographic zoom asked for an animation.
  mover->zoomToTarget = false;
  mover->SetCameraZoom(0.5f);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4.0f) << "an orthographic camera zooms at once";
  EXPECT_FALSE(mover->zoomToTarget);
}

// Both finger distances are zero here, so their ratio has no value and a zoom cannot be worked out
// from it.
TEST_F(CameraMover, TwoPointersOnOneSpotPanInsteadOfZooming) {
  Vector3 before = cam()->position();
  // (300, 300) is where both pointers were before the move: (350, 320) minus (50, 20).
  Vector3 grabbed = mover->GetWorldPos(Vector3(300, 300, 0));
  state()->Drag({350, 320}, {50, 20}, {350, 320}, {50, 20});
  EXPECT_FALSE(mover->zoomToTarget);
  EXPECT_NE(cam()->position(), before);
  ExpectNear(mover->GetWorldPos(Vector3(350, 320, 0)), grabbed, 1e-3f, "the centre point follows");
}

TEST_F(CameraMover, ZoomStepTakesTwoDegreesAFrameAtAnyFrameRateAndKeepsTheCentre) {
  // Replaces the fixture's flat curve, so the pitch has to change along with the zoom and keeping
  // the centre takes a correction of the position.
  logic->cameraPan = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 15.0f);
  for (double dt : {1.0 / 60.0, 1.0 / 10.0}) {
    camera->fieldOfView = 20.0f;
    // The previous round ended at a pitch of 65 degrees, so the start is set again. The position
    // is not, which is why the ground point to keep is read afresh.
    cam()->SetRotation(platform::Quaternion::Euler(50.0f, 0.0f, 0.0f));
    Vector3 kept = groundAtCentre();
    mover->zoomTarget = 30.0f;
    mover->zoomToTarget = true;
    std::vector<float> seen;
    for (int frame = 0; frame < 5; ++frame) {
      // Checked ahead of each step, so the zoom may not finish before its fifth frame.
      EXPECT_TRUE(mover->zoomToTarget) << "frame " << frame << " at dt " << dt;
      pump.StepWith(dt);
      seen.push_back(camera->fieldOfView);
    }
    // Exact comparison works because these whole numbers have exact float values. 10 degrees at 2
    // a frame take five frames, whether a frame lasts 1/60 or 1/10 of a second.
    EXPECT_EQ(seen, (std::vector<float>{22, 24, 26, 28, 30})) << dt;
    EXPECT_FALSE(mover->zoomToTarget) << dt;
    EXPECT_NEAR(cam()->eulerAngles().x, 65.0f, 1e-3f) << "pitch is cameraPan(1) + 50";
    ExpectNear(groundAtCentre(), kept, 1e-3f, "the ground point at the centre");
  }
}

TEST_F(CameraMover, BorderRuleKeepsTheCentreOfViewOnTheDiscOfTheZoom) {
  // The curve returns its own argument between -10 and 10, so the radius can be read straight from
  // the zoom.
  logic->borderRad = AnimationCurve::Linear(-10.0f, -10.0f, 10.0f, 10.0f);
  struct Case {
    float zoomTarget;
    float radius;  // borderRad(zoomTarget - 4), or borderRad(0.1) when that is negative
  };
  // A target of 10 gives 10 - 4 = 6. A target of 1 gives -3, a negative radius, so the value at
  // 0.1 is used, which is 0.1.
  for (Case c : {Case{10.0f, 6.0f}, Case{1.0f, 0.1f}}) {
    mover->zoomTarget = c.zoomTarget;
    // Back to the origin at once, so that each case is pulled to the border by its own pan.
    mover->MoveTo(Vector3::zero, true);
    // A long pan towards +x and +z.
    state()->Drag({400, 300}, {-800, -500});
    Vector3 g = groundAtCentre();
    EXPECT_NEAR(std::hypot(g.x, g.z), c.radius, 1e-3f) << c.zoomTarget;
    EXPECT_GT(g.x, 0.0f);
    EXPECT_GT(g.z, 0.0f);
  }
  // Inside the disc nothing is pulled back.
  mover->zoomTarget = 10.0f;
  // About 1.41 from the origin, well inside the radius of 6. After a one pixel pan the distance
  // must stay under 5.9, which a centre pushed out to the edge would not.
  mover->MoveTo(Vector3(1, 0, 1), true);
  state()->Drag({400, 300}, {0, 1});
  EXPECT_LT(std::hypot(groundAtCentre().x, groundAtCentre().z), 5.9f);
}

TEST_F(CameraMover, MoveToPlacesAtOnceOrGlidesAtThreeUnitsASecond) {
  mover->MoveTo(Vector3(4, 0, 3), true);
  ExpectNear(groundAtCentre(), Vector3(4, 0, 3), 1e-3f, "instantly");
  // Even an instant move leaves moveToTarget set until a frame has run, so the flag has to be let
  // go before the glide is tested.
  pump.Step();
  EXPECT_FALSE(mover->moveToTarget) << "the move step ends on the next frame";

  Vector3 start = cam()->position();
  // The start must be read before this call, as the distances below are measured from it.
  mover->MoveTo(Vector3(-2, 0, 3));  // 6 units away
  EXPECT_TRUE(mover->moveToTarget);
  ExpectNear(cam()->position(), start, 1e-6f, "a glide starts on the next frame");
  int frames = 0;
  // The cap makes a glide that does not arrive fail the test instead of hanging it.
  while (mover->moveToTarget && frames < 1000) {
    pump.StepWith(0.1);
    ++frames;
    // Three units a second at 0.1 seconds a frame is 0.3 a frame, so 6 units take 20 frames. The
    // last frame clears the flag, and its place is checked against the destination instead.
    if (mover->moveToTarget) {
      EXPECT_NEAR(Vector3::Distance(cam()->position(), start), 0.3f * frames, 1e-3f) << frames;
    }
  }
  EXPECT_EQ(frames, 20);
  EXPECT_LT(Vector3::Distance(groundAtCentre(), Vector3(-2, 0, 3)), 0.05f);

  // A pan during a glide stops it.
  mover->MoveTo(Vector3(5, 0, 5));
  // One frame, so that the pan meets a glide already under way.
  pump.Step();
  state()->Drag({400, 300}, {1, 0});
  EXPECT_FALSE(mover->moveToTarget);
  mover->MoveToDeltaWorld(Vector3(1, 0, 0));
  EXPECT_TRUE(mover->moveToTarget);
  // moveTarget is a place for the camera, not for the ground point in view: here the camera's own
  // position plus the delta.
  ExpectNear(mover->moveTarget, cam()->position() + Vector3(1, 0, 0), 1e-5f, "a world delta");
}

// The pivot is the ground point under the given screen point. As that is the centre of the screen,
// it must still be there after a quarter turn, which needs the camera to be moved as well as
// turned.
TEST_F(CameraMover, RotationTurnsAboutTheGroundPivot) {
  state()->StartRotate({400, 300});
  Vector3 pivot = mover->pivot();
  EXPECT_NEAR(pivot.y, 0.0f, 1e-4f);
  ExpectNear(pivot, groundAtCentre(), 1e-3f, "the pivot under the centre");
  state()->Rotate(90.0f);
  EXPECT_NEAR(cam()->eulerAngles().y, 90.0f, 1e-3f);
  ExpectNear(groundAtCentre(), pivot, 1e-3f, "the pivot stays under the centre");
}

TEST_F(CameraMover, InputThatIsNotANumberIsRefusedAndLogged) {
  // Kept for an exact comparison at the end: refused input must leave no trace at all.
  Vector3 position = cam()->position();
  platform::Quaternion rotation = cam()->rotation();

  state()->Rotate(kNaN);
  EXPECT_TRUE(log.Contains("Trying to rotate camera on nan angles"));
  // One component that is not a number is enough for the whole position to be refused.
  mover->SetCameraPosition(Vector3(kNaN, 1, 2));
  EXPECT_TRUE(log.Contains("refused a camera position that is not a number"));
  mover->SetCameraZoom(kNaN);
  EXPECT_TRUE(log.Contains("delta is nan"));
  // Three frames are run before the checks, so a bad target or flag that was merely stored would
  // show in the camera.
  pump.Step(3);

  EXPECT_TRUE(Vector3::ExactlyEqual(cam()->position(), position));
  EXPECT_EQ(cam()->rotation().w, rotation.w);
  EXPECT_FALSE(mover->zoomToTarget);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);
  EXPECT_FLOAT_EQ(mover->zoomTarget, 20.0f);
}

TEST_F(CameraMover, GroundMissedLogsAndFallsBackToTheGrid) {
  cam()->SetRotation(platform::Quaternion::Euler(-30.0f, 0.0f, 0.0f));  // looking up at the sky
  Vector3 found = mover->GetWorldPos(Vector3(400, 300, 0));
  // With no hit on the ground the grid's own position is the answer, so the caller still gets a
  // finite point.
  EXPECT_TRUE(Vector3::ExactlyEqual(found, view->cityGrid()->transform()->position()));
  EXPECT_TRUE(log.Contains("can't find point on a plane for mouse pos: (400.00, 300.00, 0.00) for ray:"));
  EXPECT_TRUE(log.Contains(" fov:20.00"));

  // The other form estimates silently from the camera's pitch, yaw and orthographic size.
  log.Clear();
  cam()->SetRotation(platform::Quaternion::Euler(-30.0f, 90.0f, 0.0f));
  // The estimate uses this size although the camera is still a perspective one.
  camera->orthographicSize = 5.0f;
  Vector3 estimate = mover->GetWorldPos(Vector3(600, 300, 0), Vector3(3, 10, 4));
  // u = 0.75, v = 0.5: across by 0.5 * 5 * 4/3, along by 10 / tan(330 degrees), then turned by 90 degrees.
  float across = 0.5f * 5.0f * (800.0f / 600.0f);
  float along = 10.0f / std::tan(330.0f * 3.14159265f / 180.0f);
  ExpectNear(estimate, Vector3(3 + along, 0, 4 - across), 1e-3f, "the estimate");
  EXPECT_EQ(log.Count(), 0u);
}

}  // namespace

namespace {

// A world target, a main camera and a GUI camera that maps screen points one to one.
class CameraFollowers : public ::testing::Test {
 protected:
  // The GUI camera's half height of 300 matches half the 600 pixel screen, and it stands at (400,
  // 300), so a world x and y in its view equal the pixel they are drawn at. The followers'
  // positions can then be compared directly with screen points.
  CameraFollowers() {
    The::ResetForTesting();
    GameObject* mainObject = GameObject::Create("Main Camera");
    mainObject->SetTag("MainCamera");
    main = mainObject->AddComponent<platform::Camera>();
    mainObject->transform()->SetPosition({0, 10, -10});
    mainObject->transform()->SetRotation(platform::Quaternion::Euler(45.0f, 30.0f, 0.0f));
    GameObject* guiObject = GameObject::Create("GUI Camera");
    gui = guiObject->AddComponent<platform::Camera>();
    gui->orthographic = true;
    gui->orthographicSize = 300.0f;
    guiObject->transform()->SetPosition({400, 300, -100});
    GuiBase::SetGuiCamera(gui);
    target = GameObject::Create("target");
    target->transform()->SetPosition({1, 0, 2});
    follower = GameObject::Create("label")->AddComponent<FollowWorldTarget>();
  }
  ~CameraFollowers() override {
    // The GUI camera is set globally, so it is let go here before the objects are reset.
    GuiBase::SetGuiCamera(nullptr);
    The::ResetForTesting();
  }

  testing_support::FramePump pump;
  platform::HeadlessBackend backend{platform::BackendOptions{800, 600}};
  platform::Camera* main = nullptr;
  platform::Camera* gui = nullptr;
  GameObject* target = nullptr;
  FollowWorldTarget* follower = nullptr;
  testing_support::LogCapture log;
};

// Keeps the followed point's depth at 0, as a menu laid on the screen plane does.
class FlatFollower : public FollowWorldTarget {
 public:
  // A depth of 0 is measured from the GUI camera, so the follower ends up on that camera's own
  // plane, at z = -100 here.
  Vector3 FixTargetWorldPosition(const Vector3& screenPoint) override { return {screenPoint.x, screenPoint.y, 0}; }
};

TEST_F(CameraFollowers, FollowerSitsOverItsTargetAndStaysHiddenOnceItsTargetWent) {
  follower->BeginFollow(target->transform());
  pump.Step();
  // Worked out with the main camera, while the follower is placed through the GUI camera; x and y
  // agree because of the one to one mapping.
  Vector3 screen = main->WorldToScreenPoint(target->transform()->position());
  Vector3 placed = follower->transform()->position();
  EXPECT_NEAR(placed.x, screen.x, 1e-2f);
  EXPECT_NEAR(placed.y, screen.y, 1e-2f);

  target->SetActive(false);
  // The follower notices the inactive target during a frame, not at the moment of the SetActive
  // call.
  pump.Step();
  EXPECT_TRUE(follower->hidden);
  EXPECT_FALSE(follower->gameObject()->activeSelf());
  target->SetActive(true);
  pump.Step(3);
  EXPECT_FALSE(follower->gameObject()->activeSelf()) << "it does not come back by itself";

  // A new BeginFollow is what brings the hidden label back, even for the same target.
  follower->BeginFollow(target->transform());
  pump.Step();
  EXPECT_TRUE(follower->gameObject()->activeSelf());
  EXPECT_FALSE(follower->hidden);
  follower->EndFollow();
  EXPECT_TRUE(follower->hidden);
  EXPECT_EQ(follower->target.get(), nullptr);
  // EndFollow drops the target, so the integrity check now reports it as missing; the follower
  // below that has one reports an empty text.
  EXPECT_EQ(follower->GetIntegrityCheckError(), "Target must be set on objects, that are on scene");

  auto* flat = GameObject::Create("menu")->AddComponent<FlatFollower>();
  flat->BeginFollow(target->transform());
  pump.Step();
  EXPECT_NEAR(flat->transform()->position().z, gui->transform()->position().z, 1e-3f);
  EXPECT_EQ(flat->GetIntegrityCheckError(), "");
}

TEST_F(CameraFollowers, LookAsCameraTakesTheCameraPitchAndYawOnceWithoutRoll) {
  // The roll of 20 degrees is there to be discarded: pitch and yaw are taken over and z must come
  // out as 0.
  main->transform()->SetRotation(platform::Quaternion::Euler(45.0f, 30.0f, 20.0f));
  GameObject* sign = GameObject::Create("sign");
  sign->AddComponent<LookAsCamera>();
  pump.Step();
  Vector3 euler = sign->transform()->eulerAngles();
  EXPECT_NEAR(euler.x, 45.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
  main->transform()->SetRotation(platform::Quaternion::Euler(10.0f, 0.0f, 0.0f));
  pump.Step();
  EXPECT_NEAR(sign->transform()->eulerAngles().x, 45.0f, 1e-3f) << "set once, not followed";
}

// Writes down the drag calls it gets.
class DragTrace : public IPlayerCameraController {
 public:
  bool CanDrag(platform::PointerEventData&) override { return accept; }
  // The x of the position is cut to an integer, so an event at 4 is written as "end 4" and the
  // trace shows which event reached the controller.
  void OnDragBegin(platform::PointerEventData& e) override { calls.push_back("begin " + std::to_string(int(e.position.x))); }
  void OnDragUpdate(platform::PointerEventData& e) override { calls.push_back("update " + std::to_string(int(e.position.x))); }
  void OnDragEnd(platform::PointerEventData& e) override { calls.push_back("end " + std::to_string(int(e.position.x))); }
  bool accept = true;
  std::vector<std::string> calls;
};

TEST_F(CameraFollowers, PlayerCameraForwardsAcceptedDragsAndEndsThemWhenItsControllerGoes) {
  auto* player = GameObject::Create("PlayerCamera")->AddComponent<PlayerCamera>();
  EXPECT_EQ(PlayerCamera::cam(), main);
  EXPECT_EQ(player->cameraTransform(), main->transform());
  auto trace = std::make_shared<DragTrace>();
  player->SetController(trace);
  auto event = [](float x) {
    platform::PointerEventData e;
    e.position = {x, 0};
    return e;
  };
  // The drag methods take their event by non-const reference, so named objects are needed.
  auto e1 = event(1), e2 = event(2), e3 = event(3), e4 = event(4);
  trace->accept = false;
  // The controller refuses this drag, so the update after it must not be forwarded either; nothing
  // of it appears in the trace.
  player->OnDragBegin(e1);
  player->OnDrag(e2);
  EXPECT_FALSE(player->isDragging());
  trace->accept = true;
  player->OnDragBegin(e1);
  player->OnDrag(e2);
  player->OnDragEnd(e3);
  player->OnDragBegin(e1);
  player->OnDrag(e4);
  // Taking the controller away in mid drag ends the drag on the old controller, with the last
  // position it was given: hence "end 4" without an OnDragEnd call.
  player->SetController(nullptr);
  EXPECT_EQ(trace->calls, (std::vector<std::string>{"begin 1", "update 2", "end 3", "begin 1", "update 4", "end 4"}));
  EXPECT_FALSE(player->isDragging());

  player->Shake(0.3f);
  player->ShakeLight();
  // The light shake that follows leaves the strength of the first at 0.3.
  EXPECT_FLOAT_EQ(player->shakeStrength(), 0.3f);
  {
    platform::PointerEventData press = event(10);
    // Making the drag data also makes its marker object; the block ends the data's life before the
    // next check.
    PlayerCamera::DragData data(press);
    EXPECT_NE(data.marker.get(), nullptr);
    EXPECT_FLOAT_EQ(data.marker->transform()->localScale().x, 0.15f);
  }
  GameObject* debug = player->CreateDebugObject();
  EXPECT_TRUE(Vector3::ExactlyEqual(debug->transform()->position(), main->transform()->position()));
}

}  // namespace
