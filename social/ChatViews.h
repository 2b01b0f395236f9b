#pragma once
// The views of the chat's lines: one view kind per message kind, each made from a template under the
// chat's list and filled again on every change of its message. A view keeps only the id of the message it
// shows. Labels that show another player's text alone (an army name) have rich text switched off.

#include <cstdint>
#include <memory>
#include <string>

#include "data/models/CombatModel.h"
#include "data/models/IChatMessage.h"
#include "data/models/PlayerModel.h"
#include "foundation/core/BaseBehaviour.h"
#include "foundation/core/Logger.h"
#include "platform/core/Template.h"
#include "platform/ui/Graphic.h"
#include "social/ChatMessages.h"
#include "data/models/TroopsRecordModel.h"

class IChatMessageView {
 public:
  virtual ~IChatMessageView() = default;
  virtual std::int64_t GetId() const = 0;
  virtual void SetMessage(const std::shared_ptr<IChatMessage>& message) = 0;
};

class UI_Chat_Element : public BaseBehaviour, public IChatMessageView {
 public:
  std::int64_t id = 0;  // the message shown

  std::int64_t GetId() const override { return id; }

  void Init(const IChatMessage& message) { id = message.GetId(); }
  static std::string GetDate(std::int64_t millis) { return ChatTexts::GetDate(millis); }
  static std::string GetCommanderName(const PlayerModel* player) { return ChatTexts::GetCommanderName(player); }

  // The message as kind T, or null with an error naming both classes.
  template <class T>
  static std::shared_ptr<T> Cast(const std::shared_ptr<IChatMessage>& message) {
    if (!message) {
      Engine::Logger::LogError("null chat message");
      return nullptr;
    }
    auto cast = std::dynamic_pointer_cast<T>(message);
    if (!cast) {
      const auto* typed = dynamic_cast<const Engine::TypedObject*>(message.get());
      Engine::Logger::LogError("expected chat message of type " + std::string(T::kTypeName) + ", but received " +
                               (typed != nullptr ? std::string(typed->TypeName()) : std::string("IChatMessage")));
    }
    return cast;
  }
};

class UI_Chat_Element_Message : public UI_Chat_Element {
 public:
  ENGINE_TYPE_NAME(UI_Chat_Element_Message)
  platform::Ref<platform::Text> _textMessage;
  void SetMessage(const std::shared_ptr<IChatMessage>& message) override;
};

class UI_Chat_BattleReport : public UI_Chat_Element {
 public:
  ENGINE_TYPE_NAME(UI_Chat_BattleReport)
  platform::Ref<platform::Text> _textMessage;
  void SetMessage(const std::shared_ptr<IChatMessage>& message) override;
};

class UI_Chat_DemolishBuildingReport : public UI_Chat_Element {
 public:
  ENGINE_TYPE_NAME(UI_Chat_DemolishBuildingReport)
  platform::Ref<platform::Text> _textMessage;
  void SetMessage(const std::shared_ptr<IChatMessage>& message) override;
};

// One troop line of a combat report: the attacker's tile shows the army's size, the defender's the
// losses, the damage and, when every troop was lost, the all-killed mark.
class TroopsPreview : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(TroopsPreview)
  platform::Ref<platform::Image> uiImage;
  platform::Ref<platform::Text> uiTextUnitsCount;
  platform::Ref<platform::Text> uiTextKilledUnitsCount;
  platform::Ref<platform::Text> uiTextDamageCount;
  platform::Ref<platform::RectTransform> uiMarkKilledAll;

  void InitAttacker(const TroopsRecordModel& record);
  void InitDefender(const TroopsRecordModel& record);
};

class UI_Chat_CombatReport : public UI_Chat_Element {
 public:
  ENGINE_TYPE_NAME(UI_Chat_CombatReport)
  platform::Ref<platform::Text> uiTextDate;
  platform::Ref<platform::Text> uiTextAttack;
  platform::Ref<platform::Text> uiArmyNameAttacker;
  platform::Ref<platform::Text> uiArmyNameDefender;
  platform::Ref<platform::Text> uiTextCount;
  platform::Ref<platform::RectTransform> uiTroopsAttacker;
  platform::Ref<platform::RectTransform> uiTroopsDefender;
  platform::Template templateTroopsPreview;

  // An edit replaces the texts and every tile; a missing army record leaves its side empty.
  void SetMessage(const std::shared_ptr<IChatMessage>& message) override;
};

// The units lost at one cell, one line per troop kind, with a header coloured by whose units they were.
class UI_Chat_Element_KillFeed : public UI_Chat_Element {
 public:
  ENGINE_TYPE_NAME(UI_Chat_Element_KillFeed)
  static constexpr std::size_t kLineLength = 15;

  platform::Ref<platform::Text> _textContent;
  platform::Ref<platform::Image> _headerBackground;
  std::shared_ptr<UnitsKilledModel> model;

  // Filled through SetElement only.
  void SetMessage(const std::shared_ptr<IChatMessage>& /*message*/) override {}
  void SetElement(std::shared_ptr<UnitsKilledModel> record);
  // " <count>", padded with blanks to kLineLength, then the unit id; lines joined by line breaks.
  static std::string Lines(const UnitsKilledModel* record);
};
