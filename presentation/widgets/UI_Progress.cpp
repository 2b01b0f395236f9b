/*
 * Turns fractions into bar geometry, colour and text. Inputs pass through Clamp01 before they are
 * stored, so the layout code can count on 0 to 1. UI_Stats::SetValue drives both bars and the
 * label from one set of numbers.
 */
#include "presentation/widgets/UI_Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/core/AppService.h"
#include "foundation/utils/Format.h"

namespace {

float Clamp01(float value) {
  // std::clamp would hand NaN back, since its comparisons with NaN are false.
  if (std::isnan(value)) return 0.0f;
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

float UI_Progress::percentage() const {
  return Clamp01(_percentage);
}

void UI_Progress::SetPercentage(float p) {
  _percentage = Clamp01(p);
  platform::RectTransform* bar = _fillBar.get();
  platform::RectTransform* frame = _fillFrame.get();
  if (bar == nullptr || frame == nullptr) return;
  switch (_fillType) {
    case FillType::Scale:
      bar->SetAnchorMin({0.0f, 0.0f});
      bar->SetAnchorMax({1.0f, 1.0f});
      bar->SetPivot({0.0f, 0.0f});
      bar->SetAnchoredPosition({0.0f, 0.0f});
      bar->SetSizeDelta({0.0f, 0.0f});
      // The pivot at the left edge keeps that side fixed while the scale shrinks the bar.
      bar->SetLocalScale({_percentage, 1.0f, 1.0f});
      break;
    case FillType::Size:
      bar->SetAnchorMin({0.0f, 0.0f});
      bar->SetAnchorMax({0.0f, 1.0f});
      bar->SetPivot({0.0f, 0.0f});
      bar->SetAnchoredPosition({0.0f, 0.0f});
      bar->SetLocalScale({1.0f, 1.0f, 1.0f});
      // With both horizontal anchors at 0 the size delta is the width itself: a frame 200 wide at
      // 0.25 gives 50.
      bar->SetSizeDelta({frame->rect().width * _percentage, bar->sizeDelta().y});
      break;
    case FillType::Fill:
      if (!imageLookedUp_) {
        _cachedImage = bar->gameObject()->GetComponent<platform::Image>();
        imageLookedUp_ = true;
      }
      if (platform::Image* image = _cachedImage.get()) {
        image->SetFillAmount(_percentage * 0.5f);
      } else {
        // Without an image the gradient step below is skipped too.
        return;
      }
      break;
  }
  if (platform::Graphic* graphic = _sliderGraphic.get(); graphic != nullptr && _sliderGradient) {
    graphic->color = _sliderGradient->value().Evaluate(_percentage);
  }
}

void UI_Stats::Fill(platform::RectTransform* bar, float value) {
  platform::RectTransform* frame = _fillFrame.get();
  if (bar == nullptr || frame == nullptr) return;
  bar->SetSizeDelta({frame->rect().width * value, bar->sizeDelta().y});
}

void UI_Stats::SetPercentage(float value) {
  _percentage = Clamp01(value);
  Fill(_fillBar.get(), _percentage);
}

void UI_Stats::SetPercentageAddition(float value) {
  _percentageAddition = Clamp01(value);
  Fill(_fillBarAddition.get(), _percentageAddition);
}

void UI_Stats::SetValue(int current, int addition, int max) {
  // Float division copes with a max of 0: 5 / 0 is infinite and shows full, 0 / 0 is NaN and shows
  // empty.
  SetPercentage(static_cast<float>(current) / static_cast<float>(max));
  SetPercentageAddition(static_cast<float>(addition) / static_cast<float>(max));
  SetText(current, addition);
}

void UI_Stats::SetText(int value, int addition) {
  if (addition == 0) {
    SetText(AppService::GetCurrencyString(value));
    return;
  }
  // Widened first, because the magnitude of the lowest int does not fit in an int; the sign is
  // printed separately.
  const int64_t magnitude = std::llabs(static_cast<int64_t>(addition));
  SetText(Engine::Format("{0} {1} {2}", AppService::GetCurrencyString(value), addition > 0 ? "+" : "-",
                         AppService::GetCurrencyString(magnitude)));
}

void UI_Stats::SetText(const std::string& text) {
  if (platform::Text* label = _text.get()) label->text = text;
}
