/*
 * Puts army state on screen: hangs the army renderer under its view's renderer node and fills the
 * army-count banner and the kill feed from model data. The renderer collects its targets from the
 * view when told to attack, so the view has to be set first. Child widgets that are absent are
 * skipped, and the rest is still filled.
 */
#include "army/ArmyComponents.h"

#include <utility>

#include "army/AbstractCombatEntity.h"
#include "data/assets/SO_Database.h"
#include "data/assets/SO_Values.h"
#include "data/models/CombatModel.h"
#include "foundation/core/AppService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "presentation/widgets/UI_Text.h"

// ---- ArmyRenderer ----

AbstractCombatEntity* ArmyRenderer::Entity() const { return _entityRef.get() != nullptr ? _entity : nullptr; }

void ArmyRenderer::SetCombatEntity(AbstractCombatEntity* entity) {
  _entity = entity;
  // Kept beside the raw pointer so that Entity() hands the view out only while this reference
  // still resolves.
  _entityRef = entity;
  if (entity != nullptr && entity->rendererTransform() != nullptr) {
    transform()->SetParent(entity->rendererTransform(), false);
    // The parent node carries the walk's offset, so the renderer itself must sit at zero or the
    // army would be drawn beside it.
    transform()->SetLocalPosition(platform::Vector3());
    transform()->SetLocalRotation(platform::Quaternion::identity);
  }
  SetState(State::Idle);
}

void ArmyRenderer::SetState(State state) {
  if (state == State::Attack) {
    // Each call with Attack collects the targets afresh; other states leave the last list in
    // place.
    if (AbstractCombatEntity* entity = Entity()) SetTargets(entity->CollectTargets());
  }
  _state = state;
}

void ArmyRenderer::LookAt(const platform::Vector3& position) {
  const platform::Vector3 from = transform()->position();
  // Compares squared lengths, so the limit is a distance of 0.00001; a direction that short cannot
  // give a usable rotation.
  if ((position - from).sqrMagnitude() < 1e-10f) return;  // no direction to turn to
  transform()->LookAt(position);
}

void ArmyRenderer::ResetRenderersRotation() { transform()->SetLocalEulerAngles(platform::Vector3(0.0f, 90.0f, 0.0f)); }

void ArmyRenderer::SetTargets(std::vector<std::shared_ptr<WarTargetModel>> targets) { _targets = std::move(targets); }

// ---- BannerArmyCount ----

void BannerArmyCount::SetCount(std::int32_t count) {
  if (platform::Text* text = _textCount.get()) text->text = AppService::GetCurrencyString(count);
  // A count of 1 or less hides the banner; 2 is the first that shows it.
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
  // The total is already written by now, so an entry without a list by unit still shows its
  // number, only without icons.
  if (!entry.unitsLost) return;
  for (const auto& line : *entry.unitsLost) {
    if (line == nullptr) continue;
    KillFeedIcon* icon = platform::Instantiate<KillFeedIcon>(_iconTemplate, _iconsContainer);
    if (icon != nullptr) icon->SetData(line->unitId.value_or(""), entry.att);
  }
}
