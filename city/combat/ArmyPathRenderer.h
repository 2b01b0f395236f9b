#pragma once
// The flat arrows on the city grid: one per path step still ahead of a moving army or group, whose fill
// grows while the army walks that step, and the arrows of a path the player is drawing.
//
// ArmyPathRenderer is the City scene's singleton. Army and group views offer themselves when they
// initialise; entries are keyed by the view object's instance id, never by its address, which a later view
// may reuse. Arrows are drawn only while the city view is current, from pooled ArmyPathRendererElements.
// An army's arrows follow its cell and path changes; a group's are drawn once, when it is added. An entry
// goes with its model's removal and with the renderer itself.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/PoolManager.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/render/Gradient.h"

class AbstractCombatEntity;
class ArmyOrderModel;
class CityCell;
class CityCombatEntityArmy;
class CityCombatEntityGroup;
class CombatEntity;
class ServerModel;

namespace platform {
class Image;
class RectTransform;
class Transform;
}  // namespace platform

class ArmyPathRendererElement : public BaseBehaviour, public PoolManager::IPoolable {
 public:
  ENGINE_TYPE_NAME(ArmyPathRendererElement)

  static constexpr float Min = 0.0f;
  static constexpr float Max = 1.0f;

  platform::Gradient _fillGradient;
  platform::Ref<platform::Image> _fillImage;
  platform::Transform* _fillTransform = nullptr;
  platform::Ref<platform::Image> _outlineImage;  // may be none

  float Progress() const { return _progress; }
  // Clamped to 0..1 (not-a-number is 0); colours the fill and the outline and scales the fill along y.
  void SetProgress(float value);
  void SetDirection(const MapPosition& from, const MapPosition& to);
  void SetData(std::shared_ptr<CombatEntity> target, std::shared_ptr<ArmyOrderModel> order);
  void SetTargets(std::vector<platform::Ref<AbstractCombatEntity>> targets);
  void AddingToPool() override;

  const MapPosition& from() const { return _from; }
  const MapPosition& to() const { return _to; }
  const std::shared_ptr<CombatEntity>& target() const { return _target; }
  const std::shared_ptr<ArmyOrderModel>& order() const { return _order; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The order's walk of this step when the element is the step being walked; else 0.
  void RefreshProgress();

  float _progress = 0.0f;
  MapPosition _from;
  MapPosition _to;
  std::vector<platform::Ref<AbstractCombatEntity>> _targets;
  std::shared_ptr<CombatEntity> _target;
  std::shared_ptr<ArmyOrderModel> _order;
};

class ArmyPathRenderer : public SingletonBehaviour<ArmyPathRenderer> {
 public:
  ENGINE_TYPE_NAME(ArmyPathRenderer)

  platform::Template _template;  // root: ArmyPathRendererElement

  void Add(CityCombatEntityArmy* view);
  void Add(CityCombatEntityGroup* view);
  void Remove(CityCombatEntityArmy* view);
  void Remove(CityCombatEntityGroup* view);
  // By the view's kind; other kinds are ignored.
  void Remove(AbstractCombatEntity* entity);
  void RemoveAll();
  bool Contains(const AbstractCombatEntity* entity) const;
  // Redraws the arrows of a path being drawn; fewer than two cells (or none) leave none.
  void ShowPath(const std::vector<CityCell*>* cells);
  void ShowPath(const std::vector<CityCell*>& cells) { ShowPath(&cells); }

  // The elements drawn for a registered view (empty for others), and those of the drawn path.
  std::vector<ArmyPathRendererElement*> ElementsOf(const AbstractCombatEntity* entity) const;
  std::vector<ArmyPathRendererElement*> VirtualElements() const;

 protected:
  void OnDestroy() override;

 private:
  struct Entry {
    platform::Ref<AbstractCombatEntity> view;
    bool group = false;
    std::vector<platform::Ref<ArmyPathRendererElement>> elements;
    Subscription cellChanged, pathChanged, movementStarted, movementEnded, orderChanged;
    std::weak_ptr<EventListener<std::shared_ptr<ServerModel>>> removal;
    Subscription removed;
  };

  Entry* Find(const AbstractCombatEntity* entity);
  const Entry* Find(const AbstractCombatEntity* entity) const;
  Entry* Register(AbstractCombatEntity* view, bool group);
  void Unregister(AbstractCombatEntity* view);
  void RebuildArrows(int key);
  void Clear(std::vector<platform::Ref<ArmyPathRendererElement>>& elements);
  ArmyPathRendererElement* Take();
  // Under the renderer, at the two cells' midpoint at height 0, looking at the second.
  void Place(ArmyPathRendererElement* element, const CityCell& from, const CityCell& to, const std::string& name);

  std::map<int, Entry> _renderers;
  std::vector<platform::Ref<ArmyPathRendererElement>> _virtualRenderers;
};
