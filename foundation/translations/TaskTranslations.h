#pragma once
// The task that delivers the translation table of the current language and the languages the server
// offers; running it loads them into The.localization.

#include <memory>
#include <string>

#include "foundation/wire/Wire.h"
#include "foundation/json/ITovValue.h"
#include "foundation/json/JsonValue.h"
#include "foundation/translations/TextPack.h"
#include "foundation/tasks/Task.h"

class TaskTranslations : public Task {
 public:
  ENGINE_TYPE_NAME(TaskTranslations)

  Wire::Text language;
  TextPack::Translations translations;  // a translation value that is not a text loads as absent
  TextPack::Languages supportedLanguages;
  WIRE_FIELDS(TaskTranslations, language, translations, supportedLanguages)

  // Null for a null object; a missing "translations" object or "supportedLanguages" array leaves it absent.
  static std::shared_ptr<TaskTranslations> DeserializeJson(const Engine::ITovObjectPtr& source);
  // "_t" first, then the members that are present; absent translation values are left out.
  Engine::JsonObjectPtr SerializeJson() const override;
  std::string Serialize() const override { return Wire::Print(SerializeJson()); }

  // Loads the table into The.localization; done in its first update.
  TaskResult Update() override;

  // The same language text and the very same map and list (or both absent).
  bool Equals(const TaskTranslations& other) const { return Wire::FieldsEqual(*this, other); }
  // Through the task base too, so a comparison of two tasks uses the same rule.
  bool Equals(const Task& other) const override {
    const auto* same = dynamic_cast<const TaskTranslations*>(&other);
    return same != nullptr && Equals(*same);
  }
  Wire::HashCode GetHashCode() const override { return Wire::FieldsHash(*this); }
  friend bool operator==(const TaskTranslations& a, const TaskTranslations& b) {
    return &a == &b || a.Equals(b);
  }
};
