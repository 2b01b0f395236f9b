#pragma once
// The client's one translation table (The.localization): every text a player reads is looked up here by
// key. A key without translation shows as the key itself and is reported to the server once per language.
// The table arrives with TaskTranslations; until then every key answers itself and nothing is reported.
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/events/EventListener.h"
#include "foundation/wire/Wire.h"

class TextPack {
 public:
  using Translations = Wire::Map<std::string, Wire::Text>;
  using Languages = Wire::List<Wire::Text>;

  // Triggered with the new language each time a table is loaded; made on first use, never logs.
  static EventListener<std::optional<std::string>>& OnLanguageChange();

  // Stores the given table, language and list (the very objects, not copies), then triggers
  // OnLanguageChange. The reported keys are kept.
  void Init(std::optional<std::string> language, Translations translations, Languages supportedLanguages);

  // The key's display text; the key itself when there is no table yet (nothing reported), when its text is
  // absent (nothing reported), or when the table lacks it (reported once).
  std::string Get(const std::string& key);
  std::string GetPlain(std::string text) const { return text; }
  // Get of the kind in lower case.
  std::string GetBuildingTitle(std::string_view buildingKind);
  // Get of "building.descr." + kind.
  std::string GetBuildingDescription(std::string_view buildingKind);
  // Get of "job." + service id.
  std::string GetJobTitle(std::string_view serviceId);

  const std::optional<std::string>& GetCurrentLanguage() const { return language; }
  const Languages& GetSupportedLanguages() const { return supportedLanguages; }

  // Asks the server for the language and forgets the reported keys; the table stays until the server's
  // answer brings a new one.
  void ChangeLanguage(const std::optional<std::string>& newLanguage);
  // Reports a missing key to the server unless it was reported since the last reset.
  void OnTranslationNotFound(const std::string& key);
  void cleanKnownUnknownKeysSet() { knownUnknownKeys.reset(); }

  // The two requests above go through the server layer, which sets these at start-up; until then a
  // language change and a missing key are not sent.
  // Asks the server for the language's table.
  static std::function<void(const std::optional<std::string>& language)> SelectLanguage;
  // Tells the server that the key has no translation in the language.
  static std::function<void(const std::string& key, const std::optional<std::string>& language)>
      InformUnknownTranslation;

 private:
  std::optional<std::string> language;
  Translations translations;
  Languages supportedLanguages;
  std::unique_ptr<std::unordered_set<std::string>> knownUnknownKeys;
};
