#pragma once
// Bars that show a fraction: UI_Progress in one of three ways, UI_Stats as a value bar with a bonus bar and
// a text of the value with its signed bonus.

#include <memory>
#include <string>

#include "data/assets/SO_Values.h"
#include "foundation/core/BaseBehaviour.h"
#include "platform/render/RectTransform.h"
#include "platform/ui/Graphic.h"

class UI_Progress : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_Progress)

  // Scale stretches the bar over the frame and scales it; Size gives it a share of the frame's width; Fill
  // sets its image's fill amount (a full bar fills half the image's range).
  enum class FillType { Scale = 0, Size = 1, Fill = 2 };

  FillType _fillType = FillType::Scale;
  platform::Ref<platform::RectTransform> _fillFrame;
  platform::Ref<platform::RectTransform> _fillBar;
  platform::Ref<platform::Graphic> _sliderGraphic;
  std::shared_ptr<SO_Gradient> _sliderGradient;

  float percentage() const;
  // Stores p clamped to 0..1 (NaN as 0) and lays the bar out; without both bar and frame only stores it.
  void SetPercentage(float p);
  FillType fillType() const { return _fillType; }

 private:
  float _percentage = 0.0f;
  platform::Ref<platform::Image> _cachedImage;
  bool imageLookedUp_ = false;
};

class UI_Stats : public BaseBehaviour {
 public:
  ENGINE_TYPE_NAME(UI_Stats)

  platform::Ref<platform::RectTransform> _fillFrame;
  platform::Ref<platform::RectTransform> _fillBar;
  platform::Ref<platform::RectTransform> _fillBarAddition;
  platform::Ref<platform::Text> _text;

  float percentage() const { return _percentage; }
  void SetPercentage(float value);
  float percentageAddition() const { return _percentageAddition; }
  void SetPercentageAddition(float value);

  void SetValue(int current, int max) { SetValue(current, 0, max); }
  void SetValue(int current, int addition, int max);
  // The currency text of the value; with an addition "value +addition" or "value - addition" as
  // "{0} {1} {2}".
  void SetText(int value) { SetText(value, 0); }
  void SetText(int value, int addition);
  void SetText(const std::string& text);

 private:
  void Fill(platform::RectTransform* bar, float value);

  float _percentage = 0.0f;
  float _percentageAddition = 0.0f;
};
