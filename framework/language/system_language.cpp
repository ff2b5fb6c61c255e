#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/language/language.h"

namespace {

struct LocaleLanguage {
  std::string_view code;  // the locale's language, as in "fr" of fr_FR.UTF-8
  int language;
};

constexpr LocaleLanguage locale_languages[] = {
    {"da", language_danish},     {"de", language_german},    {"es", language_spanish},
    {"fr", language_french},     {"it", language_italian},   {"nl", language_dutch},
    {"no", language_norwegian},  {"nb", language_norwegian}, {"nn", language_norwegian},
    {"pt", language_portuguese}, {"sv", language_swedish},
};

// The locale that messages are shown in: the first of the variables that is set and not empty.
std::string message_locale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return "";
}

}  // namespace

int system_language() {
  const std::string locale = message_locale();
  const std::string_view code = std::string_view(locale).substr(0, locale.find_first_of("_.@"));
  if (code == "en") return locale.rfind("en_US", 0) == 0 ? language_english_us : language_english;
  for (const LocaleLanguage& known : locale_languages)
    if (code == known.code) return known.language;
  return language_english;
}
