#pragma once
// Field kinds for time values in seconds: a readable duration, the clock time that many seconds from now,
// a running countdown with progress bar and switched objects, and a translated label that counts down
// once per second of game time. Every count runs on the client's clocks from the moment the value arrives.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/core/Timers.h"
#include "presentation/gui/fields/TextFields.h"

class GuiFieldTime : public GuiFieldInt {
 public:
  ENGINE_TYPE_NAME(GuiFieldTime)

  platform::Ref<platform::Text> _label;
  bool showApproximationSign = false;

  // "~ " or one space, then the readable time.
  void SetValue(int64_t seconds) override;

 protected:
  void Awake() override;
};

// Shows now + the seconds as "HH:mm" of the local clock, rewritten at each fixed step.
class GuiFieldAbsoluteTime : public GuiFieldInt {
 public:
  ENGINE_TYPE_NAME(GuiFieldAbsoluteTime)

  platform::Ref<platform::Text> _label;
  int64_t totalSecondsFromNow = 0;

  void SetValue(int64_t seconds) override;
  void Refresh();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int fixedHook_ = 0;
};

class GuiFieldTimeOld : public GuiField {
 public:
  ENGINE_TYPE_NAME(GuiFieldTimeOld)

  struct ToggleComponent {
    // Shown while time is left when true, once the time is over when false.
    bool active = true;
    platform::Ref<platform::GameObject> toggledObject;
  };

  bool _updateTime = false;
  std::vector<ToggleComponent> _toggle;
  platform::Ref<platform::Text> _text;
  platform::Ref<UI_Text> _textB;
  platform::Ref<UI_Progress> _progress;
  std::optional<Engine::Timer> _timer;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  void UpdateGraphics();

 protected:
  void OnEnable() override;
  void Update() override;
};

class GuiFieldCountDownLabel : public GuiFieldTranslatableLabel {
 public:
  ENGINE_TYPE_NAME(GuiFieldCountDownLabel)

  // Whole seconds left.
  int64_t value = 0;

  void SetValueToFieldImpl(const Engine::ITovValuePtr& value) override;
  int Validate(const Engine::ITovValuePtr& value, const std::string& prefix) override;
  // The translation of `key` with the readable time left as {0}; the readable time alone without a key.
  void ShowTranslation() override;
  bool IsTicking() const;

 protected:
  void OnDestroy() override;

 private:
  void Tick();
  void StopTicking();

  int tick_ = 0;
};
