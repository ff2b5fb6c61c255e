// French agreement: articles and prepositions before a value, verbs after it that agree with
// the value's gender and number, and the contraction of "de le" and "à le" in the result.

#include <string>
#include <string_view>

#include "base/windows_1252_literal.h"
#include "framework/language/agreement.h"

namespace {

// French agreement codes: 0 no article, 1 feminine singular, 2 masculine singular, 3 plural,
// 4 feminine singular and 5 masculine singular before a vowel (elided article).
constexpr int code_count = 6;
constexpr int plural_code = 3;

constexpr const char* unknown_pre_message =
    "get_argument_string()....Unrecognised pre gender string ( French ): %s";
constexpr const char* unknown_post_message =
    "get_argument_string()....Unrecognised post gender string ( French ) : %s";

enum class Code { first, second };

int code_of(const Agreement& call, Code code) {
  return code == Code::first ? call.first_code : call.second_code;
}

bool begins_with_one_of(std::string_view word, std::string_view letters) {
  return !word.empty() && letters.find(word[0]) != std::string_view::npos;
}

bool case_key(Agreement& call) {
  if (call.pre_key == "upper") {
    upper_first(call.word);
  } else if (call.pre_key == "lower") {
    lower_all(call.word);
  } else {
    return false;
  }
  return true;
}

// Keys whose article depends only on whether the word begins with a lower-case vowel.
struct FirstLetterKey {
  std::string_view key;
  const char* before_vowel;
  const char* otherwise;
  bool month;  // the word is a month name, written in lower case after "de"
};

constexpr FirstLetterKey first_letter_keys[] = {
    {"La position", "L'", "Le ", false},
    {"la position", "l'", "le ", false},
    {"de month", "d'", "de ", true},
};

bool first_letter_key(Agreement& call) {
  for (const FirstLetterKey& entry : first_letter_keys) {
    if (call.pre_key != entry.key) continue;
    if (entry.month && !call.word.empty() && call.word[0] >= 'A' && call.word[0] <= 'Z')
      call.word[0] = static_cast<char>(call.word[0] + 32);
    call.pre_text = begins_with_one_of(call.word, "aeiou") ? entry.before_vowel : entry.otherwise;
    return true;
  }
  return false;
}

struct CodeKey {
  std::string_view key;
  const char* texts[code_count];  // by agreement code
  Code code;
  // A bare name (code 0) elides the text when it begins with a vowel or y.
  const char* bare_before_vowel;
};

constexpr CodeKey code_keys[] = {
    {"la", {"", "la ", "le ", "les ", "l'", "l'"}, Code::first, nullptr},
    {"le", {"", "la ", "le ", "les ", "l'", "l'"}, Code::first, nullptr},
    {"La", {"", "La ", "Le ", "Les ", "L'", "L'"}, Code::first, nullptr},
    {"de la", {"de ", "de la ", "du ", "des ", "de l'", "de l'"}, Code::first, "d'"},
    {"à la"_cp1252,
     {"à "_cp1252, "à la "_cp1252, "au ", "aux ", "à l'"_cp1252, "à l'"_cp1252},
     Code::first,
     nullptr},
    {"au",
     {"à "_cp1252, "à la "_cp1252, "au ", "aux ", "à l'"_cp1252, "à l'"_cp1252},
     Code::first,
     nullptr},
    {"de nation", {"de ", "de ", "du ", "des ", "d'", "d'"}, Code::first, nullptr},
    {"denation", {"de ", "de ", "du ", "des ", "d'", "d'"}, Code::first, nullptr},
    {"en", {"en ", "en ", "au ", "aux ", "en ", "en "}, Code::first, nullptr},
    {"en Nation", {"à "_cp1252, "en ", "au ", "aux ", "en ", "en "}, Code::first, nullptr},
    {"en nation", {"à "_cp1252, "en ", "au ", "aux ", "en ", "en "}, Code::first, nullptr},
    {"FIXla", {"en ", "la ", "le ", "les ", "l'", "l'"}, Code::first, nullptr},
    {"FIXen",
     {"en ", "en ", "au ", "dans les ", "à l'"_cp1252, "à l'"_cp1252},
     Code::first,
     nullptr},
    {"équipe de"_cp1252,
     {"équipe de "_cp1252, "équipe de "_cp1252, "équipe du "_cp1252, "équipe des "_cp1252,
      "équipe d'"_cp1252, "équipe d'"_cp1252},
     Code::second,
     "équipe d'"_cp1252},
    {"Equipe de",
     {"Equipe de ", "Equipe de ", "Equipe du ", "Equipe des ", "Equipe d'", "Equipe d'"},
     Code::second,
     "Equipe d'"},
};

bool code_key(Agreement& call) {
  for (const CodeKey& entry : code_keys) {
    if (call.pre_key != entry.key) continue;
    const int code = code_of(call, entry.code);
    const bool elides =
        entry.bare_before_vowel && code == 0 && begins_with_one_of(call.word, "AEIOUYaeiouy");
    call.pre_text = elides ? entry.bare_before_vowel : from_table(entry.texts, code);
    return true;
  }
  return false;
}

void match_of(Agreement& call) {
  const bool friendly = starts_with(call.word, "Amical") || starts_with(call.word, "amical");
  call.pre_text = friendly ? "match " : "match de ";
}

// A stadium name's own article fuses with "à": "les Herbiers" becomes "aux Herbiers".
struct ArticleFusion {
  std::string_view article;
  std::string_view fused;
};

constexpr ArticleFusion stadium_articles[] = {
    {"les ", "aux "},
    {"Les ", "Aux "},
    {"le ", "au "},
    {"Le ", "Au "},
};

constexpr std::string_view stadium_nouns[] = {"Stade", "Stadium", "Parc"};

void at_stadium(Agreement& call) {
  for (std::string_view noun : stadium_nouns) {
    if (starts_with(call.word, noun)) {
      call.pre_text = "au ";
      return;
    }
  }
  for (const ArticleFusion& fusion : stadium_articles) {
    if (starts_with(call.word, fusion.article)) {
      call.result = std::string(fusion.fused) + call.word.substr(fusion.article.size());
      return;
    }
  }
  call.pre_text = "à "_cp1252;
}

struct WordKey {
  std::string_view key;
  void (*apply)(Agreement& call);
};

constexpr WordKey word_keys[] = {
    {"match de", match_of},
    {"STAD", at_stadium},
    {"à Stadium"_cp1252, at_stadium},
};

bool word_key(Agreement& call) {
  for (const WordKey& entry : word_keys) {
    if (call.pre_key != entry.key) continue;
    entry.apply(call);
    return true;
  }
  return false;
}

constexpr bool (*pre_rules[])(Agreement&) = {case_key, first_letter_key, code_key, word_key};

bool pre_key_rule(Agreement& call) {
  for (auto rule : pre_rules)
    if (rule(call)) return true;
  return false;
}

// Participles that agree in gender as well as number, by the second code.
struct GenderedVerb {
  std::string_view key;
  const char* texts[code_count];
};

constexpr GenderedVerb gendered_verbs[] = {
    {"est qualifié"_cp1252,
     {" s'est qualifié"_cp1252, " s'est qualifiée"_cp1252, " s'est qualifié"_cp1252,
      " se sont qualifiés"_cp1252, " s'est qualifiée"_cp1252, " s'est qualifié"_cp1252}},
    {"y est parvenu",
     {" y est parvenu", " y est parvenue", " y est parvenu", " y sont parvenus", " y est parvenu",
      " y est parvenu"}},
    {"est relégué"_cp1252,
     {" est relégué"_cp1252, " est reléguée"_cp1252, " est relégué"_cp1252, " sont relégués"_cp1252,
      " est reléguée"_cp1252, " est relégué"_cp1252}},
};

// Verbs that agree in number only: the key itself after a blank, or the plural for code 3.
struct Verb {
  std::string_view key;
  const char* plural;
};

constexpr Verb verbs[] = {
    {"a gagné"_cp1252, " ont gagné"_cp1252},
    {"a", " ont"},
    {"veut", " veulent"},
    {"revient", " reviennent"},
    {"est", " sont"},
    {"va", " vont"},
    {"avait", " avaient"},
    {"a perdu", " ont perdu"},
    {"l'emportera", " l'emporteront"},
    {"a décidé"_cp1252, " ont décidé"_cp1252},
    {"décide"_cp1252, " décident"_cp1252},
    {"annonce", " annoncent"},
    {"donne", " donnent"},
    {"souhaiterait", " souhaiteraient"},
    {"a proposé"_cp1252, " ont proposé"_cp1252},
    {"a invité"_cp1252, " ont invité"_cp1252},
    {"bénéficie"_cp1252, " bénéficient"_cp1252},
    {"jouera", " joueront"},
    {"remporte", " remportent"},
    {"peut", " peuvent"},
    {"termine", " terminent"},
    {"évite"_cp1252, " évitent"_cp1252},
    {"n'a", " n'ont"},
    {"est indisponible", " sont indisponibles"},
    {"essaie", " essaient"},
    {"part", " partent"},
    {"attendu", " attendus"},
    {"se qualifie", " se qualifient"},
    {"s'assure", " s'assurent"},
};

std::string verb_text(const Verb& verb, int code) {
  if (code < 0 || code >= code_count) return " ";
  return code == plural_code ? std::string(verb.plural) : " " + std::string(verb.key);
}

bool post_key_rule(Agreement& call) {
  // The English possessive has no French form.
  if (call.post_key == "s") return true;
  for (const GenderedVerb& verb : gendered_verbs) {
    if (call.post_key != verb.key) continue;
    call.post_text = from_table(verb.texts, call.second_code);
    return true;
  }
  for (const Verb& verb : verbs) {
    if (call.post_key != verb.key) continue;
    call.post_text = verb_text(verb, call.second_code);
    return true;
  }
  return false;
}

struct Contraction {
  std::string_view from;
  std::string_view to;
};

constexpr Contraction contractions[] = {
    {"de le ", "du "},
    {"de Le ", "du "},
    {"à le "_cp1252, "au "},
    {"à Le "_cp1252, "au "},
};

// Letters and digits of Windows-1252, including the accented letters.
bool is_word_character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9'))
    return true;
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;  // all but × and ÷
  return std::string_view("ŠŒŽšœžŸ"_cp1252).find(c) != std::string_view::npos;
}

// The first place where `what` stands as words of its own: "Stade Le Havre" holds "de Le "
// only inside "Stade", which is no preposition.
size_t find_words(const std::string& text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    if (at == 0 || !is_word_character(text[at - 1])) return at;
  return std::string::npos;
}

}  // namespace

void french_rules(Agreement& call) {
  if (!pre_key_rule(call) && !call.pre_key.empty())
    report_unknown_key(unknown_pre_message, call.pre_key);

  if (!post_key_rule(call) && !call.post_key.empty())
    report_unknown_key(unknown_post_message, call.post_key);
}

void french_contractions(std::string& result) {
  for (const Contraction& contraction : contractions) {
    const size_t at = find_words(result, contraction.from);
    if (at == std::string::npos) continue;
    result.replace(at, contraction.from.size(), contraction.to);
    return;
  }
}
