/*
 * Draws a walking unit's remaining path as arrows, one between two neighbouring steps, and fills
 * the arrow of the step being walked. Registration subscribes to the view's events and its model's
 * removal, then RebuildArrows throws the old arrows away and lays new ones from the model's
 * orders. After that an arrow works alone: on its updates it asks its order for progress, so
 * walking needs no rebuild. Arrows come through Take and go back through Clear, both for
 * registered views and for the separate list ShowPath keeps. Removing a view returns its arrows
 * and ends its subscriptions before its entry is erased.
 */
#include "city/combat/ArmyPathRenderer.h"

#include <cmath>
#include <utility>

#include "city/combat/AbstractCombatEntity.h"
#include "data/models/ArmyOrderModel.h"
#include "city/combat/CityCombatEntities.h"
#include "data/models/CombatEntity.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/models/ServerModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"

// ---- ArmyPathRendererElement ----

void ArmyPathRendererElement::Awake() {
  BaseBehaviour::Awake();
  SetProgress(0.0f);
}

// Progress is polled, since the fill has to grow between the events that rebuild arrows. A value
// given to SetProgress from outside therefore lasts only until the next update.
void ArmyPathRendererElement::Update() { RefreshProgress(); }

void ArmyPathRendererElement::SetProgress(float value) {
  // Comparisons with not-a-number are false, so the clamp below would let it through into the
  // colour and the scale.
  if (std::isnan(value)) value = 0.0f;
  _progress = value < Min ? Min : (value > Max ? Max : value);
  const platform::Color fill = _fillGradient.Evaluate(_progress);
  if (platform::Image* image = _fillImage.get()) image->color = fill;
  if (platform::Image* outline = _outlineImage.get()) {
    // Half the fill's colour, with alpha averaged with 1: a fill of (0.8, 0.4, 0, 1) gives an
    // outline of (0.4, 0.2, 0, 1), and a fill alpha of 0.5 gives 0.75.
    outline->color = (fill + platform::Color(0.0f, 0.0f, 0.0f, 1.0f)) * 0.5f;
  }
  if (_fillTransform != nullptr) _fillTransform->SetLocalScale(platform::Vector3(1.0f, _progress, 1.0f));
}

void ArmyPathRendererElement::SetDirection(const MapPosition& from, const MapPosition& to) {
  _from = from;
  _to = to;
}

void ArmyPathRendererElement::SetData(std::shared_ptr<CombatEntity> target, std::shared_ptr<ArmyOrderModel> order) {
  _target = std::move(target);
  _order = std::move(order);
  RefreshProgress();
}

void ArmyPathRendererElement::SetTargets(std::vector<platform::Ref<AbstractCombatEntity>> targets) {
  _targets = std::move(targets);
  RefreshProgress();
}

// Drops the shared model and order so that a pooled arrow does not keep them alive, then
// refreshes: without an order the fill goes back to 0. The direction stays until the next
// SetDirection.
void ArmyPathRendererElement::AddingToPool() {
  _target = nullptr;
  _order = nullptr;
  RefreshProgress();
}

// Both ends must match, the order's current step with _from and its target step with _to. While
// the army walks from B to C, the arrow B-C fills and the arrow C-D of the same order stays at 0.
void ArmyPathRendererElement::RefreshProgress() {
  float progress = 0.0f;
  if (_order != nullptr) {
    const std::shared_ptr<StepModel> current = _order->CurrentStep();
    const std::shared_ptr<StepModel> target = _order->TargetStep();
    if (current != nullptr && target != nullptr && current->position != nullptr && target->position != nullptr &&
        *current->position == _from && *target->position == _to) {
      progress = _order->GetMovementProgress();
    }
  }
  SetProgress(progress);
}

// ---- ArmyPathRenderer ----

namespace {

CityGrid* ShownGrid() {
  CityView* view = CityView::IsCurrent() ? CityView::View() : nullptr;
  return view != nullptr ? view->cityGrid() : nullptr;
}

}  // namespace

ArmyPathRenderer::Entry* ArmyPathRenderer::Find(const AbstractCombatEntity* entity) {
  if (entity == nullptr) return nullptr;
  auto it = _renderers.find(entity->GetInstanceID());
  return it != _renderers.end() ? &it->second : nullptr;
}

const ArmyPathRenderer::Entry* ArmyPathRenderer::Find(const AbstractCombatEntity* entity) const {
  if (entity == nullptr) return nullptr;
  auto it = _renderers.find(entity->GetInstanceID());
  return it != _renderers.end() ? &it->second : nullptr;
}

bool ArmyPathRenderer::Contains(const AbstractCombatEntity* entity) const { return Find(entity) != nullptr; }

// Returns null for a null or already registered view, so adding a view twice neither doubles its
// listeners nor redraws it. The returned pointer stays valid while other views come and go,
// because map nodes do not move; it dies when this entry is erased.
ArmyPathRenderer::Entry* ArmyPathRenderer::Register(AbstractCombatEntity* view, bool group) {
  if (view == nullptr || Contains(view)) return nullptr;
  const int key = view->GetInstanceID();
  Entry& entry = _renderers[key];
  entry.view = view;
  entry.group = group;
  if (const std::shared_ptr<CombatEntity>& model = view->model()) {
    if (const auto& listener = model->modelRemoved()) {
      platform::Ref<AbstractCombatEntity> handle(view);
      // The callback holds Refs and checks both, as the renderer or the view may be gone by the
      // time the model is removed.
      platform::Ref<ArmyPathRenderer> self(this);
      // Held weakly, so the entry can unsubscribe later without keeping the model's listener
      // alive.
      entry.removal = listener;
      entry.removed = listener->Subscribe(this, [self, handle](const std::shared_ptr<ServerModel>&) {
        ArmyPathRenderer* renderer = self.get();
        AbstractCombatEntity* removedView = handle.get();
        if (renderer != nullptr && removedView != nullptr) renderer->Remove(removedView);
      });
    }
  }
  return &entry;
}

void ArmyPathRenderer::Add(CityCombatEntityArmy* view) {
  Entry* entry = Register(view, false);
  if (entry == nullptr) return;
  const int key = view->GetInstanceID();
  platform::Ref<ArmyPathRenderer> self(this);
  // Captures the key, not the entry: RebuildArrows looks it up again and does nothing if the entry
  // has been erased.
  auto rebuild = [self, key](AbstractCombatEntity*) {
    if (ArmyPathRenderer* renderer = self.get()) renderer->RebuildArrows(key);
  };
  entry->cellChanged = view->onCellChanged.Subscribe(this, rebuild);
  entry->pathChanged = view->onArmyOrderPathChanged.Subscribe(this, rebuild);
  // Walks and order kinds do not change the arrows; the path and cell changes that follow them do.
  entry->movementStarted = view->onRendererMovementStarted.Subscribe(this, [](AbstractCombatEntity*) {});
  entry->movementEnded = view->onRendererMovementEnded.Subscribe(this, [](AbstractCombatEntity*) {});
  entry->orderChanged = view->onArmyOrderChanged.Subscribe(this, [](AbstractCombatEntity*) {});
  // The army may already be under way when it is added, so its arrows are drawn without waiting
  // for an event.
  RebuildArrows(key);
}

void ArmyPathRenderer::Add(CityCombatEntityGroup* view) {
  Entry* entry = Register(view, true);
  if (entry == nullptr) return;
  // A group's arrows are drawn once, here; its path changes leave them as they are.
  entry->pathChanged = view->onArmyOrderPathChanged.Subscribe(this, [](AbstractCombatEntity*) {});
  RebuildArrows(view->GetInstanceID());
}

void ArmyPathRenderer::Unregister(AbstractCombatEntity* view) {
  auto it = view != nullptr ? _renderers.find(view->GetInstanceID()) : _renderers.end();
  if (it == _renderers.end()) return;
  Entry& entry = it->second;
  Clear(entry.elements);
  // A view that is already gone took its channels with it.
  if (AbstractCombatEntity* live = entry.view.get()) {
    // For a group only pathChanged was set by Add; the other four handles go in
    // default-constructed, so UnSubscribe has to accept those.
    live->onCellChanged.UnSubscribe(this, entry.cellChanged);
    live->onArmyOrderPathChanged.UnSubscribe(this, entry.pathChanged);
    live->onRendererMovementStarted.UnSubscribe(this, entry.movementStarted);
    live->onRendererMovementEnded.UnSubscribe(this, entry.movementEnded);
    live->onArmyOrderChanged.UnSubscribe(this, entry.orderChanged);
  }
  if (auto listener = entry.removal.lock()) listener->UnSubscribe(this, entry.removed);
  // Comes last, because entry refers into the map and is invalid from here on.
  _renderers.erase(it);
}

void ArmyPathRenderer::Remove(CityCombatEntityArmy* view) { Unregister(view); }

void ArmyPathRenderer::Remove(CityCombatEntityGroup* view) { Unregister(view); }

void ArmyPathRenderer::Remove(AbstractCombatEntity* entity) {
  if (entity == nullptr) return;
  if (auto* army = dynamic_cast<CityCombatEntityArmy*>(entity)) {
    Remove(army);
  } else if (auto* group = dynamic_cast<CityCombatEntityGroup*>(entity)) {
    Remove(group);
  }
}

// Works from collected views and keys, because removing erases from _renderers and would
// invalidate the iterator of a loop running over it.
void ArmyPathRenderer::RemoveAll() {
  std::vector<platform::Ref<AbstractCombatEntity>> views;
  std::vector<int> gone;
  for (const auto& [key, entry] : _renderers) {
    if (entry.view.get() != nullptr) {
      views.push_back(entry.view);
    } else {
      gone.push_back(key);
    }
  }
  for (const auto& view : views) {
    if (AbstractCombatEntity* live = view.get()) Remove(live);
  }
  // Entries of views destroyed without their model's removal: only their elements and the removal listener.
  for (int key : gone) {
    auto it = _renderers.find(key);
    if (it == _renderers.end()) continue;
    Clear(it->second.elements);
    if (auto listener = it->second.removal.lock()) listener->UnSubscribe(this, it->second.removed);
    _renderers.erase(it);
  }
}

void ArmyPathRenderer::OnDestroy() {
  RemoveAll();
  // The drawn path belongs to no entry, so RemoveAll leaves it and it is cleared separately.
  Clear(_virtualRenderers);
  BaseBehaviour::OnDestroy();
}

// Elements already destroyed elsewhere are skipped, and the list ends up empty either way. The
// pool is checked per element because it may be missing, for example while a scene is torn down;
// the object is then destroyed.
void ArmyPathRenderer::Clear(std::vector<platform::Ref<ArmyPathRendererElement>>& elements) {
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    ArmyPathRendererElement* element = it->get();
    if (element == nullptr) continue;
    if (PoolManager::Exists()) {
      PoolManager::ReturnToPool(element);
    } else {
      platform::Object::Destroy(element->gameObject());
    }
  }
  elements.clear();
}

ArmyPathRendererElement* ArmyPathRenderer::Take() {
  if (PoolManager::Exists()) return PoolManager::GetFromPool<ArmyPathRendererElement>(_template);
  // Without a pool in the scene every element is a fresh copy, destroyed when it is given back.
  return platform::Instantiate<ArmyPathRendererElement>(_template, nullptr);
}

void ArmyPathRenderer::Place(ArmyPathRendererElement* element, const CityCell& from, const CityCell& to,
                             const std::string& name) {
  platform::Transform* node = element->transform();
  node->SetParent(transform(), false);
  const platform::Vector3 a = from.worldPosition();
  const platform::Vector3 b = to.worldPosition();
  // The midpoint is set in world space, then the height is zeroed in the renderer's local space,
  // so the arrow lies in the renderer's plane even if that is not at world height 0.
  node->SetPosition((a + b) * 0.5f);
  platform::Vector3 local = node->localPosition();
  local.y = 0.0f;
  node->SetLocalPosition(local);
  // Turned after flattening, so the direction is taken from the final position. When the second
  // cell is within about 0.00001 units there is no usable direction, and the rotation is left
  // alone.
  if ((b - node->position()).sqrMagnitude() > 1e-10f) node->LookAt(b);
  element->gameObject()->SetName(name);
}

void ArmyPathRenderer::RebuildArrows(int key) {
  // Leaves before the clearing below, so arrows already drawn stay as they are while the city view
  // is not current.
  if (!CityView::IsCurrent()) return;
  auto it = _renderers.find(key);
  if (it == _renderers.end()) return;
  Entry& entry = it->second;
  // Cleared before the checks that follow, so a view that has stopped moving or lost its orders
  // ends up without arrows.
  Clear(entry.elements);
  AbstractCombatEntity* view = entry.view.get();
  if (!AbstractCombatEntity::IsAlive(view)) return;
  const std::shared_ptr<CombatEntity>& model = view->model();
  if (model == nullptr || !model->IsMoving() || model->_orders == nullptr) return;
  CityGrid* grid = ShownGrid();
  if (grid == nullptr) return;
  const std::string name = view->gameObject()->name();
  for (const auto& [id, order] : *model->_orders) {
    const auto path = order != nullptr ? order->GetRemainingPath() : nullptr;
    // An order without steps ahead ends the drawing: the orders after it wait for it.
    if (path == nullptr || path->empty()) break;
    // A single remaining step has no second end to point at; unlike an empty path, it lets the
    // following orders be drawn.
    if (path->size() == 1) continue;
    // Four remaining steps give three arrows, named Step [0] to Step [2]; the count restarts with
    // the next order. A missing step in the middle drops both arrows that touch it, and the gap is
    // not bridged.
    for (std::size_t i = 0; i + 1 < path->size(); ++i) {
      const auto& first = (*path)[i];
      const auto& second = (*path)[i + 1];
      if (first == nullptr || second == nullptr || first->position == nullptr || second->position == nullptr) continue;
      CityCell* from = grid->GetCell(*first->position);
      CityCell* to = grid->GetCell(*second->position);
      // A step off the grid has nowhere to be drawn.
      if (from == nullptr || to == nullptr) continue;
      ArmyPathRendererElement* element = Take();
      if (element == nullptr) return;
      // Recorded before it is set up, so the next Clear finds it.
      entry.elements.emplace_back(element);
      // Must precede SetData, which refreshes the progress at once by comparing these ends; a
      // reused element would otherwise be matched against its previous step.
      element->SetDirection(*first->position, *second->position);
      element->SetData(model, order);
      Place(element, *from, *to, name + " Step [" + std::to_string(i) + "]");
    }
  }
}

void ArmyPathRenderer::ShowPath(const std::vector<CityCell*>* cells) {
  // The old path goes first, so null or a single cell simply erases it.
  Clear(_virtualRenderers);
  if (cells == nullptr || cells->size() < 2) return;
  for (std::size_t i = 0; i + 1 < cells->size(); ++i) {
    CityCell* from = (*cells)[i];
    CityCell* to = (*cells)[i + 1];
    if (from == nullptr || to == nullptr || from->position() == nullptr || to->position() == nullptr) continue;
    ArmyPathRendererElement* element = Take();
    if (element == nullptr) return;
    _virtualRenderers.emplace_back(element);
    element->SetDirection(*from->position(), *to->position());
    // Without an order the fill stays at 0, and whatever a reused element held is dropped.
    element->SetData(nullptr, nullptr);
    Place(element, *from, *to, " Step [" + std::to_string(i) + "]");
  }
}

// Gives plain pointers to the arrows still existing. They belong to the entry and go back to the
// pool on its next rebuild, so callers should not keep them.
std::vector<ArmyPathRendererElement*> ArmyPathRenderer::ElementsOf(const AbstractCombatEntity* entity) const {
  std::vector<ArmyPathRendererElement*> elements;
  if (const Entry* entry = Find(entity)) {
    for (const auto& element : entry->elements)
      if (element.get() != nullptr) elements.push_back(element.get());
  }
  return elements;
}

std::vector<ArmyPathRendererElement*> ArmyPathRenderer::VirtualElements() const {
  std::vector<ArmyPathRendererElement*> elements;
  for (const auto& element : _virtualRenderers)
    if (element.get() != nullptr) elements.push_back(element.get());
  return elements;
}
