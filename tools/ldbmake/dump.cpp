/*
 * Reads a database and writes each translation column as the text of a .po file. The byte order is
 * settled first and the header is validated next, since the offsets and indexes used later rest on
 * its counts. The records are then read once, together with the findings that hold for all
 * columns, and each column is written from that shared list. Translations that would not compile
 * again are still written out, with a note that tells where they are.
 */
#include "tools/ldbmake/dump.h"

#include <algorithm>
#include <map>
#include <set>

#include "tools/ldbmake/language_names.h"
#include "tools/ldbmake/po_file.h"
#include "tools/ldbmake/source_text.h"

namespace {

// Checked before the column count enters the size of a record.
constexpr int largest_column_count = 64;

// Judges by the last four bytes alone; any other ending, or fewer than four bytes, counts as not
// swapped.
bool is_swapped(std::span<const uint8_t> bytes) {
  if (bytes.size() < 4) return false;
  const auto end = bytes.last(4);
  return end[0] == 0xF1 && end[1] == 0xFF && end[2] == 0xFF && end[3] == 0xF1;
}

// Every column after the first must name a language that has a .po name, each only once.
bool check_column_codes(const LdbHeader& header, std::string* problem) {
  // The codes seen so far. Two columns with one code would yield two files of the same name.
  std::set<int32_t> codes;
  for (int32_t j = 1; j < header.column_count; ++j) {
    const int32_t code = header.column_codes[size_t(j)];
    const bool known = !tag_of_language(code).empty();
    // insert runs only for a known code, and its false result reveals a repeat.
    if (known && codes.insert(code).second) continue;
    *problem = "column " + std::to_string(j) + " has the language code " + std::to_string(code) +
               ", which " + (known ? "an earlier column has too" : "names no translation column");
    return false;
  }
  return true;
}

bool read_header(std::span<const uint8_t> bytes, bool swapped, LdbHeader* header,
                 std::string* problem) {
  if (!read_ldb_header(bytes, swapped, header) || (header->version != 1 && header->version != 2)) {
    *problem = "not a language database";
    return false;
  }
  if (header->column_count < 1 || header->column_count > largest_column_count ||
      header->string_count < 0) {
    *problem = "a database of " + std::to_string(header->column_count) + " columns and " +
               std::to_string(header->string_count) + " texts cannot be right";
    return false;
  }
  // Negative counts are refused above, as the cast to 64 bits would turn them into huge ones. Once
  // the needed size fits the file, read_records can cut out each record without further checks;
  // bytes after the last record are allowed.
  const uint64_t needed = ldb_first_record_offset(*header) +
                          uint64_t(header->string_count) * ldb_record_size(header->column_count);
  if (bytes.size() < needed) {
    *problem = "the file ends inside its texts (" + std::to_string(bytes.size()) + " of " +
               std::to_string(needed) + " bytes)";
    return false;
  }
  return check_column_codes(*header, problem);
}

// A record as the dump writes it.
struct DumpRecord {
  LdbRecord record;
  bool reachable = true;
  std::string unreachable_reason;
  bool format_comment = false;  // the argument format is not that of the annotations
  // Taken from the stored format; note_markers measures the markers against it.
  int values = 0;
};

std::vector<DumpRecord> read_records(std::span<const uint8_t> bytes, const LdbHeader& header,
                                     bool swapped, const std::string& path, Diagnostics* notes) {
  std::vector<DumpRecord> records;
  std::map<std::string, size_t> lookups;  // lookup form -> first record
  const uint64_t size = ldb_record_size(header.column_count);
  for (int32_t i = 0; i < header.string_count; ++i) {
    DumpRecord dump;
    const uint64_t offset = ldb_first_record_offset(header) + uint64_t(i) * size;
    dump.record = read_ldb_record(bytes.subspan(offset, size), header.column_count, swapped);
    std::vector<Annotation> annotations;
    std::string ignored;
    // Compiling derives the format from the annotations unless a comment gives it, so a stored
    // format that differs from theirs must be written as a comment to survive.
    dump.format_comment = !read_annotations(dump.record.source, &annotations, &ignored) ||
                          argument_format_of(annotations) != dump.record.argument_format;
    dump.values = value_count_of(dump.record.argument_format);
    const std::string form = lookup_form(dump.record.source);
    // The first record with a form keeps it, and later ones with the same form are unreachable.
    // Messages count records from 1, hence the + 1 below.
    const auto [first, added] = lookups.emplace(form, size_t(i));
    if (form.empty() || !added) {
      dump.reachable = false;
      dump.unreachable_reason = form.empty() ? "its text is empty for the lookup"
                                             : "its text is the same for the lookup as record " +
                                                   std::to_string(first->second + 1) + "'s";
      notes->push_back({path, 0,
                        "record " + std::to_string(i + 1) + " is never looked up (" +
                            dump.unreachable_reason + "); it is kept as an obsolete entry"});
    }
    records.push_back(std::move(dump));
  }
  return records;
}

// Builds the text of one .po file and counts its lines.
class PoWriter {
 public:
  void add(const std::string& text) {
    text_ += text;
    line_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  // Lines as an obsolete entry: each one behind "#~ ".
  void add_obsolete(const std::string& lines) {
    size_t start = 0;
    while (start < lines.size()) {
      // This search must succeed, so the lines have to end with a newline, as the output of
      // po_keyword_lines does.
      const size_t end = lines.find('\n', start);
      add("#~ " + lines.substr(start, end - start + 1));
      start = end + 1;
    }
  }
  // The line on which the next added text starts, provided that the text so far ends with a
  // newline.
  int next_line() const { return line_ + 1; }
  // Moves the text out, so it has to be the last call.
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
  int line_ = 0;
};

// The markers of a translation that will not compile: past the tenth, or outside the values.
void note_markers(const LdbTranslation& translation, int values, const std::string& file, int line,
                  Diagnostics* notes) {
  size_t k = 0;
  for (char c : translation.text) {
    if (c != '\b') continue;
    // The bound on k is tested first, because the order has no element past the tenth. k goes up
    // before the message is built, which therefore counts markers from 1.
    const bool bad =
        k >= ldb_order_count || translation.order[k] < 0 || translation.order[k] >= values;
    ++k;
    if (!bad) continue;
    notes->push_back({file, line,
                      "value marker " + std::to_string(k) +
                          " takes no value of its text; ldbmake refuses it until it is mended"});
  }
}

// One record's entry. A record that is never looked up is written as an obsolete entry, which
// keeps its texts in the file while compiling passes it by.
void write_entry(const DumpRecord& dump, int32_t column, const std::string& file_name, PoWriter* po,
                 Diagnostics* notes) {
  const LdbTranslation& translation = dump.record.translations[size_t(column) - 1];
  bool doubled = false;
  std::string lines;
  // The comment has to precede the msgid, since the reader attaches it to the entry that follows.
  if (dump.format_comment)
    lines += std::string(argument_format_comment) + po_quoted(dump.record.argument_format) + "\n";
  lines += po_keyword_lines("msgid", dump.record.source);
  const std::string msgstr_lines = po_keyword_lines("msgstr", msgstr_of(translation, &doubled));
  po->add("\n");
  if (!dump.reachable) {
    po->add("# Never looked up: " + dump.unreachable_reason + ".\n");
    po->add_obsolete(lines + msgstr_lines);
    return;
  }
  po->add(lines);
  // Taken between the two calls: the msgid lines are counted by now and the msgstr lines are not,
  // so this is where the msgstr keyword stands.
  const int msgstr_line = po->next_line();
  po->add(msgstr_lines);
  note_markers(translation, dump.values, file_name, msgstr_line, notes);
  if (doubled)
    notes->push_back(
        {file_name, msgstr_line, "a lone '%' is written as '%%', which is shown the same way"});
}

DumpedFile dump_column(const std::vector<DumpRecord>& records, int32_t column, int32_t code,
                       const std::string& path, Diagnostics* notes) {
  const std::string tag = tag_of_language(code);
  PoWriter po;
  po.add("# " + name_of_language(code) + " texts of '" + path + "', column " +
         std::to_string(column) + ".\n");
  // The empty msgid makes this the header entry. Its Language field agrees with the file name, as
  // compiling demands when both name a language.
  po.add("msgid \"\"\nmsgstr \"\"\n\"Language: " + tag +
         "\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
         "\"Content-Transfer-Encoding: 8bit\\n\"\n");
  for (const DumpRecord& dump : records) write_entry(dump, column, tag + ".po", &po, notes);
  return {tag + ".po", po.take()};
}

}  // namespace

// Reverses compile_translation: a backspace, " of " and a backspace with the order 1, 0 give "%2$s
// of %1$s". `doubled` is set to true but not to false, so the caller must start it at false.
std::string msgstr_of(const LdbTranslation& translation, bool* doubled) {
  std::string msgstr;
  size_t marker = 0;
  const std::string& text = translation.text;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\b') {
      // A marker without an order becomes number 0, which compile_translation refuses.
      const int number = marker < ldb_order_count ? translation.order[marker] + 1 : 0;
      msgstr += "%" + std::to_string(number) + "$s";
      ++marker;
    } else if (text[i] == '%') {
      // Pairs are taken from the left: "%%%" is a pair and a lone sign, and comes out as "%%%%".
      const bool pair = i + 1 < text.size() && text[i + 1] == '%';
      *doubled = *doubled || !pair;
      msgstr += "%%";
      if (pair) ++i;
    } else {
      msgstr += text[i];
    }
  }
  return msgstr;
}

bool dump_database(const std::string& path, std::span<const uint8_t> bytes,
                   std::vector<DumpedFile>* files, Diagnostics* notes, std::string* problem) {
  const bool swapped = is_swapped(bytes);
  LdbHeader header;
  if (!read_header(bytes, swapped, &header, problem)) return false;
  const std::vector<DumpRecord> records = read_records(bytes, header, swapped, path, notes);
  // Cleared only now, so a refused database leaves the caller's list as it was.
  files->clear();
  // Column 0 is passed over: it holds the source texts, which appear as the msgids of each file.
  for (int32_t column = 1; column < header.column_count; ++column)
    files->push_back(
        dump_column(records, column, header.column_codes[size_t(column)], path, notes));
  return true;
}
