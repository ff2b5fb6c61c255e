#include "framework/language/agreement.h"

// Being written.
void french_rules(Agreement&) {}
void french_contractions(std::string&) {}
