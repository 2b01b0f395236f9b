#pragma once
// A node of the data-bound GUI: a scene component whose entity id is the JSON key it stands for, with the
// entity log through which every GUI component reports problems of its scene data.

#include <string>
#include <string_view>

#include "foundation/core/BaseBehaviour.h"
#include "foundation/json/JsonValue.h"
#include "presentation/gui/IGuiEntity.h"

class GuiEntity : public BaseBehaviour, public IGuiEntity {
 public:
  ENGINE_TYPE_NAME(GuiEntity)

  // The JSON key; empty when unset.
  std::string entityId;

  // Class name + "[" + entityId + "]", as GuiPanel[reward].
  std::string ToString() const override;
  std::string GetEntityId() const override { return entityId; }
  // A hook for messages to the entity; nothing overrides or sends any yet.
  virtual void ProcessMessage(const Engine::JsonObjectPtr& message) {}

  // prefix + "<color=#000088>" + ToString() + "</color>: " + message to the engine log, written when the
  // level's switch is on or when forced. The context is not shown: the engine log has no object links.
  void Info(std::string_view message, const platform::Object* context = nullptr, std::string_view prefix = {},
            bool forceLogging = false) const;
  void Warning(std::string_view message, const platform::Object* context = nullptr,
               std::string_view prefix = {}, bool forceLogging = false) const;
  void Error(std::string_view message, const platform::Object* context = nullptr,
             std::string_view prefix = {}, bool forceLogging = false) const;

  // The switches of the three levels, from Package; tests turn them on to read the diagnostics.
  struct LogSwitches {
    bool infos;
    bool warnings;
    bool errors;
  };
  static LogSwitches logSwitches();
  static void SetLogSwitchesForTesting(LogSwitches switches);
  static void ResetLogSwitchesForTesting();

 private:
  std::string Line(std::string_view message, std::string_view prefix) const;
};
