#pragma once
// The tactics panel inside the chat window: one block per commander fighting in the city on screen, with
// the kill and loss totals and a tile per troop kind, shown only while the city's battle channel is the
// selected chat. A block flashes an indicator when its commander's kills or losses rise, and goes when a
// "LEAVE" battle report names its commander.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/events/EventListener.h"
#include "data/models/ChatModel.h"
#include "data/models/CombatModel.h"
#include "data/models/IChatMessage.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/core/Template.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

// A flash that starts at the full colour and fades to transparent by tSpeed per frame.
class ColorIndicator {
 public:
  platform::Ref<platform::Image> uiImageIndicator;
  platform::Color colorIndicator = platform::Color::white;
  platform::Color colorIndicatorFadeIn;
  platform::Color colorIndicatorFadeOut;
  float t = 0.0f;
  float tSpeed = 0.05f;

  void Init();
  void FadeIn() { t = 1.0f; }
  // Once per frame.
  void Update();
};

class CombatTroopsPreview : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CombatTroopsPreview)
  std::string troopsKey;
  platform::Ref<platform::Image> uiImage;
  platform::Ref<platform::Text> uiTextKilledCount;
  platform::Ref<platform::Text> uiTextLostCount;

  void InitAttacker(const std::string& key, const CombatStatsTroops& figures);
  void InitDefender(const std::string& key, const CombatStatsTroops& figures);
  const std::string& GetTroopsKey() const { return troopsKey; }
};

class CombatPanel : public BaseBehaviour {
 public:
  platform::Ref<platform::Text> uiTitle;
  platform::Ref<platform::Button> uiButtonTitle;
  platform::Ref<platform::Transform> uiTransformBody;

  virtual void Initialize() {}
  virtual std::int64_t GetCommanderId() const { return 0; }
};

class CombatPanelCommanderStats : public CombatPanel {
 public:
  ENGINE_TYPE_NAME(CombatPanelCommanderStats)

  std::shared_ptr<CombatStatsCommanderModel> model;
  ColorIndicator indicatorAttacks;
  ColorIndicator indicatorAttacked;
  platform::Ref<platform::Text> uiTextKilled;
  platform::Ref<platform::Text> uiTextLost;
  platform::Ref<platform::Text> uiTextKilledCount;
  platform::Ref<platform::Text> uiTextLostCount;
  platform::Template templateCombatTroopsPreview;
  platform::Ref<platform::RectTransform> uiTroopsKilled;
  platform::Ref<platform::RectTransform> uiTroopsLost;
  std::map<std::string, platform::Ref<CombatTroopsPreview>> troopsKilled;
  std::map<std::string, platform::Ref<CombatTroopsPreview>> troopsLost;

  using CombatPanel::Initialize;
  // Flashes what rose since the figures shown before, then shows the new figures; tiles are made once per
  // troop kind and row and never removed.
  void Initialize(const std::shared_ptr<CombatStatsCommanderModel>& figures, bool initial);
  std::int64_t GetCommanderId() const override { return model ? model->GetCommanderId() : 0; }
  void Show(bool /*show*/) {}
  void ShowToggle() {}
  void OnClickTitle() {}

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  CombatTroopsPreview* Tile(std::map<std::string, platform::Ref<CombatTroopsPreview>>& tiles,
                            platform::RectTransform* row, const std::string& key);

  platform::Ref<platform::Button> hookedTitle_;
  int titleListener_ = 0;
};

class CombatPanelContainer : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(CombatPanelContainer)

  platform::Template templateCombarPanelCommanderStats;
  bool isActive = false;
  std::map<std::int64_t, platform::Ref<CombatPanelCommanderStats>> panels;

  void OnSelectChat(const std::shared_ptr<ChatModel>& chat);
  // Figures of the city on screen only; kept up to date while the panel is hidden too.
  void OnCombatStatsCommanderModel(const std::shared_ptr<CombatStatsCommanderModel>& figures);
  // A "LEAVE" battle report, in any chat, removes its commander's block.
  void OnChatMessageAdd(const std::shared_ptr<ChatModel>& chat, const std::shared_ptr<IChatMessage>& message);
  CombatPanelCommanderStats* GetPanelByCommanderId(std::int64_t commanderId) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Subscription appeared_;
  Subscription changed_;
  Subscription chatAdd_;
};
