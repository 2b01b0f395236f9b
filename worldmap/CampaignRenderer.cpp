/*
 * Turns a campaign's path into arrows and an army token, and keeps both in step with the model.
 * SetData subscribes to the model's two channels and draws; each change event swaps the model and
 * redraws through UpdateInfo, which rebuilds the arrows before it touches the token. Between
 * events the per-frame UpdateSteps adds game time to the same model object, moves the token and
 * darkens arrows. The list `steps` is shared by all of this: its index is the path index, so
 * UpdatePath has to fill it before a step can be placed or clipped.
 */
#include "worldmap/CampaignRenderer.h"

#include "data/models/CampaignModel.h"
#include "data/models/MapPosition.h"
#include "data/models/PathModel.h"
#include "data/models/StepModel.h"
#include "foundation/core/Logger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/SpriteRenderer.h"
#include "worldmap/WorldMap.h"
#include "worldmap/WorldMapView.h"

namespace {

// Path points turn about the axis pointing out of the map, toward the camera.
const platform::Vector3 kTurnAxis(0.0f, 0.0f, -1.0f);

// A missing step or position counts as a default MapPosition, so callers can compute differences
// without null checks.
MapPosition PositionOf(const std::shared_ptr<StepModel>& step) {
  return step && step->position ? *step->position : MapPosition{};
}

CampaignTileStep Between(const MapPosition& from, const MapPosition& to) { return {to.x - from.x, to.y - from.y}; }

}  // namespace

// ---- CampaignPathRendererElement ----

void CampaignPathRendererElement::Awake() {
  BaseBehaviour::Awake();
  // The pairs copy the sprite pointers, so the six fields must be set before this runs; a later
  // assignment to a field does not reach the map. Until then SetStyle only remembers the style,
  // because SetLight finds no entry.
  _styles = {{Style::STRAIGHT, {_straightArrowLight, _straightArrowDark}},
             {Style::CURVE_LEFT, {_curveLeftArrowLight, _curveLeftArrowDark}},
             {Style::CURVE_RIGHT, {_curveRightArrowLight, _curveRightArrowDark}}};
}

void CampaignPathRendererElement::SetStyle(Style newStyle, bool isLight) {
  style = newStyle;
  SetLight(isLight);
}

void CampaignPathRendererElement::SetLight(bool isLight) {
  auto found = _styles.find(style);
  if (found == _styles.end()) return;
  if (platform::SpriteRenderer* rend = _rend.get()) rend->sprite = isLight ? found->second.first : found->second.second;
}

// ---- CampaignArmyRendererElement ----

void CampaignArmyRendererElement::Awake() {
  BaseBehaviour::Awake();
  const CampaignTileStep up{0, -1}, down{0, 1}, left{-1, 0}, right{1, 0}, none{0, 0};
  // The first step of a key is the move onto the tile, the second the move off it, and the picture
  // is named by the tile sides. For (4,6) to (4,5) to (5,5) the key is up {0,-1}, then right
  // {1,0}: the army enters at the bottom and leaves on the right, hence botRight.
  spriteDict = {
      {{up, right}, botRight},     {{up, up}, botTop},       {{up, left}, botLeft},
      {{left, up}, rightTop},      {{left, down}, rightBot}, {{left, left}, rightLeft},
      {{right, right}, leftRight}, {{right, up}, leftTop},   {{right, down}, leftBot},
      {{down, left}, topLeft},     {{down, right}, topRight}, {{down, down}, topBot},
      {{none, none}, armyIn},
  };
}

void CampaignArmyRendererElement::ChangeIcon(CampaignTileStep from, CampaignTileStep to) {
  auto found = spriteDict.find({from, to});
  if (found == spriteDict.end()) return;
  if (platform::SpriteRenderer* rend = _rend.get()) rend->sprite = found->second;
}

// ---- CampaignRenderer ----

void CampaignRenderer::SetData(const std::shared_ptr<CampaignModel>& model, WorldMapView* view) {
  _model = model;
  _worldMapView = view;
  // A model that replaced another through the registry carries the same listeners: no second subscription.
  if (model && model->modelChanged() != changedListener_) {
    Unsubscribe();
    changedListener_ = model->modelChanged();
    removedListener_ = model->modelRemoved();
    changed_ = changedListener_->Subscribe(this, {this, &CampaignRenderer::ModelChanged});
    removed_ = removedListener_->Subscribe(this, {this, &CampaignRenderer::ModelDisappeared});
  }
  UpdateInfo();
}

// The new model object replaces the old one without subscribing again. An object of another type,
// or null, is logged and the campaign drawn so far stays.
void CampaignRenderer::ModelChanged(std::shared_ptr<ServerModel> model) {
  auto campaign = std::dynamic_pointer_cast<CampaignModel>(model);
  if (!campaign) {
    Engine::Logger::LogError("CampaignRenderer.ModelChanged: not a campaign: " + (model ? model->ToString() : "null"));
    return;
  }
  _model = std::move(campaign);
  UpdateInfo();
}

// Only the object is destroyed here; the subscriptions end in OnDestroy.
void CampaignRenderer::ModelDisappeared(std::shared_ptr<ServerModel> /*model*/) {
  if (destroyed() || gameObject() == nullptr || gameObject()->destroyed()) {
    Engine::Logger::LogError("CampaignRenderer.ModelDisappeared: the renderer's object is already gone");
    return;
  }
  platform::Object::Destroy(gameObject());
}

void CampaignRenderer::OnDestroy() {
  Unsubscribe();
  BaseBehaviour::OnDestroy();
}

// Works on the stored channels, not on _model, which may already be another object. Resetting them
// makes a second call do nothing and lets a later SetData subscribe again.
void CampaignRenderer::Unsubscribe() {
  if (changedListener_) changedListener_->UnSubscribe(this, changed_);
  if (removedListener_) removedListener_->UnSubscribe(this, removed_);
  changedListener_.reset();
  removedListener_.reset();
  changed_ = {};
  removed_ = {};
}

platform::Vector3 CampaignRenderer::World(const StepModel& step) const {
  const MapPosition p = step.position ? *step.position : MapPosition{};
  if (const WorldMapView* view = _worldMapView.get()) return view->LogicToWorld(p);
  // Without a view one tile is one unit, and y is negated because rows grow downward: tile (3,5)
  // lands at (3,-5,0).
  return platform::Vector3(static_cast<float>(p.x), -static_cast<float>(p.y), 0.0f);
}

void CampaignRenderer::UpdateInfo() {
  if (!_model || !_model->path || !_model->path->steps) return;
  UpdatePath();
  const int count = static_cast<int>(steps.size());
  // At step 0 the token is left unplaced; it gets its first position when UpdateSteps advances to
  // step 1. A step at or past the end is handled by the next frame's UpdateSteps.
  if (0 < _model->currentStep && _model->currentStep < count) {
    UpdateSteps();
    // UpdateSteps may just have advanced the step, so currentStep is read again here.
    SetTokenPosition(_model->currentStep, true);
  }
}

void CampaignRenderer::UpdatePath() {
  // The arrows are separate game objects, so clearing the list alone would leave them on the map.
  for (auto& [step, element] : steps) {
    if (Element* arrow = element.get()) platform::Object::Destroy(arrow->gameObject());
  }
  steps.clear();
  if (!_model || !_model->path || !_model->path->steps) return;
  const auto& path = *_model->path->steps;
  std::vector<platform::Vector3> points;
  points.reserve(path.size());
  // A null step still yields a point, which keeps points, arrows and path steps on the same
  // indices.
  for (const auto& step : path) points.push_back(step ? World(*step) : World(StepModel{}));
  std::vector<platform::Ref<Element>> elements = InstantiateArrows(points, _model->currentStep);
  steps.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) steps.emplace_back(path[i], elements[i]);
  // The old index belongs to the old path. Resetting it also makes the next SetTokenPosition clip
  // the token again, even if the step number is unchanged.
  tokenStep_ = -1;
  ClipToMap();
}

bool CampaignRenderer::OnMap(const MapPosition& p) const {
  const WorldMapView* view = _worldMapView.get();
  const WorldMap* map = view != nullptr ? view->uiValleyMap.get() : nullptr;
  if (map == nullptr) return true;
  // The bounds are inclusive and are checked first, so TileDrawn is asked only about positions
  // inside them.
  return p.x >= map->minX && p.x <= map->maxX && p.y >= map->minY && p.y <= map->maxY && map->TileDrawn(p);
}

void CampaignRenderer::ClipToMap() {
  for (auto& [step, element] : steps) {
    Element* arrow = element.get();
    if (arrow == nullptr) continue;
    const bool shown = OnMap(PositionOf(step));
    // SetActive is called only on a real change, since clipping runs over the whole path after
    // each map answer.
    if (arrow->gameObject()->activeSelf() != shown) arrow->gameObject()->SetActive(shown);
  }
  ClipToken();
}

void CampaignRenderer::ClipToken() {
  CampaignArmyRendererElement* token = campaignToken.get();
  if (token == nullptr) return;
  const int count = static_cast<int>(steps.size());
  // Not yet placed: it shows no picture, wherever it stands.
  const bool shown = tokenStep_ < 0 || tokenStep_ >= count || OnMap(PositionOf(steps[static_cast<std::size_t>(tokenStep_)].first));
  if (token->gameObject()->activeSelf() != shown) token->gameObject()->SetActive(shown);
}

// Returns one entry per point for two or more points: five points give empty, arrows 1 to 3,
// empty. Zero or one point gives two empty entries, which still covers UpdatePath's indexing. A
// missing template also leaves entries empty.
std::vector<platform::Ref<CampaignPathRendererElement>> CampaignRenderer::InstantiateArrows(
    const std::vector<platform::Vector3>& points, int currentStep) {
  std::vector<platform::Ref<Element>> elements;
  elements.reserve(points.size() + 2);
  elements.emplace_back();
  // Written as i + 1 < size because size - 1 would wrap around for an empty list.
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const platform::Vector3& a = points[i - 1];
    const platform::Vector3& d = points[i];
    const platform::Vector3& g = points[i + 1];
    const platform::Vector3 in = d - a, out = g - d;
    Element::Style style = Element::Style::STRAIGHT;
    // Equal steps in and out mean straight on. Otherwise the sign of the angle about kTurnAxis
    // picks the bend, and an angle of zero or less takes CURVE_RIGHT.
    if (!platform::Vector3::ExactlyEqual(in, out))
      style = platform::Vector3::SignedAngle(in, out, kTurnAxis) > 0.0f ? Element::Style::CURVE_LEFT
                                                                        : Element::Style::CURVE_RIGHT;
    Element* element = arrowTemplate ? platform::Instantiate<Element>(arrowTemplate, transform()) : nullptr;
    if (element != nullptr) {
      // With currentStep 2, arrow 1 is dark and arrows 2 and up start light; UpdateSteps then
      // darkens arrow 2 as the army stands on it.
      element->SetStyle(style, static_cast<int>(i) >= currentStep);
      element->transform()->SetPosition(d);
      // LookAt aims from the arrow's present position, so the position has to be set first.
      element->transform()->LookAt(g, kTurnAxis);
    }
    elements.emplace_back(element);
  }
  elements.emplace_back();
  return elements;
}

void CampaignRenderer::UpdateSteps() {
  if (steps.empty() || !_model) return;
  CampaignModel& model = *_model;
  // The server's step indexes the path every frame: one below the path counts as its start.
  if (model.currentStep < 0) model.currentStep = 0;
  const int count = static_cast<int>(steps.size());
  // Past the end the token rests on the last tile with its present picture, and neither time nor
  // step is changed.
  if (model.currentStep >= count) {
    SetTokenPosition(count - 1, false);
    return;
  }
  model.currentTime += platform::Time::deltaTime();
  const std::shared_ptr<StepModel>& step = steps[static_cast<std::size_t>(model.currentStep)].first;
  // movementSpeed acts as a duration, so a larger value is slower. A null step has limit 0 and is
  // left at once.
  const float limit = model.movementSpeed * (step ? step->moveFactor : 0.0f);
  if (model.currentTime >= limit && model.currentStep < count - 1) {
    model.currentStep += 1;
    // The surplus is carried over so that frame length does not slow the march: with speed 2 and
    // factor 1.5 the limit is 3, and a time of 3.25 leaves 0.25 for the next step.
    model.currentTime -= limit;
    SetTokenPosition(model.currentStep, true);
  }
  // The index is read after a possible advance, so the arrow of the tile just reached turns dark.
  if (Element* arrow = steps[static_cast<std::size_t>(model.currentStep)].second.get()) arrow->SetLight(false);
}

void CampaignRenderer::SetTokenPosition(int step, bool changeIcon) {
  CampaignArmyRendererElement* token = campaignToken.get();
  if (token == nullptr) {
    Engine::Logger::LogError("CampaignRenderer: the campaign token is not set");
    return;
  }
  const int count = static_cast<int>(steps.size());
  if (step < 0 || step >= count) return;
  const MapPosition p = PositionOf(steps[static_cast<std::size_t>(step)].first);
  if (step + 1 < count) {
    // On the first tile the incoming step is {0,0}; paired with a real outgoing step it has no
    // entry in spriteDict, so the picture stays as it was.
    const MapPosition before = step > 0 ? PositionOf(steps[static_cast<std::size_t>(step - 1)].first) : p;
    const MapPosition after = PositionOf(steps[static_cast<std::size_t>(step + 1)].first);
    if (changeIcon) token->ChangeIcon(Between(before, p), Between(p, after));
  } else if (changeIcon) {
    // The last tile has no outgoing step; the zero pair selects armyIn.
    token->ChangeIcon({0, 0}, {0, 0});
  }
  const std::shared_ptr<StepModel>& model = steps[static_cast<std::size_t>(step)].first;
  token->transform()->SetPosition(model ? World(*model) : World(StepModel{}));
  // UpdateSteps repeats this call each frame once the army is past the end, so clipping is done
  // only when the step changes.
  if (step != tokenStep_) {
    tokenStep_ = step;
    ClipToken();
  }
}
