/*
 * Keeps the commander blocks of the tactics panel in step with the combat figures from the event
 * hub. The container subscribes in Awake, drops figures of a city that is not on screen and hands
 * the rest to the block stored under the commander's id, making that block on first use; a LEAVE
 * report destroys it. A block compares the new figures with its stored model to choose the
 * indicators to flash, then replaces the model and updates totals and troop tiles. Selecting a
 * chat changes visibility alone, since the subscriptions last until OnDestroy.
 */
#include "social/CombatPanel.h"
#include "platform/Text.h"

#include <string>

#include "city/CityView.h"
#include "data/assets/SO_Database.h"
#include "data/events/EventManager.h"
#include "data/core/AppService.h"
#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"
#include "presentation/views/ViewManager.h"
#include "social/ChatMessages.h"

namespace {

using StatsEvents = EventManager::ServerModelEvent<CombatStatsCommanderModel>;

void ShowCount(const platform::Ref<platform::Text>& label, std::int32_t value) {
  if (platform::Text* text = label.get()) {
    text->text = std::to_string(value);
    text->gameObject()->SetActive(true);
  }
}

void Hide(const platform::Ref<platform::Text>& label) {
  if (platform::Text* text = label.get()) text->gameObject()->SetActive(false);
}

// Without an image or a database the sprite stays as it is.
void SetIcon(const platform::Ref<platform::Image>& image, const std::string& key) {
  platform::Image* target = image.get();
  SO_Database* database = AppService::Database();
  if (target != nullptr && database != nullptr) target->sprite = database->GetTroopIconLog(key);
}

}  // namespace

// Both ends of the fade take their red, green and blue from colorIndicator and ignore its alpha.
// It has to run before the first FadeIn: it sets t back to 0, so a flash started earlier is lost.
void ColorIndicator::Init() {
  colorIndicatorFadeIn = colorIndicator;
  colorIndicatorFadeIn.a = 1.0f;
  colorIndicatorFadeOut = colorIndicator;
  colorIndicatorFadeOut.a = 0.0f;
  if (platform::Image* image = uiImageIndicator.get()) image->color = colorIndicatorFadeOut;
  t = 0.0f;
}

void ColorIndicator::Update() {
  // At rest. The frame that brought t to 0 has already drawn the transparent colour, so the image
  // needs no more writes.
  if (t <= 0.0f) return;
  // With the default tSpeed of 0.05 a flash lasts about 20 calls, so its length in seconds follows
  // the frame rate. The clamp makes the last step land on the fade-out colour exactly.
  t = std::max(0.0f, t - tSpeed);
  if (platform::Image* image = uiImageIndicator.get())
    image->color = platform::Color::Lerp(colorIndicatorFadeOut, colorIndicatorFadeIn, t);
}

// A tile of the kills row: the figure is what the commander's troops of this kind killed, and the
// loss label is hidden. InitDefender does the reverse for the losses row.
void CombatTroopsPreview::InitAttacker(const std::string& key, const CombatStatsTroops& figures) {
  troopsKey = key;
  SetIcon(uiImage, key);
  ShowCount(uiTextKilledCount, figures.killed);
  Hide(uiTextLostCount);
}

void CombatTroopsPreview::InitDefender(const std::string& key, const CombatStatsTroops& figures) {
  troopsKey = key;
  SetIcon(uiImage, key);
  Hide(uiTextKilledCount);
  ShowCount(uiTextLostCount, figures.lost);
}

void CombatPanelCommanderStats::Awake() {
  CombatPanel::Awake();
  indicatorAttacks.Init();
  indicatorAttacked.Init();
}

void CombatPanelCommanderStats::Update() {
  indicatorAttacks.Update();
  indicatorAttacked.Update();
}

void CombatPanelCommanderStats::OnDestroy() {
  // The listener captures this, so it must come off before the block goes. hookedTitle_ is the
  // button it was added to, whatever uiButtonTitle refers to by now, and an id of 0 means nothing
  // was hooked.
  if (platform::Button* title = hookedTitle_.get(); title != nullptr && titleListener_ != 0)
    title->onClick.RemoveListener(titleListener_);
  titleListener_ = 0;
  CombatPanel::OnDestroy();
}

// Returns the row's tile for the troop kind, making it on first use. An entry whose tile has since
// been destroyed counts as missing and is replaced. On failure the map stays unchanged, so the
// next figures try again.
CombatTroopsPreview* CombatPanelCommanderStats::Tile(std::map<std::string, platform::Ref<CombatTroopsPreview>>& tiles,
                                                     platform::RectTransform* row, const std::string& key) {
  auto found = tiles.find(key);
  if (found != tiles.end() && found->second) return found->second.get();
  if (row == nullptr) return nullptr;
  auto* tile = platform::Instantiate<CombatTroopsPreview>(templateCombatTroopsPreview, row);
  if (tile != nullptr) tiles[key] = tile;
  return tile;
}

void CombatPanelCommanderStats::Initialize(const std::shared_ptr<CombatStatsCommanderModel>& figures, bool initial) {
  if (!figures) return;
  // Must run before model is replaced. With no earlier figures the baseline is zero: a first model
  // with 0 killed and 3 lost flashes the losses alone. Equal or lower totals flash nothing.
  const bool killsRose = model ? model->killed < figures->killed : figures->killed > 0;
  const bool lossesRose = model ? model->lost < figures->lost : figures->lost > 0;
  if (killsRose) indicatorAttacks.FadeIn();
  if (lossesRose) indicatorAttacked.FadeIn();

  model = figures;
  if (platform::Text* title = uiTitle.get()) {
    // A player's name, shown as typed by a label without rich text.
    title->text = platform::PlayerText(model->player ? model->player->name.value_or(std::string()) : std::string());
  }
  if (initial) {
    // The check on titleListener_ keeps a repeated initial call from adding a second listener.
    if (platform::Button* title = uiButtonTitle.get(); title != nullptr && titleListener_ == 0) {
      hookedTitle_ = title;
      titleListener_ = title->onClick.AddListener([this] { OnClickTitle(); });
    }
    if (platform::Text* killed = uiTextKilled.get()) killed->text = The::localization().Get("killed") + ":";
    if (platform::Text* lost = uiTextLost.get()) lost->text = The::localization().Get("lost") + ":";
  }
  ShowCount(uiTextKilledCount, model->killed);
  ShowCount(uiTextLostCount, model->lost);

  // The totals above are shown even when the figures carry no breakdown by troop kind.
  if (!model->troops) return;
  for (const auto& [key, troops] : *model->troops) {
    if (!troops) continue;
    // The two rows are independent: a kind with 4 killed and 2 lost gets a tile in both, and one
    // with neither gets none.
    if (troops->killed > 0) {
      if (CombatTroopsPreview* tile = Tile(troopsKilled, uiTroopsKilled.get(), key)) tile->InitAttacker(key, *troops);
    }
    if (troops->lost > 0) {
      if (CombatTroopsPreview* tile = Tile(troopsLost, uiTroopsLost.get(), key)) tile->InitDefender(key, *troops);
    }
  }
}

void CombatPanelContainer::Awake() {
  BaseBehaviour::Awake();
  isActive = false;
  // New and changed models share one handler, because the lookup in panels decides whether to make
  // a block or refresh it.
  appeared_ = StatsEvents::OnModelAppeared().Subscribe(
      this, [this](const std::shared_ptr<CombatStatsCommanderModel>& m) { OnCombatStatsCommanderModel(m); });
  changed_ = StatsEvents::OnModelChanged().Subscribe(
      this, [this](const std::shared_ptr<CombatStatsCommanderModel>& m) { OnCombatStatsCommanderModel(m); });
  chatAdd_ = EventManager::OnChatMessageAdd().Subscribe(
      this, [this](const std::shared_ptr<ChatModel>& chat, const std::shared_ptr<IChatMessage>& message) {
        OnChatMessageAdd(chat, message);
      });
}

void CombatPanelContainer::OnDestroy() {
  // The handlers capture this, so they must be gone from the hub before the container is.
  StatsEvents::OnModelAppeared().UnSubscribe(this, appeared_);
  StatsEvents::OnModelChanged().UnSubscribe(this, changed_);
  EventManager::OnChatMessageAdd().UnSubscribe(this, chatAdd_);
  BaseBehaviour::OnDestroy();
}

void CombatPanelContainer::OnSelectChat(const std::shared_ptr<ChatModel>& chat) {
  // A null chat hides the panel too.
  isActive = chat && chat->ShouldShowCombatStats();
  gameObject()->SetActive(isActive);
}

void CombatPanelContainer::OnCombatStatsCommanderModel(const std::shared_ptr<CombatStatsCommanderModel>& figures) {
  if (!figures || !CityView::IsCurrent()) return;
  CityView* view = CityView::View();
  if (view == nullptr || figures->GetCityId() != view->GetCityId()) return;
  const std::int64_t commanderId = figures->GetCommanderId();
  // Null both for a commander without an entry and for one whose block has been destroyed; in
  // either case a new block is made below and takes the entry.
  if (CombatPanelCommanderStats* block = GetPanelByCommanderId(commanderId)) {
    block->Initialize(figures, false);
    return;
  }
  auto* block = platform::Instantiate<CombatPanelCommanderStats>(templateCombarPanelCommanderStats, transform());
  if (block == nullptr) return;
  panels[commanderId] = block;
  block->Initialize(figures, true);
}

void CombatPanelContainer::OnChatMessageAdd(const std::shared_ptr<ChatModel>& /*chat*/,
                                            const std::shared_ptr<IChatMessage>& message) {
  auto report = std::dynamic_pointer_cast<TaskChatBattleReport>(message);
  // An absent type differs from "LEAVE" as well, so such a report is ignored.
  if (!report || report->type != TaskChatBattleReport::kTypeLeave) return;
  const std::int64_t commanderId = report->commander ? report->commander->GetCommanderId() : 0;
  auto found = panels.find(commanderId);
  if (found == panels.end()) return;
  // Destroying the object does not touch the map, so the entry is erased as well. Later figures of
  // the same commander then build a fresh block with initial set, which hooks its title and sets
  // its captions.
  if (CombatPanelCommanderStats* block = found->second.get()) platform::Object::Destroy(block->gameObject());
  panels.erase(found);
}

CombatPanelCommanderStats* CombatPanelContainer::GetPanelByCommanderId(std::int64_t commanderId) const {
  auto found = panels.find(commanderId);
  return found != panels.end() ? found->second.get() : nullptr;
}
