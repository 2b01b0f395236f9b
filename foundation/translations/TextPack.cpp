/*
 * Looks up display texts by key in the table that Init stores, and falls back to the key itself.
 * The title, description and job helpers only build a key and pass it to Get. Missing keys go
 * through OnTranslationNotFound, whose set of known keys holds back repeats until it is reset.
 */
#include "foundation/translations/TextPack.h"

#include <utility>

std::function<void(const std::optional<std::string>& language)> TextPack::SelectLanguage;
std::function<void(const std::string& key, const std::optional<std::string>& language)>
    TextPack::InformUnknownTranslation;

EventListener<std::optional<std::string>>& TextPack::OnLanguageChange() {
  // No logger: the channel never logs.
  static EventListener<std::optional<std::string>> channel("OnLanguageChange", nullptr);
  return channel;
}

void TextPack::Init(std::optional<std::string> newLanguage, Translations newTranslations,
                    Languages languages) {
  language = std::move(newLanguage);
  translations = std::move(newTranslations);
  supportedLanguages = std::move(languages);
  // Comes last, so that a listener that calls Get already reads the new table.
  OnLanguageChange().Trigger(language);
}

std::string TextPack::Get(const std::string& key) {
  if (!translations) return key;
  // A null pointer means the table lacks the key; an entry without text is still an entry and is
  // not reported.
  if (const Wire::Text* text = translations->Find(key)) return text->has_value() ? **text : key;
  OnTranslationNotFound(key);
  return key;
}

std::string TextPack::GetBuildingTitle(std::string_view buildingKind) {
  std::string key(buildingKind);
  // Building kinds are ASCII identifiers; the locale plays no part.
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return Get(key);
}

std::string TextPack::GetBuildingDescription(std::string_view buildingKind) {
  return Get("building.descr." + std::string(buildingKind));
}

std::string TextPack::GetJobTitle(std::string_view serviceId) {
  return Get("job." + std::string(serviceId));
}

void TextPack::ChangeLanguage(const std::optional<std::string>& newLanguage) {
  if (SelectLanguage) SelectLanguage(newLanguage);
  knownUnknownKeys.reset();
}

void TextPack::OnTranslationNotFound(const std::string& key) {
  if (!knownUnknownKeys) knownUnknownKeys = std::make_unique<std::unordered_set<std::string>>();
  // The second member is false when the key was already in the set, which ends a repeat here.
  if (!knownUnknownKeys->insert(key).second) return;
  if (InformUnknownTranslation) InformUnknownTranslation(key, language);
}
