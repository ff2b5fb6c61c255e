#pragma once
// Gettext .po files as ldbmake reads and writes them. The strings of a .po file are UTF-8 with C
// escapes; the database holds Windows-1252 bytes, so every string is converted on its way in and
// out, and a character that Windows-1252 cannot hold is refused. Only what the database can
// store is accepted: one translation per English text, no contexts and no plural forms.

#include <string>
#include <string_view>
#include <vector>

#include "tools/ldbmake/diagnostics.h"

struct PoEntry {
  std::string msgid;  // Windows-1252
  int msgid_line = 0;
  std::string msgstr;  // Windows-1252, the value markers still written as %N$s
  int msgstr_line = 0;
  bool fuzzy = false;  // "#, fuzzy": a translation waiting for review, not compiled
  // "#. argument format: "..."": the record's argument format, given where it cannot be derived
  // from the annotations of the msgid.
  bool has_argument_format = false;
  std::string argument_format;
  int argument_format_line = 0;
};

struct PoFile {
  std::string language_tag;      // the header's "Language:" field; empty when there is none
  int header_line = 0;           // the line of the header's msgid; 0 without a header
  std::vector<PoEntry> entries;  // in file order, without the header
};

// The comment that carries an argument format, followed by the format as a quoted string.
constexpr std::string_view argument_format_comment = "#. argument format: ";

// Reads the .po text `text` of the file `path` into `file`. Every problem is appended to
// `problems`, naming `path` and its line; false when there was any. A fault in the structure of
// the file ends the reading there; faults inside strings are all reported.
bool read_po(const std::string& path, std::string_view text, PoFile* file, Diagnostics* problems);

// `text` (Windows-1252) as one quoted .po string.
std::string po_quoted(std::string_view text);

// The lines `keyword "text"`. A text of several lines is written as an empty first string and
// one continuation line per line of the text, as gettext's own tools write it.
std::string po_keyword_lines(std::string_view keyword, std::string_view text);
