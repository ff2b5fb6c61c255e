#include "framework/language/agreement.h"

// Being written.
void spanish_rules(Agreement&) {}
