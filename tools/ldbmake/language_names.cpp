/*
 * Maps between language numbers and their tags or names through two tables: one gives each number
 * its single tag and name for output, the other accepts several primary subtags on input. Reading
 * is thus broader than writing: "nn_NO" is read as Norwegian, whose own tag is "nb".
 */
#include "tools/ldbmake/language_names.h"

#include <array>

#include "base/ascii_case.h"
#include "framework/language/languages.h"

namespace {

struct LanguageName {
  const char* tag;
  const char* name;
};

// Indexed by the language number.
constexpr std::array<LanguageName, language_count> language_names = {{
    {"", "English"},
    {"en_US", "English (US)"},
    {"fr", "French"},
    {"de", "German"},
    {"it", "Italian"},
    {"es", "Spanish"},
    {"da", "Danish"},
    {"nl", "Dutch"},
    {"nb", "Norwegian"},
    {"pt", "Portuguese"},
    {"sv", "Swedish"},
}};

// Primary language subtags that stand for a column whatever their region.
struct PrimaryTag {
  const char* primary;
  int language;
};
// English is absent because its column depends on the region.
constexpr PrimaryTag primary_tags[] = {
    {"fr", language_french},     {"de", language_german},    {"it", language_italian},
    {"es", language_spanish},    {"da", language_danish},    {"nl", language_dutch},
    {"nb", language_norwegian},  {"no", language_norwegian}, {"nn", language_norwegian},
    {"pt", language_portuguese}, {"sv", language_swedish},
};

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = ascii_lower(c);
  return result;
}

}  // namespace

int language_of_tag(std::string_view tag) {
  const std::string folded = lower(tag);
  const size_t separator = folded.find_first_of("_-");
  // Split at the first separator: "pt-BR" gives "pt" and "br". A tag without one is all primary,
  // with an empty region.
  const std::string primary = folded.substr(0, separator);
  const std::string region = separator == std::string::npos ? "" : folded.substr(separator + 1);
  // Only the exact region "us" has a column; plain "en" and "en_GB" give -1.
  if (primary == "en") return region == "us" ? language_english_us : -1;
  for (const PrimaryTag& known : primary_tags)
    if (primary == known.primary) return known.language;
  return -1;
}

std::string tag_of_language(int language) {
  // Number 0, the source language, counts as having no tag; the dump's check of column codes
  // relies on the empty result.
  if (language < 1 || language >= language_count) return "";
  return language_names[size_t(language)].tag;
}

std::string name_of_language(int language) {
  if (language < 0 || language >= language_count) return "";
  return language_names[size_t(language)].name;
}

std::string known_language_tags() {
  std::string tags;
  for (int language = 1; language < language_count; ++language)
    tags += (language > 1 ? ", " : "") + tag_of_language(language);
  return tags;
}
