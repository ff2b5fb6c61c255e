#include "framework/language/agreement.h"

// Being written.
void swedish_rules(Agreement&) {}
void norwegian_rules(Agreement&) {}
void danish_rules(Agreement&) {}
