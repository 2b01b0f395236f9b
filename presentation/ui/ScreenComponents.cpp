/*
 * Bodies of small components that share no state with each other; several act once, at a lifecycle
 * callback. SetPassiveAfterTime runs in stages: enabling places a fixed-step hook, the hook
 * removes itself and starts a coroutine, and disabling cancels whichever stage is pending. Masker
 * can also be applied on call, and the colouring and spline helpers work only when called.
 */
#include "presentation/ui/ScreenComponents.h"
#include "platform/Text.h"

#include "data/assets/SO_Values.h"
#include "data/models/ModelManager.h"
#include "data/models/PlayerLocalModel.h"
#include "foundation/core/The.h"
#include "platform/Runtime.h"
#include "platform/core/Application.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"

void UIChangeColor::SetIsColored(bool colored) {
  _isColored = colored;
  if (!_graphic) _graphic = GetComponent<platform::Graphic>();
  platform::Graphic* graphic = _graphic.get();
  if (graphic == nullptr) return;
  // Captured once, before the first overwrite. Taken any later, it could record the asset's colour
  // as the default.
  if (!_defaultColor) _defaultColor = graphic->color;
  graphic->color = colored && _color != nullptr ? _color->value() : *_defaultColor;
}

void SetPassiveAfterTime::OnEnable() {
  if (fixedHook_ != 0) return;
  platform::Ref<SetPassiveAfterTime> self(this);
  fixedHook_ = platform::Runtime::AddHook(platform::FramePhase::FixedUpdate, [self] {
    SetPassiveAfterTime* component = self.get();
    // A zero id means OnDisable has withdrawn the hook, so a call that still arrives starts no
    // wait.
    if (component == nullptr || component->fixedHook_ == 0) return;
    platform::Runtime::RemoveHook(component->fixedHook_);
    component->fixedHook_ = 0;
    if (component->isActiveAndEnabled()) component->StartCoroutine(component->WaitThenDeactivate());
  });
}

void SetPassiveAfterTime::OnDisable() {
  if (fixedHook_ != 0) platform::Runtime::RemoveHook(fixedHook_);
  fixedHook_ = 0;
  // Drops a wait in progress, so the next activation counts the whole delay afresh.
  StopAllCoroutines();
}

platform::Routine SetPassiveAfterTime::WaitThenDeactivate() {
  co_await platform::WaitForSeconds(delay);
  gameObject()->SetActive(false);
}

void HideOnDevice::Awake() {
  if (!platform::Application::isEditor()) gameObject()->SetActive(false);
}

void Masker::Start() {
  if (applyMaskOnStart) ApplyMask();
}

void Masker::ApplyMask() {
  if (platform::GameObject* object = figure.get()) {
    // The figure's own renderers count even when it is inactive; below it only active objects do.
    for (platform::Renderer* renderer : object->GetComponents<platform::Renderer>()) renderer->material = materialFigure;
    for (const auto& child : object->childObjects())
      for (platform::Renderer* renderer : child->GetComponentsInChildren<platform::Renderer>(false))
        renderer->material = materialFigure;
  }
  if (platform::MeshRenderer* renderer = mask.get()) renderer->material = materialMask;
}

void FrameRateSwitcher::Awake() {
  if (platform::Application::isEditor()) {
    platform::Application::SetVSyncCount(0);
    platform::Application::SetTargetFrameRate(60);
  } else {
    platform::Application::SetTargetFrameRate(30);
  }
}

void AutoTextByPlayerName::Start() {
  platform::Text* text = _text.get();
  const auto& player = The::modelManager().currentPlayer();
  if (text == nullptr || player == nullptr) return;
  // Read once: a name changed later does not reach the label from here. A player without a name
  // gives an empty label.
  text->text = platform::PlayerText(player->name.value_or(""));
}

void SplinePlacer::CollectPoints() {
  points.clear();
  // Inactive nodes are included. The order in which they are found is the order getLines joins
  // them in.
  if (platform::Transform* folder = pointsFolder.get())
    for (SplineNode* node : folder->gameObject()->GetComponentsInChildren<SplineNode>(true)) points.emplace_back(node);
}

std::vector<SplinePlacer::Line> SplinePlacer::getLines() const {
  std::vector<Line> lines;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const SplineNode* a = points[i - 1].get();
    const SplineNode* b = points[i].get();
    // A missing node drops both segments that touch it: with the middle one of three gone, no line
    // is left, not one long line.
    if (a != nullptr && b != nullptr) lines.push_back({a->transform()->position(), b->transform()->position()});
  }
  return lines;
}
