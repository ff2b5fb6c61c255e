#pragma once
// The names under which the translation columns of the language database appear as .po files:
// a language tag in the file name ("fr.po") or in the header ("Language: fr").

#include <string>
#include <string_view>

// The language number (1 to 10) of a tag such as "fr", "pt_BR", "nb-NO" or "en_US", compared
// without regard to case; -1 for any other tag. English other than "en_US" is the language of
// the source texts and has no column of its own.
int language_of_tag(std::string_view tag);

// The tag that the files of language 1 to 10 are named by ("en_US", "fr" ...); empty otherwise.
std::string tag_of_language(int language);

// The English name of language 0 to 10, for messages and file comments; empty otherwise.
std::string name_of_language(int language);

// The tags that name a column, for messages: "en_US, fr, de, ...".
std::string known_language_tags();
