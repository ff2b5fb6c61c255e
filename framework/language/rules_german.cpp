#include "framework/language/agreement.h"

// Being written.
void german_rules(Agreement&) {}
