#pragma once
// A dropdown: a list of options and the index of the chosen one, shown in its caption.
//
// The value names an option (0 when there are none), or is kNothing (-1): nothing chosen, an empty caption.
// SetValue keeps it within the options and raises onValueChanged when it changes, SetValueWithoutNotify
// changes it silently. A click opens the option list (one button per option under the dropdown's root
// canvas); choosing one raises onItemChosen with its index, then sets the value (onValueChanged when the
// index differs) and closes the list.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Sprite;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<const Sprite> image;
  };

  static constexpr int kNothing = -1;

  Signal<int> onValueChanged;
  // The player chose an option, also the one already chosen.
  Signal<int> onItemChosen;
  // Shows the chosen option's text; may be unset.
  Ref<Text> captionText;

  const std::vector<OptionData>& options() const { return options_; }
  // Replaces the options; the value is kept within the new ones (silently) and the caption refreshed.
  void SetOptions(std::vector<OptionData> options);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();

  int value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  void RefreshShownValue();
  // What a click on option index does; an index outside the options is ignored.
  void Choose(int index);

  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;

 private:
  void Set(int value, bool notify);
  int Clamped(int value) const;

  std::vector<OptionData> options_;
  int value_ = 0;
  Ref<GameObject> list_;
};

}  // namespace platform
