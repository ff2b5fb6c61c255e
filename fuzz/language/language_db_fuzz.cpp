// A language database (language.ldb), set up as the editor does at start-up, then every language
// made current in turn and texts translated with values: the program's own texts and the source
// texts the database holds, whose annotations and agreement groups the file decides. Once with
// the texts held in memory and once with each lookup read from the file.

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/language/language.h"
#include "framework/language/language_file.h"
#include "fuzz/common/fuzz_support.h"

namespace {

// Texts of the program, with annotations, groups and line breaks.
constexpr const char* program_texts[] = {
    "Exit",
    "The file \"<%s - file>\" does not exist.",
    "<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year e.g. 72> <%s - time of day>",
    "<%s - day e.g. Saturday>{}\n<%d - day of month e.g. 10>.<%d - month e.g. 2>",
    "{the} <%s - team> {has} won [a] <%s - cup> {in} <%d - year>",
    "   Quit <%s - COMMENT - Option to quit the game>",
};

// The source texts of the first records that the file holds.
constexpr size_t stored_texts_translated = 8;

std::vector<std::string> stored_texts(std::span<const uint8_t> bytes) {
  std::vector<std::string> texts;
  LdbHeader header;
  if (!read_ldb_header(bytes, false, &header) || header.column_count < 1) return texts;
  const uint64_t record_size = ldb_record_size(header.column_count);
  for (uint64_t at = ldb_first_record_offset(header);
       at + record_size <= bytes.size() && texts.size() < stored_texts_translated;
       at += record_size)
    texts.push_back(
        read_ldb_record(bytes.subspan(at, record_size), header.column_count, false, 0).source);
  return texts;
}

// Agreement codes for the groups, then values of every kind.
void translate_with_values(const char* text) {
  char out[translation_capacity];
  translate(out, text);
  translate(out, text, 1, 2, "Rovers", 1986, "Cup", 3.5, -7, "x");
  translate(out, text, 0x7F, -128, 4000000000LL, "", "\b%s%n", 1e300);
}

void translate_in_every_language(const std::vector<std::string>& stored) {
  for (int language = language_english; language < language_count; ++language) {
    if (!load_language(language, 0)) continue;
    for (const char* text : program_texts) translate_with_values(text);
    for (const std::string& text : stored) translate_with_values(text.c_str());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The start language comes from the locale: the same one for every input.
  static const bool locale_set = setenv("LC_ALL", "fr_FR.UTF-8", 1) == 0;
  if (!locale_set) std::abort();
  const auto bytes = fuzz::bytes_of(data, size);
  const std::string path = fuzz::write_scratch_file("language.ldb", bytes);
  const std::vector<std::string> stored = stored_texts(bytes);
  for (int load_mode : {1, 0}) {
    reset_language_system();
    if (setup_language(path.c_str(), load_mode)) translate_in_every_language(stored);
  }
  reset_language_system();
  return 0;
}
