#include "framework/language/agreement.h"

// Being written.
void portuguese_rules(Agreement&) {}
