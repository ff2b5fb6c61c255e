#pragma once
// The German agreement tables: the words that a key puts before or after a value for each
// agreement code, the verbs with their plurals, the competition phrases and the position words.

#include <span>
#include <string>

// The German agreement codes: 0 a bare name, 1 masculine, 2 feminine, 3 neuter, 4 plural.
constexpr int german_code_count = 5;
constexpr int german_feminine = 2;
constexpr int german_plural = 4;

// A key and the text it adds for each agreement code.
struct GermanKeyTexts {
  const char* key;
  const char* texts[german_code_count];
};

// A verb key (its singular) and the plural that a plural name takes.
struct GermanVerb {
  const char* key;
  const char* plural;
};

// A key that names the scope of a competition, and its phrase for each scope code: national,
// international, European, Asian, African, North American, South American, Oceanian, league, cup.
struct GermanScopePhrases {
  const char* key;
  const char* phrases[10];
};

// Pre keys: articles and prepositions, and the verbs that come before the name.
extern const std::span<const GermanKeyTexts> german_articles;
extern const std::span<const GermanVerb> german_verbs_before;

// Post keys of the first run: competition scopes, fixed texts for each code, verbs whose plural
// only a plural name takes, and verbs that a feminine name takes in the plural too.
extern const std::span<const GermanScopePhrases> german_scopes;
extern const std::span<const GermanKeyTexts> german_texts_after;
extern const std::span<const GermanVerb> german_verbs_after;
extern const std::span<const GermanVerb> german_verbs_after_feminine_plural;

// Post keys of the second run, which is read after the first and overrides it where both know a
// key: the verbs of the match reports, which pair with the pre-key verbs.
extern const std::span<const GermanVerb> german_verbs_after_second_run;

// Replaces `word` with its form `form` (1 to 3) when it is a base form (an adjective in its strong
// nominative, "schneller Verteidiger") of the position table: 1 is the weak form ending in en
// ("schnellen Verteidiger"), 2 the weak nominative ending in e ("schnelle Verteidiger"), 3 the
// strong dative ending in em ("schnellem Verteidiger"). Other words and forms leave it unchanged.
void to_german_position(std::string& word, int form);
