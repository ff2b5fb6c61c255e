#pragma once
// The position words of the Swedish and Norwegian texts with the forms that an article or a
// genitive in front of them asks for.

#include <string>

// Replaces `word` with its form `form` (1 or 2) when it is a base form of the Swedish table:
// 1 is the weak form after a genitive ("snabbe ytterback"), 2 the definite ("den snabbe
// ytterbacken"). Other words and forms leave it unchanged.
void to_swedish_position(std::string& word, int form);

// The same for the Norwegian table and forms 1 to 3: 1 is the indefinite ("offensiv back"), 2 the
// definite without an article ("offensive backen"), 3 the definite with one ("den offensive
// backen").
void to_norwegian_position(std::string& word, int form);
