#include "framework/language/agreement.h"

// Being written.
void dutch_rules(Agreement&) {}
