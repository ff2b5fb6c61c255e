#include "framework/language/agreement.h"

// Being written.
void english_rules(Agreement&) {}
