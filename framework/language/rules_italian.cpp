#include "framework/language/agreement.h"

// Being written.
void italian_rules(Agreement&) {}
