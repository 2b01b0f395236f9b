#pragma once
// The base of the asset classes that turn a server value into display texts. The client defines no kind of
// it yet.

#include <optional>
#include <string>
#include <vector>

#include "foundation/json/ITovValue.h"

class TextDecorator {
 public:
  using Texts = std::vector<std::string>;

  virtual ~TextDecorator() = default;

  // One display text made from the texts.
  virtual std::string GetText(const Texts& texts) const = 0;

  // The texts of a value by its kind; nothing for an absent value. Integers become currency texts, numbers
  // their general form, booleans "True" or "False"; an object gives the texts of its "values" array, or one
  // empty text. An item that holds no text gives the empty text.
  static std::optional<Texts> ValueToStrings(const Engine::ITovValuePtr& value);
  // The first text; nothing for an absent or empty list.
  static std::optional<std::string> GetFirstText(const std::optional<Texts>& texts);
};
