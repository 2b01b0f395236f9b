#pragma once
// The scene view of one combat entity in the city: an army (CityCombatEntityArmy) or a group of armies of
// one attitude on one cell (CityCombatEntityGroup). It shows the server's model and simulates nothing:
// - it registers on the cell its model stands on, and takes its place there when several attitudes share
//   the cell;
// - it carries the army renderer under its renderer node, whose local offset is the part of a walk still to
//   go: a new position jumps the view's node and leaves the renderer where it stood, and each frame the
//   offset shrinks at the hero movement speed, on game time;
// - it keeps its emblem on the city canvas over its banner point, scaled by the camera's field of view;
// - it forwards order and war changes to the view of its attitude that is shown on the cell;
// - it raises the change events the panels, paths and tutorials listen to.
//
// A view removes itself when its model is removed (ManualDestroy, subscribed to the model's removal
// listener once per listener object) or when its position lies outside the grid; removal may be asked for
// more than once. A removed view reads as not alive before its object is really gone at the end of the frame.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "city/combat/ArmyComponents.h"
#include "data/models/CombatEntity.h"
#include "data/models/WarTargetModel.h"
#include "city/CityCell.h"
#include "foundation/events/EventListener.h"
#include "data/models/MapPosition.h"
#include "data/models/SharedEnums.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class CityCell;
class CityCombatEntityArmy;
class CityCombatEntityGroup;
class ModelId;
class ServerModel;

namespace platform {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace platform

enum class CombatEntityType { Unknown = 0, Object = 1, Group = 2 };

class AbstractCombatEntity : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(AbstractCombatEntity)

  using UnitList = std::vector<std::shared_ptr<ArmyUnitEntry>>;

  // ---- Fields, as the template sets them ----
  // The node that carries the army renderer; made in the creation hook when the template sets none.
  platform::Transform* _rendererTransform = nullptr;
  // The point above the army at which the emblem shows; the view's own node when none.
  platform::Transform* _bannerPosition = nullptr;
  platform::Template _armyBannerTemplate;  // root: ArmyEmblem
  // The emblem's parts, taken from the emblem when the view initialises.
  platform::Ref<BannerArmyCount> _banner;
  platform::Ref<platform::GameObject> _actionContainer;
  platform::Ref<platform::Image> _actionImage;
  platform::Ref<platform::Image> _attitudeImage;
  platform::Ref<platform::Text> _textArmyName;
  platform::Ref<platform::Image> _armyIcon;
  platform::Ref<ArmyEmblem> emblem;
  platform::Ref<ArmyRenderer> _renderer;
  // The shown model; none until the first is set.
  std::shared_ptr<CombatEntity> _model;

  // ---- Events ----
  // Every selection change of any view.
  static EventListener<AbstractCombatEntity*, bool>& onEntitySelection();
  static void ResetForTesting();

  EventListener<AbstractCombatEntity*> onSelected{"onSelected", nullptr};
  EventListener<AbstractCombatEntity*> onDeselected{"onDeselected", nullptr};
  EventListener<AbstractCombatEntity*, bool> onSelectionChanged{"onSelectionChanged", nullptr};
  EventListener<AbstractCombatEntity*, std::string> onArmyNameChanged{"onArmyNameChanged", nullptr};
  EventListener<AbstractCombatEntity*, std::string> onArmyIconChanged{"onArmyIconChanged", nullptr};
  EventListener<AbstractCombatEntity*> onRendererMovementStarted{"onRendererMovementStarted", nullptr};
  EventListener<AbstractCombatEntity*> onRendererMovementEnded{"onRendererMovementEnded", nullptr};
  EventListener<AbstractCombatEntity*, std::int32_t> onMovementTotalSecondsLeftChanged{
      "onMovementTotalSecondsLeftChanged", nullptr};
  EventListener<AbstractCombatEntity*> onAttitudeChanged{"onAttitudeChanged", nullptr};
  EventListener<AbstractCombatEntity*> onCellChanged{"onCellChanged", nullptr};
  EventListener<AbstractCombatEntity*> onArmyOrderChanged{"onArmyOrderChanged", nullptr};
  EventListener<AbstractCombatEntity*> onArmyOrderPathChanged{"onArmyOrderPathChanged", nullptr};
  EventListener<AbstractCombatEntity*> onWarStarted{"onWarStarted", nullptr};
  EventListener<AbstractCombatEntity*> onWarTargetChanged{"onWarTargetChanged", nullptr};
  EventListener<AbstractCombatEntity*> onWarEnded{"onWarEnded", nullptr};
  EventListener<AbstractCombatEntity*, UnitList> onUnitsChanged{"onUnitsChanged", nullptr};

  // ---- Virtual operations, in slot order ----
  virtual std::int32_t armyCount() const = 0;
  virtual bool IsAttacking() const;
  // Once, on the first model: the renderer, the emblem, the order box hidden.
  virtual void Initialize();
  virtual void OnMovementTotalTimeLeftSecondsChanged() {}
  // The walk, then the emblem.
  void Update() override;
  virtual void SetOrUpdateModel(const std::shared_ptr<CombatEntity>& model);
  virtual void ManualDestroy(const std::shared_ptr<ServerModel>& removed) = 0;
  virtual void SetPosition(CityCell* cell, bool instant);
  virtual void OnCellChanged(CityCell* cell);
  virtual void OnArmyOrderChanged(const std::shared_ptr<ArmyOrderModel>& order);
  virtual void OnRendererMovementStarted();
  virtual void OnRendererMovementFinished();
  virtual void OnUnitsChanged(const UnitList& changes);
  virtual void OnSelected() {}
  virtual void OnUnselected() {}
  virtual void OnAttitudeChanged(AttitudeKind attitude);
  virtual void OnWarStarted();
  virtual void OnWarTargetChanged();
  virtual void OnWarEnded();
  virtual void OnAggressionChanged(const std::string&) {}
  virtual void OnArmyNameChanged(const std::string&) {}
  virtual void OnRangeChanged(const std::string&) {}
  virtual void OnArmyIconChanged(const std::string&) {}
  virtual std::vector<std::shared_ptr<WarTargetModel>> CollectTargets() = 0;
  virtual void RendererStateRefresh() = 0;
  virtual void SetArmyOrder(const std::shared_ptr<CombatEntityArmyId>& id,
                            const std::shared_ptr<ArmyOrderModel>& order) = 0;

  // ---- Read-only properties ----
  bool isInitialized() const { return _model != nullptr; }
  CombatEntityType type() const;
  bool isEntityObject() const { return type() == CombatEntityType::Object; }
  bool isEntityGroup() const { return type() == CombatEntityType::Group; }
  const std::shared_ptr<CombatEntity>& model() const { return _model; }
  // Null without a model.
  std::shared_ptr<ModelId> modelId() const;
  platform::Transform* rendererTransform() const { return _rendererTransform; }
  // The model's war targets on first use; an army view replaces them when its war target changes.
  const std::vector<std::shared_ptr<WarTargetModel>>& lastWarTargets() const;
  bool IsSelected() const { return selected_; }
  AttitudeKind Attitude() const { return _model != nullptr ? _model->attitude : AttitudeKind::None; }
  bool isOwner() const { return Attitude() == AttitudeKind::Owner; }
  bool isEnemy() const { return Attitude() == AttitudeKind::Enemy; }
  bool isAlly() const { return Attitude() == AttitudeKind::Ally; }
  bool IsMoving() const { return _model != nullptr && _model->IsMoving(); }
  bool IsRendererMoving() const;
  // The cell of the shown city's grid at the model's position; none without a model.
  CityCell* CurrentCell() const;
  CityCell* currentLocation() const { return _currentLocation.get(); }
  // Not removed, and its object not destroyed.
  bool isAlive() const { return !removed_ && !destroyed(); }
  static bool IsAlive(const AbstractCombatEntity* view) { return view != nullptr && view->isAlive(); }

  // ---- Operations ----
  // Outside the shown grid: "Army position {0} is invalid", and the view removes itself.
  void SetPosition(const std::shared_ptr<MapPosition>& position, bool instant);
  void SetRendererPosition(const platform::Vector3& position, bool instant);
  void RegisterToCell(CityCell* cell);
  void UnregisterFromCurrentCell();
  void OnCellCombatEntititiesCountChanged(std::int32_t count);
  void RefreshCurrentCellAttitudePosition();
  void SetArmyName(Wire::Text name);
  void SetArmyIcon(Wire::Text icon);
  void SetAttitude(AttitudeKind attitude);
  void SetBannerArmyCount(std::int32_t count);
  void SetBannerArmyCount(std::int32_t count, const std::string& text);
  void ToggleActionContainer(bool show);
  void ToggleRenderer(bool show);
  bool IsRendered() const;
  // The zero vector means the default facing; otherwise the point at height 0.
  void RendererLookAt(const platform::Vector3& position);
  void RendererLookAtDefault();
  void SetRendererState(ArmyRenderer::State state);
  // Called by the army-selection state.
  void INTERNAL_OnSelected();
  void INTERNAL_OnDeselected();
  CityCombatEntityArmy* GetEntityObject();
  CityCombatEntityGroup* GetEntityGroup();
  std::vector<std::shared_ptr<ArmyOrderModel>> GetOrders() const;

  // Unit id -> the summed counts of the list's present entries, in first-seen order.
  static std::vector<std::pair<std::string, std::int64_t>> CombineArmy(const UnitList& list);
  // The changes from the old totals to the new: changed and vanished units in old order, then new ones.
  static UnitList GetUnitChanges(const UnitList& oldList, const UnitList& newList);
  std::string FormatLog(std::string_view message) const;
  // The presentation name; the empty text without one.
  std::string PresentationName() const;

  // The canvas point over a world position, on the shown city's canvas and the main camera; none
  // without them.
  static std::optional<platform::Vector2> CanvasPosition(const platform::Vector3& world);
  // One frame of a walk: the node's local offset moves straight towards zero by game time x the hero
  // movement speed, and is snapped to exactly zero on arrival. True in the frame it arrives.
  static bool StepWalkOffset(platform::Transform* node);
  // A walk's offset: what is left of it, or residue of a standing renderer (treated as none).
  static bool IsStanding(const platform::Vector3& offset);

 protected:
  void Awake() override;
  void OnDestroy() override;

  // The removal both kinds share: off the cell, emblem and own object destroyed; repeats do nothing.
  void RemoveView();
  bool debugLog() const;

  platform::Ref<CityCell> _currentLocation;

 private:
  void SubscribeRemoval(const std::shared_ptr<CombatEntity>& model);
  void StepWalk();
  void StepEmblem();
  // The visible view of this one's attitude on the current cell when it is another view.
  AbstractCombatEntity* OtherVisibleView();

  // The emblem's canvas point as last worked out and what it was worked out from (bannerVersion 0: never).
  struct EmblemAnchor {
    std::uint64_t bannerVersion = 0;
    const platform::Camera* camera = nullptr;
    std::uint64_t cameraVersion = 0;
    const platform::RectTransform* canvas = nullptr;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    float aspect = 0.0f;
    bool orthographic = false;
    platform::Rect canvasRect;
    platform::Vector2 canvasPivot;
    platform::Vector2 point;
  };
  EmblemAnchor emblemAnchor_;
  // The emblem's rectangle, found once per emblem (known by its instance id, never reused): an object keeps
  // the transform it was made with.
  int emblemId_ = 0;
  platform::RectTransform* emblemRect_ = nullptr;

  mutable std::optional<CombatEntityType> _type;
  mutable std::optional<std::vector<std::shared_ptr<WarTargetModel>>> _lastWarTargets;
  bool selected_ = false;
  bool removed_ = false;
  // The removal listeners subscribed to, so a listener carried over to a replacing model is not joined twice.
  std::vector<std::pair<std::weak_ptr<void>, Subscription>> removals_;

  friend class CityCombatEntityArmy;
  friend class CityCombatEntityGroup;
};
