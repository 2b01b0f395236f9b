#pragma once
// One campaign drawn on the world map: an arrow on every inner step of its path (bent where the path
// turns, light ahead of the army and dark behind it) and a token on the army's tile, picked by where the
// army came from and where it goes on. Between server updates the renderer walks the token on by itself on
// game time, writing the step and the time into the campaign model.

#include <compare>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/events/EventListener.h"
#include "data/models/ServerModel.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/math/Vector3.h"

class CampaignModel;
class MapPosition;
class StepModel;
class WorldMapView;

namespace platform {
class Sprite;
class SpriteRenderer;
}  // namespace platform

// One arrow of the path.
class CampaignPathRendererElement : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CampaignPathRendererElement)
  enum class Style { STRAIGHT = 0, CURVE_LEFT = 1, CURVE_RIGHT = 2 };
  using SpritePtr = std::shared_ptr<const platform::Sprite>;

  platform::Ref<platform::SpriteRenderer> _rend;
  SpritePtr _straightArrowLight;
  SpritePtr _curveLeftArrowLight;
  SpritePtr _curveRightArrowLight;
  SpritePtr _straightArrowDark;
  SpritePtr _curveLeftArrowDark;
  SpritePtr _curveRightArrowDark;
  // Style -> (light, dark); built on creation.
  std::map<Style, std::pair<SpritePtr, SpritePtr>> _styles;
  Style style = Style::STRAIGHT;

  void SetStyle(Style newStyle, bool isLight);
  void SetLight(bool isLight);

 protected:
  void Awake() override;
};

// A step between two tiles, (dx, 0, dy) with y growing down the screen.
struct CampaignTileStep {
  int dx = 0;
  int dy = 0;
  auto operator<=>(const CampaignTileStep&) const = default;
};

// The army's token.
class CampaignArmyRendererElement : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CampaignArmyRendererElement)
  using SpritePtr = std::shared_ptr<const platform::Sprite>;
  using StepPair = std::pair<CampaignTileStep, CampaignTileStep>;

  platform::Ref<platform::SpriteRenderer> _rend;
  SpritePtr topRight, topBot, topLeft, rightTop, rightBot, rightLeft, leftRight, leftTop, leftBot, botLeft, botTop,
      botRight, armyIn;
  // (incoming, outgoing) -> picture; built on creation.
  std::map<StepPair, SpritePtr> spriteDict;

  // Shows the picture of that pair; a pair without one (a diagonal step, a reversal) keeps the last picture.
  void ChangeIcon(CampaignTileStep from, CampaignTileStep to);

 protected:
  void Awake() override;
};

class CampaignRenderer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CampaignRenderer)
  using Element = CampaignPathRendererElement;

  std::shared_ptr<CampaignModel> _model;
  platform::Ref<WorldMapView> _worldMapView;
  // One pair per path step; no arrow on the first and the last step.
  std::vector<std::pair<std::shared_ptr<StepModel>, platform::Ref<Element>>> steps;
  platform::Template arrowTemplate;
  platform::Ref<CampaignArmyRendererElement> campaignToken;

  // Keeps the campaign and the view and draws it. The renderer listens to the campaign once, however often
  // it is given: a later call for another model object moves the subscription to it.
  void SetData(const std::shared_ptr<CampaignModel>& model, WorldMapView* view);
  void ModelChanged(std::shared_ptr<ServerModel> model);
  void ModelDisappeared(std::shared_ptr<ServerModel> model);

  void UpdateInfo();
  void UpdatePath();
  std::vector<platform::Ref<Element>> InstantiateArrows(const std::vector<platform::Vector3>& points, int currentStep);
  // Each frame: game time runs on the current step; at most one step a frame; stops on arrival.
  void UpdateSteps();
  void SetTokenPosition(int step, bool changeIcon);
  // Shows the arrows and the token only on tiles the map draws: inside the world and already filled by an
  // answer, so no part of the path lies over the empty dark around or beyond the map. The map calls it after
  // every answer; a view without a map clips nothing.
  void ClipToMap();

 protected:
  void Update() override { UpdateSteps(); }
  void OnDestroy() override;

 private:
  void Unsubscribe();
  platform::Vector3 World(const StepModel& step) const;
  bool OnMap(const MapPosition& p) const;
  void ClipToken();

  std::shared_ptr<ServerModel::Listener> changedListener_;
  std::shared_ptr<ServerModel::Listener> removedListener_;
  Subscription changed_;
  Subscription removed_;
  int tokenStep_ = -1;  // the step the token stands on; -1 before it is placed
};
