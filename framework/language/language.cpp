#include "framework/language/language.h"

// Being written: the database and translate.
namespace {
int current_language = -1;
}

int get_language() { return current_language; }
void select_language_without_texts(int language) { current_language = language; }
