#pragma once
// The small visuals that dress a building object or present it elsewhere: the construction scaffold, the
// progress bar over a building that is changing, the rising level-up column, the colour pulse of the
// selected building, the preview rig of the building popups, the random turn of decorative looks, the
// selection title of a building model and the commander panel. None of them talks to the server.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_timer.h"
#include "presentation/selection/SelectionInterfaces.h"

class CityBuildingModel;
class CityObjectBuilding;
class PlayerModel;

// The scaffold shown while a building is built, upgraded, downgraded or demolished.
class CityBuildingConstructionRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CityBuildingConstructionRenderer)

  // Null destroys this scaffold; otherwise it hangs among the building's lasting visuals.
  CityBuildingConstructionRenderer* SetBuilding(CityObjectBuilding* building);
  CityObjectBuilding* building() const { return _building.get(); }

 private:
  platform::Ref<CityObjectBuilding> _building;
};

// The bar over a changing building: fill = 1 - remaining / maximum, redrawn on every whole second of its
// timer, when it is set and when it is enabled.
class ProgressRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(ProgressRenderer)

  platform::Ref<UI_timer> _timer;
  platform::Ref<UI_Progress> _progress;

  // Sets the timer to (remaining = currentTime, maximum = maxTime) and shows the bar.
  ProgressRenderer* SetProgress(float currentTime, float maxTime);
  // A bar at 0: the whole time remains.
  ProgressRenderer* SetProgress(float maxTime) { return SetProgress(maxTime, maxTime); }
  UI_timer* timer() const { return _timer.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void UpdateBar();

  platform::Ref<UI_timer> hookedTimer_;
  int secondsListener_ = -1;
};

// The column that rises over a building that went up a level: its footprint stays the building's, its
// height grows half a unit a second. The template decides how long it lives.
class LevelUpRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(LevelUpRenderer)

  // The effect's visual; the object's own transform when none is set.
  platform::Ref<platform::Transform> _renderer;

  static constexpr float kGrowthPerSecond = 0.5f;

  // Null destroys the effect; otherwise it hangs among the building's lasting visuals with a flat visual
  // of the building's footprint.
  void SetBuilding(CityObjectBuilding* building);

 protected:
  void Update() override;

 private:
  platform::Transform* visual() const;
};

// The rig that frames one building for the building popups' preview.
class EnvironmentRenderer : public SingletonBehaviour<EnvironmentRenderer> {
 public:
  ENGINE_TYPE_NAME(EnvironmentRenderer)

  platform::Ref<platform::Transform> _positionOffset;

  // Moves the rig to the building and backs its offset away by the larger side of the footprint:
  // z = -1.75 * max(w, h) - 0.75. Null: nothing.
  void Open(CityObjectBuilding* building);
};

// The colour pulse of the selected building: its renderers draw with their own copies of their
// materials, whose "_Color" runs through the pulse gradient (times the shared material's colour); stopping
// or destroying the pulse gives the renderers their shared materials back.
class EnvironmentSelectColorPulse : public platform::Component {
 public:
  struct Data {
    platform::Ref<platform::MeshRenderer> renderer;
    platform::MeshRenderer::MaterialList sharedMaterials;
    platform::MeshRenderer::MaterialList materials;
  };

  static constexpr std::string_view ColorProperty = "_Color";

  std::vector<Data> data;

  // Starts the pulse at 0 on the object (adding the component on first use). Null: nothing.
  static void Play(platform::GameObject* target);
  // Stops it and restores the shared materials; nothing without a pulse on the object.
  static void Stop(platform::GameObject* target);

  float percentage() const { return _percentage; }
  // Stored modulo 1; recolours every instance material that has the colour property.
  void SetPercentage(float value);

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadRenderers();
  void ApplyInstanceMaterials();
  void Revert();

  float _percentage = 0.0f;
};

// Turns its object by a random multiple of 90 degrees about the vertical axis when it starts.
class RandomBuildingRotation : public platform::Component {
 protected:
  void Start() override;
};

// The title of a building model: "{0} (lvl {1})" with the translated kind and the level.
class BuildingTitle : public IHasTitle {
 public:
  explicit BuildingTitle(const CityBuildingModel& model);

  std::string kind;
  std::int32_t level = 0;

  std::string selectionTitle() const override;
};

// The commander panel of the city screen: it keeps the player it was given and shows nothing.
class CommanderPanel : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CommanderPanel)

  platform::Ref<platform::Text> _textName;

  void Show(std::shared_ptr<PlayerModel> player) { _player = std::move(player); }
  void UpdatePanel() {}
  const std::shared_ptr<PlayerModel>& player() const { return _player; }

 private:
  std::shared_ptr<PlayerModel> _player;
};
