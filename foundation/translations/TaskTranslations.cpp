/*
 * Converts the translation task through its field table and, when run, passes its fields to
 * The::localization().
 */
#include "foundation/translations/TaskTranslations.h"

#include "foundation/core/The.h"

std::shared_ptr<TaskTranslations> TaskTranslations::DeserializeJson(const Engine::ITovObjectPtr& source) {
  return Wire::ReadNew<TaskTranslations>(source);
}

Engine::JsonObjectPtr TaskTranslations::SerializeJson() const {
  // Passes the static kTypeName, where TaskKind passes the dynamic TypeName().
  return Wire::WriteTyped(*this, kTypeName);
}

TaskResult TaskTranslations::Update() {
  The::localization().Init(language, translations, supportedLanguages);
  return TaskResult::Done;
}
