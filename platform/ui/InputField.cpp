/*
 * Edits a UTF-8 string at a byte-offset caret. OnUpdateSelected reads the frame's keys and typed
 * characters while the field is focused and passes them to Insert, Backspace and DeleteForward,
 * which build the new string and hand it to Set. Set applies the line and length rules, updates
 * the shown components and raises onValueChanged.
 */
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// In "aé" (three bytes), offset 3 steps back over the continuation byte at 2 and gives 1.
std::size_t PreviousBoundary(const std::string& s, std::size_t at) {
  if (at == 0) return 0;
  std::size_t i = at - 1;
  while (i > 0 && IsContinuation(s[i])) --i;
  return i;
}

std::size_t NextBoundary(const std::string& s, std::size_t at) {
  if (at >= s.size()) return s.size();
  std::size_t i = at + 1;
  while (i < s.size() && IsContinuation(s[i])) ++i;
  return i;
}

std::size_t CodePoints(std::string_view s) {
  std::size_t n = 0;
  for (char c : s) {
    if (!IsContinuation(c)) ++n;
  }
  return n;
}

}  // namespace

void InputField::Set(const std::string& text, bool notify) {
  std::string value = text;
  if (lineType == LineType::SingleLine) std::erase(value, '\n');
  if (characterLimit > 0) {
    std::size_t count = 0;
    // Cuts at the start of the first character over the limit: with limit 2, "aéb" is cut at byte
    // 3 and keeps "aé".
    for (std::size_t i = 0; i < value.size(); i = NextBoundary(value, i)) {
      if (++count > static_cast<std::size_t>(characterLimit)) {
        value.resize(i);
        break;
      }
    }
  }
  // Done before the equality return, so an unfocused field's caret goes to the end even when the
  // text is unchanged.
  if (caret_ > value.size() || !focused_) caret_ = value.size();
  if (value == text_) return;
  text_ = std::move(value);
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
  if (Text* label = textComponent.get()) label->text = text_;
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  focused_ = true;
  caret_ = text_.size();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the signal, so a handler that deactivates the field again does not raise
  // onEndEdit twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
}

void InputField::OnDeselect() {
  DeactivateInputField();
  Selectable::OnDeselect();
}

void InputField::OnUpdateSelected() {
  if (!focused_) return;
  if (!readOnly) {
    if (Input::GetKeyDown(KeyCode::Delete)) DeleteForward();
    if (Input::GetKeyDown(KeyCode::LeftArrow)) caret_ = PreviousBoundary(text_, caret_);
    if (Input::GetKeyDown(KeyCode::RightArrow)) caret_ = NextBoundary(text_, caret_);
    if (Input::GetKeyDown(KeyCode::Home)) caret_ = 0;
    if (Input::GetKeyDown(KeyCode::End)) caret_ = text_.size();
  }
  const std::string& typed = Input::inputString();
  std::size_t start = 0;
  // Runs one step past the end to flush the last run of plain characters. For "ab\bc" it inserts
  // "ab", removes "b", then inserts "c", which leaves "ac".
  for (std::size_t i = 0; i <= typed.size(); ++i) {
    bool control = i < typed.size() && (typed[i] == '\b' || typed[i] == '\n');
    if (i < typed.size() && !control) continue;
    if (!readOnly && i > start) Insert(std::string_view(typed).substr(start, i - start));
    start = i + 1;
    if (!control) break;
    if (typed[i] == '\b') {
      if (!readOnly) Backspace();
    } else if (lineType == LineType::SingleLine) {
      // Return ends the edit of a read-only field too.
      DeactivateInputField();
      return;  // the rest of the frame's typing belongs to no edit
    } else if (!readOnly) {
      Insert("\n");
    }
  }
}

void InputField::Insert(std::string_view characters) {
  std::string filtered;
  for (char c : characters) {
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\n') filtered += c;
  }
  if (characterLimit > 0) {
    // The min keeps the unsigned subtraction from wrapping when the text is already over a limit
    // lowered later: limit 5 with 7 characters leaves room 0.
    std::size_t room = static_cast<std::size_t>(characterLimit) - std::min(CodePoints(text_), static_cast<std::size_t>(characterLimit));
    std::size_t cut = 0;
    for (std::size_t n = 0; cut < filtered.size() && n < room; ++n) cut = NextBoundary(filtered, cut);
    filtered.resize(cut);
  }
  if (filtered.empty()) return;
  std::string next = text_;
  next.insert(caret_, filtered);
  std::size_t caret = caret_ + filtered.size();
  Set(next, true);
  // Set does not advance the caret of a focused field, so it is moved past the inserted bytes
  // here.
  caret_ = caret;
}

void InputField::Backspace() {
  if (caret_ == 0) return;
  std::size_t from = PreviousBoundary(text_, caret_);
  std::string next = text_;
  next.erase(from, caret_ - from);
  // Moved before Set, so onValueChanged handlers already see the new caret.
  caret_ = from;
  Set(next, true);
}

void InputField::DeleteForward() {
  if (caret_ >= text_.size()) return;
  std::size_t to = NextBoundary(text_, caret_);
  std::string next = text_;
  next.erase(caret_, to - caret_);
  Set(next, true);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Brings the label and placeholder in line with text_, since Set skips Show when the text is
  // unchanged.
  Show();
}

void InputField::OnDisable() {
  // Disabling during an edit ends it and raises onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

}  // namespace platform
