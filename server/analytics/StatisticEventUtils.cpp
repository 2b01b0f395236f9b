#include "server/analytics/StatisticEventUtils.h"

#include <locale.h>
#include <wctype.h>

#include "foundation/utils/Utf16.h"
#include "server/analytics/CustomAnalyticsEvent.h"

namespace {

// Unicode letter case from the C library's built-in UTF-8 locale, made once and used explicitly, so neither
// the process locale nor the user's environment changes an event name. Where the library has no such
// locale, only ASCII letters have case.
locale_t UnicodeCase() {
  static const locale_t locale = [] {
    locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return made != static_cast<locale_t>(nullptr) ? made : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  return locale;
}

bool IsUpper(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z';
  return iswupper_l(static_cast<wint_t>(c), UnicodeCase()) != 0;
}

char32_t ToLower(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), UnicodeCase()));
}

}  // namespace

std::string StatisticEventUtils::StringFormatForEvent(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const char32_t c = Utf16::DecodeUtf8(text, pos);
    if (!first && IsUpper(c)) out += '_';
    Utf16::AppendUtf8(out, ToLower(c));
    first = false;
  }
  return out;
}

std::vector<platform::AnalyticsParameter> StatisticEventUtils::ConvertToFirebaseParameters(
    const Wire::List<std::shared_ptr<EventParameter>>& list) {
  std::vector<platform::AnalyticsParameter> converted;
  if (!list) return converted;
  converted.reserve(list->size());
  for (const auto& parameter : *list) {
    if (!parameter) continue;
    converted.push_back({StringFormatForEvent(parameter->name.value_or(std::string())),
                         StringFormatForEvent(parameter->value.value_or(std::string()))});
  }
  return converted;
}
