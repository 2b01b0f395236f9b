#pragma once
// Small components on interface objects that show facts of the city on screen (its name, its owner, the
// owner's attitude as text, colour or visibility, whether a computer runs it) without the screen knowing
// them: each reads the city view's model once, when it starts. The leader portrait follows every leader
// model the registry announces.

#include <memory>
#include <optional>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/SharedEnums.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/ui/Graphic.h"

class CityLeaderModel;
class CityModel;
class CityView;
class SO_Color;

// What the city binders share: at start, OnApply() on the city view's model, or OnApplyFailed() when the
// city view is not the current view. Nothing applies them again.
template <class Self>
class CityBinder : public BaseBehaviour {
 public:
  CityView* view = nullptr;
  std::shared_ptr<CityModel> model;

  void Apply();
  virtual void OnApply() = 0;
  // Nothing, in every member.
  virtual void OnApplyFailed() {}

 protected:
  void Start() override;
};

class AutoByCity : public CityBinder<AutoByCity> {
 public:
  ENGINE_TYPE_NAME(AutoByCity)
};

class AutoSetAbstrByCity : public CityBinder<AutoSetAbstrByCity> {
 public:
  ENGINE_TYPE_NAME(AutoSetAbstrByCity)
};

class AutoTextByCity : public AutoByCity {
 public:
  ENGINE_TYPE_NAME(AutoTextByCity)
  platform::Ref<platform::Text> _text;
  platform::Text* text() const { return _text.get(); }
};

class AutoTextByCityName : public AutoTextByCity {
 public:
  ENGINE_TYPE_NAME(AutoTextByCityName)
  // The city's name; empty without a model or a name.
  void OnApply() override;
};

class AutoTextByCityOwnerName : public AutoTextByCity {
 public:
  ENGINE_TYPE_NAME(AutoTextByCityOwnerName)
  void OnApply() override;
};

class AutoTextByCityAttitudeName : public AutoTextByCity {
 public:
  ENGINE_TYPE_NAME(AutoTextByCityAttitudeName)
  // "None", "Owner", "Enemy", "Neutral", "Ally" or "Mixed"; a view without a model is a failure.
  void OnApply() override;
};

class AutoTextColorByCityAttitude : public AutoTextByCity {
 public:
  ENGINE_TYPE_NAME(AutoTextColorByCityAttitude)
  struct Data {
    AttitudeKind attitude = AttitudeKind::None;
    std::shared_ptr<SO_Color> color;
  };
  std::vector<Data> colors{{AttitudeKind::Enemy, nullptr}, {AttitudeKind::Ally, nullptr}};
  // The first entry of the owner's attitude decides: its colour when set, else the colour stays.
  void OnApply() override;
};

class AutoCityOwnerName : public AutoByCity {
 public:
  ENGINE_TYPE_NAME(AutoCityOwnerName)
  platform::Ref<platform::Text> _text;
  void OnApply() override;
};

class AutoCityBaseOwnerName : public AutoByCity {
 public:
  ENGINE_TYPE_NAME(AutoCityBaseOwnerName)
  platform::Ref<platform::Text> _text;
  void OnApply() override;
};

class AutoToggleByCityOwnerIsNpc : public AutoByCity {
 public:
  ENGINE_TYPE_NAME(AutoToggleByCityOwnerIsNpc)
  bool _activeIfNpc = true;
  // Active exactly when a computer runs the city and _activeIfNpc is set; a view without a model is a failure.
  void OnApply() override;
};

class AutoSetAbstrTextByCity : public AutoSetAbstrByCity {
 public:
  ENGINE_TYPE_NAME(AutoSetAbstrTextByCity)
  platform::Ref<platform::Text> _text;
  platform::Text* text() const { return _text.get(); }
};

class AutoSetAbstrTextByCityName : public AutoSetAbstrTextByCity {
 public:
  ENGINE_TYPE_NAME(AutoSetAbstrTextByCityName)
  void OnApply() override;
};

// At start: active when the city view is current and the owner's attitude is (Equals) or is not
// (NonEquals) in the list; inactive without a city view, its model or a list.
class AutoToggleByCityAttitude : public platform::Component {
 public:
  enum class CompareType { Equals = 0, NonEquals = 1 };
  CompareType _compareType = CompareType::Equals;
  std::optional<std::vector<AttitudeKind>> attitudes;

 protected:
  void Start() override;
};

namespace Auto {

// The portrait of a city's leader: a hero icon, or the empty slot for "-1" or no key.
class AutoCityLeaderIcon : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(AutoCityLeaderIcon)
  platform::Ref<platform::Image> leaderIcon;
  void ChangeIcon(const std::shared_ptr<CityLeaderModel>& leaderModel);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription changed_;
  Subscription appeared_;
};

}  // namespace Auto
