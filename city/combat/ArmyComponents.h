#pragma once
// The components on the roots of the army, emblem, arrow and kill-feed templates.
//
// ArmyRenderer: the visual of one combat entity view, a child of the view's renderer node. It passes the
// view's state (idle, moving, attacking) and facing to its figures (HeroRenderer) and shares the war targets
// out among them, the nearest targets first.
// ArmyEmblem and BannerArmyCount: the screen-space badge of a view and its army-count banner, whose parts
// the view fills. KillFeedRenderer and KillFeedIcon: one kill-feed popup, the total lost and one icon per
// unit line, tinted by whose units died.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/models/WarTargetModel.h"
#include "data/models/SharedEnums.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class AbstractCombatEntity;
class HeroRenderer;
class SO_Float;
class UI_Text;
class UnitsKilledModel;

namespace platform {
class GameObject;
class Image;
class Material;
class Text;
class Transform;
}  // namespace platform

class ArmyRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyRenderer)

  enum class State { Idle = 0, Move = 1, Attack = 2 };

  virtual AbstractCombatEntity* Entity() const;
  // Stores the view, puts the visual under the view's renderer node with zero local pose, and idles.
  void SetCombatEntity(AbstractCombatEntity* entity);
  // Attack first takes the view's current war targets.
  void SetState(State state);
  void LookAt(const platform::Vector3& position);
  // The default facing.
  void ResetRenderersRotation();
  virtual void SetTargets(std::vector<std::shared_ptr<WarTargetModel>> targets);

  State state() const { return _state; }
  const std::vector<std::shared_ptr<WarTargetModel>>& targets() const { return _targets; }

  // The figures, as the template lists them.
  std::vector<platform::Ref<HeroRenderer>> _heroRenderers;

 private:
  std::vector<std::shared_ptr<WarTargetModel>> _targets;
  // The owning view, held through its base so this header needs only its name.
  platform::Ref<BaseBehaviour> _entityRef;
  AbstractCombatEntity* _entity = nullptr;
  State _state = State::Idle;
  // What the figures show now, so asking for it again costs nothing: every figure plays _state (idle or
  // walking), and every figure faces the default way.
  bool figuresInState_ = false;
  bool facingDefault_ = false;
};

// Shows how many armies one figure stands for.
class BannerArmyCount : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(BannerArmyCount)

  platform::Ref<platform::GameObject> _renderer;
  platform::Ref<platform::Text> _textCount;

  // The count with thousands separators; the banner shows only above 1.
  void SetCount(std::int32_t count);
  // The same with the count's text made already (a cell gives one count to all its banners).
  void SetCount(std::int32_t count, const std::string& text);
  void SetSelected(bool) {}
};

// The parts of a view's badge; the view copies them when it initialises.
class ArmyEmblem : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArmyEmblem)

  platform::Ref<BannerArmyCount> _banner;
  platform::Ref<platform::Text> _textArmyName;
  platform::Ref<platform::Image> _attitudeBackground;
  platform::Ref<platform::Image> _armyIcon;
  platform::Ref<platform::GameObject> _actionContainer;
  platform::Ref<platform::Image> _actionIcon;

  // Set by the nameplate layer that stacks this plate: it stands at stackedTo because its army put it at
  // stackedFrom. An army that would put it at stackedFrom again leaves it where it stands, so a lifted plate
  // is not written back and forth every frame; the layer reads a plate standing at stackedTo as wanted at
  // stackedFrom.
  bool stacked = false;
  platform::Vector2 stackedFrom;
  platform::Vector2 stackedTo;
};

// A flying arrow: it rises on an arc from its launch point, peaks past the middle and dives onto its
// landing point, spinning about its length; once landed it stays a while, fades out and is destroyed.
class ArrowRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ArrowRenderer)

  platform::Transform* _renderer = nullptr;  // the spun mesh object
  std::shared_ptr<SO_Float> _flyTimePerMeter;
  std::shared_ptr<SO_Float> _maxRotateSpeed;  // degrees per frame
  std::shared_ptr<SO_Float> _killDelay;
  std::shared_ptr<SO_Float> _killTime;

  platform::Vector3 from;
  std::optional<platform::Vector3> to;

  void SetArrow(const platform::Vector3& launch, const platform::Vector3& landing);
  // Starts the fade-out; a fade already running is left alone (with a warning).
  void KillArrow();
  void RandomizeFlyerColor();

  // The point of the flight at progress t (clamped to 0..1).
  platform::Vector3 FlightPoint(float t) const;
  float flyPercentage() const { return _flyPercentage; }
  float flyDistance() const { return _flyDistance; }
  float flySpeed() const { return _flySpeed; }
  float rotateSpeed() const { return _rotateSpeed; }
  bool isKilling() const { return _killHandler; }
  const platform::AnimationCurve& flyCurve() const { return _flyCurve; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Routine Kill();
  std::vector<std::shared_ptr<platform::Material>> Materials() const;

  bool _killHandler = false;
  float _rotateSpeed = 0.0f;
  platform::Vector3 _prevPostion;
  float _flyPercentage = 0.0f;
  float _flyDistance = 0.0f;
  float _flySpeed = 0.0f;
  platform::AnimationCurve _flyCurve;
};

// One unit line of a kill-feed popup.
class KillFeedIcon : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(KillFeedIcon)

  platform::Ref<platform::Image> _image;
  platform::Ref<platform::Image> _outline;

  // The unit's small troop icon, the outline in the attitude's colour.
  void SetData(const std::string& key, AttitudeKind attitude);
};

// One kill-feed popup over a cell.
class KillFeedRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(KillFeedRenderer)

  platform::Transform* _iconsContainer = nullptr;
  platform::Template _iconTemplate;  // root: KillFeedIcon
  platform::Ref<UI_Text> _amountText;

  // "-" and the total lost in the attitude's colour, then one icon per unit line in order.
  void SetData(const UnitsKilledModel& entry);
};
