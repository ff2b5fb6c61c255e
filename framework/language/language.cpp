/*
 * Keeps the current language and finds texts in the language database. setup_language stores the
 * path and mode and goes on to load_language, which opens the file, checks its header, picks the
 * language's column and, in load mode 1, reads that column into a table. find_text then searches
 * the table, or in other modes scans the file anew for each lookup; both compare normalised texts
 * and take the first match. Everything is shared through one static state, whose current language
 * must not be -1 when load_language is called.
 */
#include "framework/language/language.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/language/language_file.h"
#include "framework/support/failure_reports.h"
#include "framework/support/file_utils.h"
#include "framework/support/message_log.h"
#include "framework/support/windows_paths.h"

namespace {

constexpr const char* unit = "Langlib";
constexpr int progress_step = 250;  // strings between two progress updates

struct LanguageState {
  int current = -1;
  int load_mode = 1;
  std::string database_path;
  LdbHeader header;
  int column = -1;  // the current language's column
  bool swapped = false;
  std::vector<int> available;
  std::vector<TEXT_RECORD> table;  // load mode 1, languages other than 0
};

LanguageState state;
LanguageCallbacks callbacks;

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

void user_error(const char* text) {
  report_user_error(unit, __LINE__, text);
}

void show_progress(bool shown, const std::string& title, int done, int total) {
  if (shown && callbacks.show_progress) callbacks.show_progress(title.c_str(), done, total);
}

long file_size(FILE* file) {
  const long position = std::ftell(file);
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  // The old position must come back: open_database measures the file after reading the header, and
  // read_table goes on from there with the first record.
  std::fseek(file, position, SEEK_SET);
  return size;
}

// Opens the database and reads its header. A file too short for the records its header
// announces is no database: reading on would run out in the middle of a record.
File open_database(bool* valid) {
  *valid = false;
  File file(open_file(state.database_path.c_str(), "rb"), std::fclose);
  if (!file) return file;
  state.swapped = read_byte_order_marker(file.get()) == byte_order_swapped;
  uint8_t fixed[ldb_header_fixed_size];
  if (std::fread(fixed, 1, sizeof(fixed), file.get()) != sizeof(fixed)) return file;
  LdbHeader header;
  // The result is ignored on purpose: with only the fixed part at hand the call fails for lack of
  // column codes, but it has filled in the three numbers by then. They are checked before the
  // column count sizes the next read.
  read_ldb_header(fixed, state.swapped, &header);
  if ((header.version != 1 && header.version != 2) || header.column_count < 1 ||
      header.column_count > 1000 || header.string_count < 0)
    return file;
  std::vector<uint8_t> bytes(ldb_header_fixed_size + 4 * size_t(header.column_count));
  std::copy(fixed, fixed + sizeof(fixed), bytes.begin());
  if (std::fread(bytes.data() + sizeof(fixed), 1, bytes.size() - sizeof(fixed), file.get()) !=
      bytes.size() - sizeof(fixed))
    return file;
  read_ldb_header(bytes, state.swapped, &state.header);
  // With 2 columns and 100 strings the records start at byte 20 and take 1170 bytes each, so the
  // file needs at least 117020 bytes. Extra bytes at the end are accepted.
  const uint64_t needed =
      ldb_first_record_offset(state.header) +
      uint64_t(state.header.string_count) * ldb_record_size(state.header.column_count);
  *valid = uint64_t(file_size(file.get())) >= needed;
  return file;
}

// The columns that may be chosen, and the one of `language`.
void find_columns(int language) {
  state.available.clear();
  state.column = -1;
  for (int32_t i = 0; i < state.header.column_count; ++i) {
    const int32_t code = state.header.column_codes[size_t(i)];
    // In version 2 the columns with codes 0 and 1 cannot be chosen. With the codes 0, 1 and 3,
    // only 3 is available, and a request for 0 makes load_language fall back to 3.
    if (state.header.version == 2 && (code == 0 || code == 1)) continue;
    state.available.push_back(code);
    if (code == language) state.column = i;
  }
}

TEXT_RECORD text_record(const LdbRecord& stored, int32_t column) {
  TEXT_RECORD record;
  for (char c : stored.source)
    if (c != '{' && c != '}') record.source += c;
  record.argument_format = stored.argument_format;
  // Column 0 is the source itself and has no entry in translations, so the translation stays
  // empty; column 1 is entry 0.
  if (column > 0) {
    const LdbTranslation& translation = stored.translations[size_t(column) - 1];
    record.translation = translation.text;
    for (size_t k = 0; k < ldb_order_count; ++k) record.argument_order[k] = translation.order[k];
  }
  return record;
}

// Reads every string's source and the current column into the table.
bool read_table(FILE* file, bool progress, const std::string& title) {
  const int32_t count = state.header.string_count;
  try {
    state.table.assign(size_t(count), TEXT_RECORD{});
  } catch (const std::bad_alloc&) {
    state.table.clear();
    return false;
  }
  show_progress(progress, title, 0, count);
  std::vector<uint8_t> bytes(ldb_record_size(state.header.column_count));
  for (int32_t s = 0; s < count; ++s) {
    // A short read ends the loop but not the load: the remaining entries stay empty, and those
    // already read keep their positions.
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) break;
    state.table[size_t(s)] =
        text_record(read_ldb_record(bytes, state.header.column_count, state.swapped, state.column),
                    state.column);
    // For 600 strings this reports 1, 251, 501 and 600 done, after the 0 reported before the loop.
    if (s % progress_step == 0 || s == count - 1) show_progress(progress, title, s + 1, count);
  }
  return true;
}

// Blanks and braces do not count, and "\n" written out is a line break, so that a text keeps
// its key however a caller spaces or escapes it.
std::string normal_form(const std::string& text, bool is_key) {
  std::string normal;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '{' || c == '}') continue;
    // Looking one character ahead is bounded, so a backslash at the very end is kept as it is.
    // Only keys have an escaped quote undone as well; in a stored source that backslash stays.
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      normal += '\n';
      ++i;
    } else if (is_key && c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      normal += '"';
      ++i;
    } else {
      normal += c;
    }
  }
  return normal;
}

int find_in_file(TEXT_RECORD* record, const std::string& key, int* index) {
  bool valid = false;
  File file = open_database(&valid);
  if (!file) {
    user_error("Unable to open database file");
    return 0;
  }
  if (!valid) return 0;
  std::fseek(file.get(), long(ldb_first_record_offset(state.header)), SEEK_SET);
  std::vector<uint8_t> bytes(ldb_record_size(state.header.column_count));
  for (int32_t s = 0; s < state.header.string_count; ++s) {
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) return 0;
    // Only the source field is decoded for the comparison; the translation is decoded once the
    // record is known to match.
    const std::string source = ldb_field_text(std::span(bytes).first(ldb_text_size));
    if (normal_form(source, false) != key) continue;
    *record =
        text_record(read_ldb_record(bytes, state.header.column_count, state.swapped, state.column),
                    state.column);
    if (index) *index = s;
    return 1;
  }
  return 0;
}

}  // namespace

int setup_language(const char* database_path, int load_mode) {
  state.database_path = database_path ? database_path : "";
  state.load_mode = load_mode;
  const int language = system_language();
  // Must be set before the call, since load_language refuses to run while the current language is
  // -1.
  state.current = language;
  return load_language(language, 0);
}

int load_language(int language, int show_progress_bar) {
  if (state.current == -1) {
    user_error("Setup not yet called");
    return 0;
  }
  const bool progress = show_progress_bar != 0;
  // Translated before the table is cleared, so the title still appears in the language being left.
  const std::string title = progress ? translate_text("Changing Language") : "";
  state.table.clear();
  // No language is current until the load gets through, so the error returns below leave -1
  // behind, and load_language then refuses to run until a language is set again.
  state.current = -1;

  bool valid = false;
  File file = open_database(&valid);
  if (!file) {
    user_error("Unable to open database file");
    return 0;
  }
  if (!valid) {
    user_error("File is not a database file");
    return 0;
  }
  find_columns(language);
  if (state.column < 0) {
    report_error(unit, __LINE__, "Requested language not found in database", severity_note);
    // Closes the file before the nested call opens it again. That call asks for a code just found
    // among the available columns, so with an unchanged file it finds its column and does not fall
    // back a second time.
    file.reset();
    if (state.available.empty()) return 0;
    state.current = state.available.front();
    return load_language(state.current, show_progress_bar);
  }
  state.current = language;
  // Other load modes read the file at each lookup and need no table. For English the table stays
  // empty, so in load mode 1 find_text then finds nothing.
  if (state.load_mode != 1 || language == language_english) return 1;
  if (!read_table(file.get(), progress, title)) {
    user_error("Unable to allocate memory for language");
    state.current = -1;
    return 0;
  }
  return 1;
}

void shutdown_language() {
  // The path, load mode and callbacks survive; reset_language_system drops those too.
  state.table.clear();
  state.table.shrink_to_fit();
  state.current = -1;
}

void reset_language_system() {
  state = LanguageState{};
  callbacks = LanguageCallbacks{};
}

int get_language() {
  return state.current;
}

void select_language_without_texts(int language) {
  // Without this, find_text in load mode 1 would go on giving texts of the previous language.
  state.table.clear();
  state.current = language;
}

int find_text(TEXT_RECORD* record, const char* text, int* index) {
  if (!record || !text) return 0;
  const std::string key = normal_form(text, true);
  if (state.load_mode != 1) return find_in_file(record, key, index);
  // The position found here equals the string's position in the file, because read_table fills the
  // table in file order. Without a match, record and index are left untouched.
  for (size_t s = 0; s < state.table.size(); ++s) {
    if (normal_form(state.table[s].source, false) != key) continue;
    *record = state.table[s];
    if (index) *index = static_cast<int>(s);
    return 1;
  }
  return 0;
}

void set_language_callbacks(const LanguageCallbacks& new_callbacks) {
  callbacks = new_callbacks;
}
