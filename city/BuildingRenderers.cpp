/*
 * Drives the visuals attached to a building. The scaffold and the level-up column register their
 * transform through AddStaticRenderer, and destroy their own object when given no building. The
 * progress bar has one drawing routine, UpdateBar, reached from SetProgress, from OnEnable and
 * from the timer's event. The selection pulse is started by Play, advanced by Update and ended by
 * Stop; per renderer it keeps the shared materials as colour source and the instance materials as
 * the ones it recolours.
 */
#include "city/BuildingRenderers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "city/CityComponents.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/models/CityBuildingModel.h"
#include "data/models/MapPosition.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "foundation/utils/Format.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "presentation/widgets/UI_Progress.h"
#include "presentation/widgets/UI_timer.h"

// ---- Construction scaffold -------------------------------------------------------------------------------

CityBuildingConstructionRenderer* CityBuildingConstructionRenderer::SetBuilding(CityObjectBuilding* building) {
  if (building == nullptr) {
    platform::Object::Destroy(gameObject());
    return this;
  }
  _building = building;
  building->AddStaticRenderer(transform());
  return this;
}

// ---- Progress bar ----------------------------------------------------------------------------------------

void ProgressRenderer::Awake() {
  BaseBehaviour::Awake();
  if (UI_timer* t = _timer.get()) {
    // The hooked timer is remembered apart from _timer, so OnDestroy removes the listener from the
    // right timer even if _timer was reassigned.
    hookedTimer_ = t;
    secondsListener_ = t->onSecondsChanged.AddListener([this](UI_timer&) { UpdateBar(); });
  }
}

void ProgressRenderer::OnEnable() {
  BaseBehaviour::OnEnable();
  UpdateBar();
}

void ProgressRenderer::OnDestroy() {
  if (UI_timer* t = hookedTimer_.get()) t->onSecondsChanged.RemoveListener(secondsListener_);
  BaseBehaviour::OnDestroy();
}

ProgressRenderer* ProgressRenderer::SetProgress(float currentTime, float maxTime) {
  // The time is set before the object becomes active, so an OnEnable run by the activation already
  // draws the new value.
  if (UI_timer* t = _timer.get()) t->SetTime(currentTime, maxTime);
  gameObject()->SetActive(true);
  // The timer's own whole-second event draws the bar only once it is hooked; draw it here as well.
  UpdateBar();
  return this;
}

void ProgressRenderer::UpdateBar() {
  UI_timer* t = _timer.get();
  UI_Progress* bar = _progress.get();
  if (t != nullptr && bar != nullptr) bar->SetPercentage(t->timePercentage());
}

// ---- Level-up column -------------------------------------------------------------------------------------

platform::Transform* LevelUpRenderer::visual() const {
  platform::Transform* v = _renderer.get();
  return v != nullptr ? v : transform();
}

void LevelUpRenderer::SetBuilding(CityObjectBuilding* building) {
  if (building == nullptr) {
    platform::Object::Destroy(gameObject());
    return;
  }
  building->AddStaticRenderer(transform());
  // The size's y becomes the scale's z, and a missing size counts as 1 by 1. A 2 by 3 building
  // starts at scale (2, 0, 3), and Update brings it to (2, 0.5, 3) after one second.
  const std::shared_ptr<MapPosition> size = building->size();
  const float w = size ? static_cast<float>(size->x) : 1.0f;
  const float h = size ? static_cast<float>(size->y) : 1.0f;
  visual()->SetLocalScale(platform::Vector3(w, 0.0f, h));
}

void LevelUpRenderer::Update() {
  platform::Transform* v = visual();
  platform::Vector3 scale = v->localScale();
  // Only y changes, which keeps the footprint from SetBuilding; no upper limit is applied here.
  scale.y += platform::Time::deltaTime() * kGrowthPerSecond;
  v->SetLocalScale(scale);
}

// ---- Preview rig -----------------------------------------------------------------------------------------

void EnvironmentRenderer::Open(CityObjectBuilding* building) {
  if (building == nullptr) return;
  transform()->SetPosition(building->rendererPosition());
  const std::shared_ptr<MapPosition> size = building->size();
  // A 2 by 3 building gives m = 3 and an offset of -1.75 * 3 - 0.75 = -6; without a size m is 1
  // and the offset -2.5.
  const int m = size ? std::max(size->x, size->y) : 1;
  if (platform::Transform* offset = _positionOffset.get())
    offset->SetLocalPosition(platform::Vector3(0.0f, 0.0f, -1.75f * static_cast<float>(m) - 0.75f));
}

// ---- Selection colour pulse ------------------------------------------------------------------------------

void EnvironmentSelectColorPulse::Play(platform::GameObject* target) {
  if (target == nullptr) return;
  // The component and its lists survive Stop, so a later Play only has to put the stored instances
  // back on the renderers. Either branch must come before SetPercentage, which colours the stored
  // instances.
  EnvironmentSelectColorPulse* pulse = target->GetComponent<EnvironmentSelectColorPulse>();
  if (pulse == nullptr) {
    pulse = target->AddComponent<EnvironmentSelectColorPulse>();
    pulse->ReadRenderers();
  } else {
    pulse->ApplyInstanceMaterials();
  }
  pulse->SetPercentage(0.0f);
  pulse->SetEnabled(true);
}

void EnvironmentSelectColorPulse::Stop(platform::GameObject* target) {
  if (target == nullptr) return;
  EnvironmentSelectColorPulse* pulse = target->GetComponent<EnvironmentSelectColorPulse>();
  if (pulse == nullptr) return;
  // Stop leaves the component disabled with its data in place; Revert is what changes the look
  // back, since resetting the percentage recolours only the instances.
  pulse->SetEnabled(false);
  pulse->SetPercentage(0.0f);
  pulse->Revert();
}

void EnvironmentSelectColorPulse::ReadRenderers() {
  // Renderers still drawing with instances get their shared materials back first; otherwise this
  // read could record tinted copies as the originals.
  Revert();
  data.clear();
  for (platform::MeshRenderer* renderer : GetComponentsInChildren<platform::MeshRenderer>(true)) {
    Data entry;
    entry.renderer = renderer;
    // Read before materials(), which may switch the renderer to its own copies.
    entry.sharedMaterials = renderer->sharedMaterials();
    entry.materials = renderer->materials();
    data.push_back(std::move(entry));
  }
}

void EnvironmentSelectColorPulse::ApplyInstanceMaterials() {
  for (Data& entry : data) {
    platform::MeshRenderer* renderer = entry.renderer.get();
    if (renderer == nullptr) {
      // A look was replaced since the pulse read the building: read what it has now.
      ReadRenderers();
      // ReadRenderers has cleared and refilled the list being iterated, so the loop must not
      // continue. It also fetched instances for every entry, which leaves nothing to apply.
      return;
    }
    renderer->SetMaterials(entry.materials);
  }
}

void EnvironmentSelectColorPulse::Revert() {
  for (Data& entry : data) {
    if (platform::MeshRenderer* renderer = entry.renderer.get()) renderer->SetSharedMaterials(entry.sharedMaterials);
  }
}

void EnvironmentSelectColorPulse::SetPercentage(float value) {
  // fmod keeps the sign of its first argument, hence the correction below: 1.25 gives 0.25, while
  // -0.25 stays -0.25 and becomes 0.75.
  float p = std::fmod(value, 1.0f);
  if (p < 0.0f) p += 1.0f;
  if (!(p >= 0.0f && p < 1.0f)) p = 0.0f;  // NaN, or a negative remainder that rounds up to 1
  // Stored before the early return, so the phase advances even when no gradient is configured.
  _percentage = p;
  SO_Database* database = AppService::Database();
  if (database == nullptr || !database->selectionColorPulse()) return;
  const platform::Color pulse = database->selectionColorPulse()->value().Evaluate(_percentage);
  for (Data& entry : data) {
    for (std::size_t i = 0; i < entry.materials.size(); ++i) {
      const std::shared_ptr<platform::Material>& material = entry.materials[i];
      if (material == nullptr || !material->HasProperty(ColorProperty)) continue;
      // Instance and shared materials are paired by index; an instance without a partner has no
      // base colour and is left as it is.
      if (i >= entry.sharedMaterials.size() || entry.sharedMaterials[i] == nullptr) continue;
      // The base is read from the shared material each time, so tints do not pile up: pulse 0.5 on
      // base 0.8 gives 0.4 on every pass, where multiplying the instance's own colour would give
      // 0.2 on the second.
      material->SetColor(ColorProperty, pulse * entry.sharedMaterials[i]->GetColor(ColorProperty));
    }
  }
}

void EnvironmentSelectColorPulse::Update() {
  if (data.empty()) return;
  SO_Database* database = AppService::Database();
  // Speed counts gradient runs per second, so 0.5 takes two seconds for one run. Without a
  // configured speed it is 0 and the colour stands still.
  const float speed =
      database != nullptr && database->selectionColorPulseSpeed() ? database->selectionColorPulseSpeed()->value() : 0.0f;
  SetPercentage(_percentage + platform::Time::deltaTime() * speed);
}

void EnvironmentSelectColorPulse::OnDestroy() {
  Revert();
  platform::Component::OnDestroy();
}

// ---- Random turn -----------------------------------------------------------------------------------------

void RandomBuildingRotation::Start() {
  platform::Component::Start();
  transform()->Rotate(platform::Vector3(0.0f, static_cast<float>(platform::Random::Range(0, 4)) * 90.0f, 0.0f));
}

// ---- Title -----------------------------------------------------------------------------------------------

BuildingTitle::BuildingTitle(const CityBuildingModel& model)
    : kind(model.type.value_or(std::string())), level(model.level) {}

// The kind is lowercased to form the translation key. The cast to unsigned char matters because
// tolower is undefined for negative values. Kind and level were copied in the constructor, so
// later model changes do not show.
std::string BuildingTitle::selectionTitle() const {
  std::string lower = kind;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Engine::Format("{0} (lvl {1})", The::localization().Get(lower), level);
}
