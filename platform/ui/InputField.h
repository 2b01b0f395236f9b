#pragma once
// A one-line (or multi-line) text input. A click selects it and starts the edit; while editing, the text
// typed in each frame (Input::inputString, with Backspace and Return among the characters) and the editing
// keys (Delete, the left and right arrows, Home, End) change the text at the caret. Return ends a one-line
// edit, and so does losing the selection: onEndEdit is raised once per edit. A read-only field takes no
// typing. SetText raises onValueChanged when the text changes; SetTextWithoutNotify does not.
// The text component shows the text; the placeholder shows while the text is empty.

#include <string>

#include "platform/core/Signal.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Text;

class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
 public:
  enum class LineType { SingleLine, MultiLineNewline };

  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  // Most characters (code points) the text may hold; 0: no limit.
  int characterLimit = 0;

  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { Set(text, true); }
  void SetTextWithoutNotify(const std::string& text) { Set(text, false); }

  bool isFocused() const { return focused_; }
  // Byte offset of the caret in the text (always on a character boundary).
  std::size_t caretPosition() const { return caret_; }
  void ActivateInputField();
  void DeactivateInputField();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnUpdateSelected() override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(const std::string& text, bool notify);
  void Show();
  void Insert(std::string_view characters);
  void Backspace();
  void DeleteForward();

  std::string text_;
  std::size_t caret_ = 0;
  bool focused_ = false;
};

}  // namespace platform
