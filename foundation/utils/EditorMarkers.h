#pragma once
// Markers that annotate fields of components and data assets for the editor's checks and drawing. They do
// nothing at run time (there is no editor in the client); they are kept as plain values so a data-asset
// checker can read them.

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Engine {

// The field must be set; a list with the given length when one is given (-1: any).
struct Required {
  std::string message;
  int requiredArrayLength = -1;
  bool isWarning = false;
  Required() = default;
  explicit Required(std::string text) : message(std::move(text)) {}
  explicit Required(int arrayLength) : requiredArrayLength(arrayLength) {}
  Required(std::string text, bool warning) : message(std::move(text)), isWarning(warning) {}
};

// At least one field of each named group must be set.
struct RequireAnyOfAttribute {
  std::vector<std::string> groups;
  explicit RequireAnyOfAttribute(std::vector<std::string> names) : groups(std::move(names)) {}
};

// The field may stay empty.
struct Optional {
  std::string message;
  Optional() = default;
  explicit Optional(std::string text) : message(std::move(text)) {}
};

// The field is no longer used.
struct Outdated {
  std::string message;
  Outdated() = default;
  explicit Outdated(std::string text) : message(std::move(text)) {}
};

// Shown but not editable.
struct ReadonlyAttribute {};

struct CommentAttribute {
  std::string comment;
  explicit CommentAttribute(std::string text) : comment(std::move(text)) {}
};

// Draws a list as a grid of the named columns; the type is the editor's only.
struct GridAttribute {
  float width = 0.0f;
  std::vector<std::string> propertyNames;
  bool showTitles = false;
  GridAttribute(float w, std::vector<std::string> names) : width(w), propertyNames(std::move(names)) {}
  explicit GridAttribute(std::vector<std::string> names) : propertyNames(std::move(names)) {}
  GridAttribute(const std::type_info& /*type*/, bool titles) : showTitles(titles) {}
  GridAttribute(float w, const std::type_info& /*type*/, bool titles) : width(w), showTitles(titles) {}
};

// Components without run-time behaviour: a sort marker, and references that exercise the markers above.
class ObjectsAlphaNumericSort : public platform::Component {};

class IntegrityTest : public platform::Component {
 public:
  platform::Ref<IntegrityTest> _default;
  platform::Ref<IntegrityTest> group1A;
  platform::Ref<IntegrityTest> group1B;
  platform::Ref<IntegrityTest> group2;
  platform::Ref<IntegrityTest> group3A;
  platform::Ref<IntegrityTest> group3B;
  platform::Ref<IntegrityTest> group4CanFail;
  platform::Ref<IntegrityTest> requiredItIsOkToFail;
  platform::Ref<IntegrityTest> requiredOk;
};

}  // namespace Engine
