#include "framework/language/agreement.h"

// The genitive "s", which a word that already ends in "s" does without. Keys other than "s" and
// "S" are ignored.
void dutch_rules(Agreement& call) {
  if (call.post_key != "s" && call.post_key != "S") return;
  if (call.word.empty()) return call.finish("");
  if (!ends_with(call.word, "s") && !ends_with(call.word, "S")) call.post_text = "s";
}
