/*
 * Drives the visuals of city combat: the figures of an army, its flying arrows, its count banner
 * and the kill popups. An army visual is first bound to its combat entity, which parents it and
 * initialises the figures; after that, state changes and facing are passed on to the figures, and
 * two flags skip repeats. An attack pulls the entity's targets and deals them out among the
 * figures by distance. An arrow is launched with two points, advances frame by frame along a
 * curve, and on landing starts a coroutine that fades and destroys it.
 */
#include "city/combat/ArmyComponents.h"

#include <algorithm>
#include <utility>

#include "city/combat/AbstractCombatEntity.h"
#include "city/combat/CityCombat.h"
#include "city/combat/HeroRenderer.h"
#include "city/CityCell.h"
#include "city/CityGrid.h"
#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/models/CombatModel.h"
#include "data/core/AppService.h"
#include "foundation/core/Logger.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Text.h"

// ---- ArmyRenderer ----

AbstractCombatEntity* ArmyRenderer::Entity() const { return _entityRef.get() != nullptr ? _entity : nullptr; }

void ArmyRenderer::SetCombatEntity(AbstractCombatEntity* entity) {
  _entity = entity;
  // Entity() hands out the raw pointer only while this reference resolves, so the two are written
  // together.
  _entityRef = entity;
  if (entity != nullptr && entity->rendererTransform() != nullptr) {
    transform()->SetParent(entity->rendererTransform(), false);
    transform()->SetLocalPosition(platform::Vector3());
    transform()->SetLocalRotation(platform::Quaternion::identity);
  }
  for (const auto& figure : _heroRenderers) {
    if (HeroRenderer* hero = figure.get()) hero->Init(entity);
  }
  SetState(State::Idle);
}

void ArmyRenderer::SetState(State state) {
  // Attack bypasses the repeat check, so a second attack in a row collects targets and plays
  // again, while Move after Move returns early.
  if (state == State::Attack) {
    if (AbstractCombatEntity* entity = Entity()) SetTargets(entity->CollectTargets());
    // An attack turns the figures to their targets.
    facingDefault_ = false;
    figuresInState_ = false;
  } else if (figuresInState_ && state == _state) {
    // The view asks again each time its cell's views change; the figures idle or walk already.
    return;
  }
  _state = state;
  for (const auto& figure : _heroRenderers) {
    HeroRenderer* hero = figure.get();
    if (hero == nullptr) continue;
    switch (state) {
      case State::Idle: hero->PlayAnimation_Idle(); break;
      case State::Move: hero->PlayAnimation_Move(); break;
      case State::Attack: hero->PlayAnimation_Attack(); break;
    }
  }
  figuresInState_ = state != State::Attack;
}

void ArmyRenderer::LookAt(const platform::Vector3& position) {
  facingDefault_ = false;
  for (const auto& figure : _heroRenderers) {
    if (HeroRenderer* hero = figure.get()) hero->LookAt(position);
  }
}

// LookAt and an attack clear facingDefault_, so the next call here turns the figures back; a
// further call returns at once.
void ArmyRenderer::ResetRenderersRotation() {
  // The figures are turned only through this visual, so once reset they stay so until it turns them.
  if (facingDefault_) return;
  for (const auto& figure : _heroRenderers) {
    if (HeroRenderer* hero = figure.get()) hero->LookAtDefault();
  }
  facingDefault_ = true;
}

// Greedy share-out: targets are taken from near to far, and each picks the closest figures still
// free. Figures that get no target here are not called and keep what they had.
void ArmyRenderer::SetTargets(std::vector<std::shared_ptr<WarTargetModel>> targets) {
  _targets = std::move(targets);
  std::vector<HeroRenderer*> figures;
  for (const auto& figure : _heroRenderers) {
    if (HeroRenderer* hero = figure.get()) figures.push_back(hero);
  }
  if (_targets.empty() || figures.empty()) return;
  CityView* city = CityView::IsCurrent() ? CityView::View() : nullptr;
  CityGrid* grid = city != nullptr ? city->cityGrid() : nullptr;
  CityCombat* combat = city != nullptr ? city->uiCombat.get() : nullptr;
  AbstractCombatEntity* entity = Entity();
  CityCell* ownCell = entity != nullptr ? entity->CurrentCell() : nullptr;
  // Without an own cell every distance below is 0, and the stable sort then leaves the targets in
  // the order given.
  const std::shared_ptr<MapPosition> own = ownCell != nullptr ? ownCell->position() : nullptr;

  struct Aim {
    std::shared_ptr<WarTargetModel> target;
    MapPosition point;
    std::int32_t distance = 0;
  };
  std::vector<Aim> aims;
  for (const auto& target : _targets) {
    if (target == nullptr) continue;
    std::shared_ptr<MapPosition> point;
    AbstractCombatEntity* view = nullptr;
    // A target that has a view is aimed at where the view stands now; its own position serves only
    // when no view or no cell is found.
    if (combat != nullptr && target->id != nullptr && combat->GetCombatEntity(target->id, view)) {
      if (CityCell* cell = view->CurrentCell()) point = cell->position();
    }
    if (point == nullptr) point = target->position;
    if (point == nullptr) continue;  // nowhere to aim at
    aims.push_back({target, *point, own != nullptr ? AppService::GetTacticalDistance(*own, *point) : 0});
  }
  // Nearest first; equal distances keep the server's order, so the share-out is the same every time.
  std::stable_sort(aims.begin(), aims.end(), [](const Aim& a, const Aim& b) { return a.distance < b.distance; });

  const std::size_t heroes = figures.size();
  const std::size_t count = aims.size();
  if (count == 0 || grid == nullptr) return;
  for (std::size_t j = 0; j < count && !figures.empty(); ++j) {
    // With more figures than targets the remainder goes to the nearest: 5 figures and 3 targets
    // give 2, 2 and 1. Otherwise a target takes one figure until they run out, so with 3 figures
    // and 5 targets on the grid the nearest three are served.
    const std::size_t quota = heroes > count ? heroes / count + (j < heroes % count ? 1 : 0) : 1;
    CityCell* cell = grid->GetCell(aims[j].point);
    if (cell == nullptr) continue;  // a point off the grid gets no figure
    const platform::Vector3 at = cell->worldPosition();
    for (std::size_t q = 0; q < quota && !figures.empty(); ++q) {
      auto nearest = figures.begin();
      float best = (at - (*nearest)->transform()->position()).sqrMagnitude();
      for (auto it = figures.begin() + 1; it != figures.end(); ++it) {
        const float distance = (at - (*it)->transform()->position()).sqrMagnitude();
        if (distance < best) {
          best = distance;
          nearest = it;
        }
      }
      (*nearest)->SetTargets({aims[j].target});
      // A figure takes one target per share-out. Erasing invalidates the iterators, which is why
      // the search starts over for each pick.
      figures.erase(nearest);
    }
  }
}

// ---- ArrowRenderer ----

void ArrowRenderer::Awake() {
  BaseBehaviour::Awake();
  const float bound = _maxRotateSpeed != nullptr ? _maxRotateSpeed->value() : 0.0f;
  _rotateSpeed = platform::Random::Range(-bound, bound);
}

// x and z run evenly from launch to landing while the height comes from the curve alone, which
// SetArrow must have built. Without a landing point, x and z stay at from.
platform::Vector3 ArrowRenderer::FlightPoint(float t) const {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const platform::Vector3 end = to.value_or(from);
  return platform::Vector3(from.x + (end.x - from.x) * t, _flyCurve.Evaluate(t), from.z + (end.z - from.z) * t);
}

void ArrowRenderer::SetArrow(const platform::Vector3& launch, const platform::Vector3& landing) {
  from = launch;
  to = landing;
  _flyPercentage = 0.0f;
  _flyDistance = (landing - launch).magnitude();
  // Both slopes grow with the distance, so long shots rise higher. A level flight of 10 leaves
  // with slope 4 and arrives with slope -6; the steeper end moves the peak past the middle.
  _flyCurve = platform::AnimationCurve{{0.0f, launch.y, 0.0f, 0.4f * _flyDistance},
                                       {1.0f, landing.y, -0.6f * _flyDistance, 0.0f}};
  const float perMeter = _flyTimePerMeter != nullptr ? _flyTimePerMeter->value() : 0.0f;
  const float duration = _flyDistance * perMeter;
  // A flight of no length (or no time) lands in its first frame.
  _flySpeed = duration > 0.0f ? 1.0f / duration : 0.0f;
  transform()->SetPosition(launch);
  // The first hundredth of the flight gives the launch direction, so the arrow points along its
  // path before the first Update.
  const platform::Vector3 ahead = FlightPoint(0.01f) - FlightPoint(0.0f);
  if (ahead.sqrMagnitude() > 1e-12f) transform()->LookAt(launch + ahead);
  _prevPostion = transform()->position();
}

void ArrowRenderer::Update() {
  if (!to || _flyPercentage >= 1.0f) return;
  const float step = _flySpeed > 0.0f ? platform::Time::deltaTime() * _flySpeed : 1.0f;
  _flyPercentage = std::min(1.0f, _flyPercentage + step);
  const platform::Vector3 position = FlightPoint(_flyPercentage);
  transform()->SetPosition(position);
  const platform::Vector3 motion = position - _prevPostion;
  if (motion.sqrMagnitude() > 1e-12f) transform()->LookAt(position + motion);
  _prevPostion = position;
  if (_flyPercentage >= 1.0f) {
    KillArrow();
    return;
  }
  // The spin is per frame, as tuned, not per second.
  if (_renderer != nullptr) _renderer->Rotate(platform::Vector3(0.0f, 0.0f, _rotateSpeed), platform::Space::Self);
}

void ArrowRenderer::KillArrow() {
  // The flag is never reset, since the coroutine ends by destroying the object. A kill during
  // flight does not stop Update, so the landing then ends here.
  if (_killHandler) {
    Engine::Logger::LogWarning("Skipping 'kill arrow' arrow is already being killed");
    return;
  }
  _killHandler = true;
  StartCoroutine(Kill());
}

std::vector<std::shared_ptr<platform::Material>> ArrowRenderer::Materials() const {
  platform::MeshRenderer* mesh = _renderer != nullptr ? _renderer->gameObject()->GetComponent<platform::MeshRenderer>() : nullptr;
  if (mesh == nullptr) return {};
  return mesh->materials();
}

platform::Routine ArrowRenderer::Kill() {
  co_await platform::WaitForSeconds(_killDelay != nullptr ? _killDelay->value() : 0.0f);
  // Copied once after the delay; the shared pointers keep the materials alive across the frames of
  // the fade.
  const std::vector<std::shared_ptr<platform::Material>> materials = Materials();
  const float fadeTime = _killTime != nullptr ? _killTime->value() : 0.0f;
  float alpha = 1.0f;
  while (alpha > 0.0f) {
    // With a fade time of 0.5 s a frame of 0.1 s takes 0.2 off alpha, so it fades in about five
    // frames; without a fade time alpha drops to 0 in one pass.
    alpha = fadeTime > 0.0f ? alpha - platform::Time::deltaTime() / fadeTime : 0.0f;
    for (const auto& material : materials) {
      if (material == nullptr) continue;
      material->SetAlpha(alpha);
    }
    co_await platform::NextFrame{};
  }
  platform::Object::Destroy(gameObject());
}

void ArrowRenderer::RandomizeFlyerColor() {
  platform::MeshRenderer* mesh = _renderer != nullptr ? _renderer->gameObject()->GetComponent<platform::MeshRenderer>() : nullptr;
  if (mesh == nullptr) return;
  const auto& materials = mesh->materials();
  const platform::Color color(platform::Random::Range(0.0f, 1.0f), platform::Random::Range(0.0f, 1.0f),
                              platform::Random::Range(0.0f, 1.0f), 1.0f);
  // Slots 2 and 3 are tinted and the others left alone. Slot 3 gets the colour halfway to black:
  // 0.8, 0.4, 0.2 becomes 0.4, 0.2, 0.1.
  if (materials.size() > 2 && materials[2] != nullptr) materials[2]->SetColor(color);
  if (materials.size() > 3 && materials[3] != nullptr) {
    materials[3]->SetColor(platform::Color::Lerp(color, platform::Color(0.0f, 0.0f, 0.0f, 1.0f), 0.5f));
  }
}

// ---- BannerArmyCount ----

void BannerArmyCount::SetCount(std::int32_t count) { SetCount(count, AppService::GetCurrencyString(count)); }

void BannerArmyCount::SetCount(std::int32_t count, const std::string& text) {
  if (platform::Text* label = _textCount.get()) label->text = text;
  if (platform::GameObject* banner = _renderer.get()) banner->SetActive(count > 1);
}

// ---- Kill feed ----

void KillFeedIcon::SetData(const std::string& key, AttitudeKind attitude) {
  if (platform::Image* image = _image.get()) {
    if (SO_Database* database = AppService::Database()) image->sprite = database->GetTroopIconSmall(key);
  }
  if (platform::Image* outline = _outline.get()) outline->color = SO_Colors::GetAttitudeColor(attitude);
}

void KillFeedRenderer::SetData(const UnitsKilledModel& entry) {
  if (UI_Text* amount = _amountText.get()) {
    amount->SetColor(SO_Colors::GetAttitudeColor(entry.att));
    amount->SetText("-" + std::to_string(entry.TotalLostUnits()));
  }
  if (!entry.unitsLost) return;
  for (const auto& line : *entry.unitsLost) {
    if (line == nullptr) continue;
    // Icons are added without clearing the container, so a second call on the same popup would
    // append to the first icons.
    KillFeedIcon* icon = platform::Instantiate<KillFeedIcon>(_iconTemplate, _iconsContainer);
    if (icon != nullptr) icon->SetData(line->unitId.value_or(""), entry.att);
  }
}
