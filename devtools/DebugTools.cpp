/*
 * Holds four independent scene components that share no state with one another. Each does its work
 * in a per-frame callback and does nothing useful until its scene references are set, so the
 * references are tested on every frame.
 */
#include "devtools/DebugTools.h"

#include "city/CityComponents.h"
#include "data/models/CityBuildingModel.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "foundation/utils/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "presentation/gui/GuiPanel.h"

// ---- DebugMoveCamera ---------------------------------------------------------------------------------------

void DebugMoveCamera::Update() {
  if (platform::Input::GetMouseButtonDown(0)) {
    mouseOrigin = platform::Input::mousePosition();
    isPanning = true;
    Engine::Logger::Log("Move");
  }
  // Tested every frame, so letting go of the button ends the drag wherever the pointer is.
  if (!platform::Input::GetMouseButton(0)) isPanning = false;
  if (!isPanning) return;
  platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) return;
  // The origin stays at the press point during the drag, so this is the whole displacement as a
  // fraction of the viewport and it is applied again each frame. With panSpeed 4, a v.x of 0.25
  // moves the object by -1 on z per frame.
  platform::Vector3 v = camera->ScreenToViewportPoint(platform::Input::mousePosition() - mouseOrigin);
  transform()->Translate(platform::Vector3(v.y * panSpeed, 0.0f, -v.x * panSpeed), platform::Space::World);
}

// ---- CityBuildingObjectDebug -------------------------------------------------------------------------------

std::string CityBuildingObjectDebug::LabelText(const CityObjectBuilding& building) {
  const auto& model = building.model();
  if (model == nullptr) return {};
  return Engine::Format("{0}\nlvl {1}", model->type, model->level);
}

void CityBuildingObjectDebug::LateUpdate() {
  CityObjectBuilding* building = _building.get();
  if (building == nullptr || !AppService::isInitialized()) return;
  // The label hangs under the building; placing it in world space keeps it on the renderers wherever the
  // building's own object stands.
  transform()->SetPosition(building->rendererPosition());
  if (platform::Text* text = _textType.get()) text->text = LabelText(*building);
}

// ---- FPSDisplay --------------------------------------------------------------------------------------------

std::string FPSDisplay::FormatText(float deltaTime) {
  return Engine::Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
}

// Text first, smoothing second: with 0.020 stored and a step of 0.030 it shows "20.0 ms (50 fps)"
// and stores 0.021.
void FPSDisplay::Step(float unscaledDeltaTime) {
  if (platform::Text* text = label.get()) text->text = FormatText(deltaTime);
  deltaTime += (unscaledDeltaTime - deltaTime) * 0.1f;
}

void FPSDisplay::Update() { Step(platform::Time::unscaledDeltaTime()); }

// ---- GuiPanelTest ------------------------------------------------------------------------------------------

void GuiPanelTest::Start() { json = std::make_shared<Engine::FormValue>(Engine::FormObject()); }

void GuiPanelTest::Update() {
  GuiPanel* target = panel.get();
  // The form exists only after Start, and the panel reference may be unset; the keys are ignored
  // in either case.
  if (target == nullptr || json == nullptr) return;
  if (platform::Input::GetKeyDown(platform::KeyCode::A)) target->Validate(json, "");
  if (platform::Input::GetKeyDown(platform::KeyCode::S)) {
    Engine::Logger::Log("Init form by JSON");
    target->SetValueToField(json->Obj());
  }
  if (platform::Input::GetKeyDown(platform::KeyCode::D)) {
    Engine::Logger::Log("Init form by JSON");
    target->GetValueFromField();
  }
}
