#pragma once
// Compiles .po files, one per language, into the records of a language database. Column 0 holds
// the English source texts (the msgids), columns 1 to 10 the languages in the order of their
// numbers; a text's argument format comes from the annotations of its msgid, and each value
// marker %N$s of a translation becomes a backspace with N - 1 in the argument order.

#include <string>
#include <string_view>
#include <vector>

#include "framework/language/language_file.h"
#include "tools/ldbmake/diagnostics.h"

struct PoInput {
  std::string path;  // named in messages; its file name may name the language ("fr.po")
  std::string text;  // the file's bytes
};

struct CompiledDatabase {
  LdbHeader header;
  std::vector<LdbRecord> records;
};

// Compiles `inputs` into `database`: version 1, the 11 columns, and one record per msgid of any
// file, in the order in which they first appear when the files are read in the order of their
// languages. Problems go to `problems` and make the result false; `warnings` (values that a
// translation leaves out) do not.
bool compile_po_files(const std::vector<PoInput>& inputs, CompiledDatabase* database,
                      Diagnostics* problems, Diagnostics* warnings);

// The database form of the translation `msgstr` of a text with `values` values: a backspace
// for every marker %N$s and N - 1 in the argument order; "%%" stays as it is. `used` receives
// which values the markers take. False with `problem` for anything else after a '%', a marker
// outside 1 to `values`, more than 10 markers, a backspace, or a text too long for its field.
bool compile_translation(std::string_view msgstr, int values, LdbTranslation* translation,
                         std::vector<bool>* used, std::string* problem);
