/*
 * Turns parsed .po files into database records. Each input is parsed and given a language, and the
 * files are sorted by it; one Compiler then walks them in that order, so the first file holding a
 * msgid creates its record and later files fill in their own translation. The Compiler's maps of
 * msgids and lookup forms span the whole run, which is how clashes between files are found.
 * Problems are collected in a list, so one run can report many, and the result is good only if
 * none were added.
 */
#include "tools/ldbmake/compile.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "framework/language/languages.h"
#include "tools/ldbmake/language_names.h"
#include "tools/ldbmake/po_file.h"
#include "tools/ldbmake/source_text.h"

namespace {

// One byte less than the field, which leaves room for the zero byte that ends a text.
constexpr size_t longest_text = ldb_text_size - 1;
constexpr size_t longest_format = ldb_format_size - 1;

std::string where(const std::string& path, int line) {
  return path + ":" + std::to_string(line);
}

// Pairs a parsed file with its input. The pointer refers to the caller's vector, which must
// outlive this.
struct LanguageFile {
  int language = -1;
  const PoInput* input = nullptr;
  PoFile po;
};

// The language of a file: its header's "Language:", else its file name. -1 with a problem.
int language_of_file(const PoInput& input, const PoFile& po, Diagnostics* problems) {
  // The stem drops the folder and the extension: "texts/pt_BR.po" gives "pt_BR". A stem that is no
  // tag gives -1, which matters only when the header names no language either.
  const std::string stem = std::filesystem::path(input.path).stem().string();
  const int by_name = language_of_tag(stem);
  if (po.language_tag.empty()) {
    if (by_name < 0)
      problems->push_back({input.path, 0,
                           "cannot tell the language: name the file after it or give "
                           "\"Language:\" in its header (" +
                               known_language_tags() + ")"});
    return by_name;
  }
  const int by_header = language_of_tag(po.language_tag);
  if (by_header < 0) {
    // An unknown tag in the header is refused even when the file name is a known one; by_header is
    // -1 here and is returned below as the failure.
    problems->push_back({input.path, po.header_line,
                         "unknown language '" + po.language_tag +
                             "' (the database has columns "
                             "for " +
                             known_language_tags() + ")"});
  } else if (by_name >= 0 && by_name != by_header) {
    // Reached only when both name a language and the two differ, as with "fr.po" holding
    // "Language: de". A name such as "messages.po" is no tag and contradicts nothing.
    problems->push_back({input.path, po.header_line,
                         "the header says " + name_of_language(by_header) +
                             " but the file name says " + name_of_language(by_name)});
    return -1;
  }
  return by_header;
}

// Reads every input and puts the files in the order of their languages.
std::vector<LanguageFile> read_language_files(const std::vector<PoInput>& inputs,
                                              Diagnostics* problems) {
  std::vector<LanguageFile> files;
  std::map<int, std::string> given;  // language -> the file that gave it
  for (const PoInput& input : inputs) {
    LanguageFile file;
    file.input = &input;
    read_po(input.path, input.text, &file.po, problems);
    // This runs even after read_po reported problems, so a wrong language shows up in the same
    // run.
    file.language = language_of_file(input, file.po, problems);
    if (file.language < 0) continue;
    // The first file given for a language wins and a later one is dropped, so a column is filled
    // from one file.
    if (const auto earlier = given.find(file.language); earlier != given.end()) {
      problems->push_back({input.path, 0,
                           name_of_language(file.language) + " is given twice, here and in '" +
                               earlier->second + "'"});
      continue;
    }
    given[file.language] = input.path;
    files.push_back(std::move(file));
  }
  // Sorting makes the order of the records independent of the order of the inputs, since a msgid's
  // record is created by the first file that has it.
  std::stable_sort(files.begin(), files.end(), [](const LanguageFile& a, const LanguageFile& b) {
    return a.language < b.language;
  });
  return files;
}

// What the compiler keeps about a record while it reads the files.
struct RecordInfo {
  // Position in the database's records; an index stays right when that vector grows, where a
  // pointer would not.
  size_t index = 0;
  bool valid = true;  // false when its msgid was refused: its translations are not looked at
  int values = 0;
  std::vector<Annotation> annotations;  // empty when the format was given by a comment
  std::string place;                    // where the msgid first appeared
};

// One instance must serve all files of a run, because records_ and lookups_ carry what earlier
// files defined. It borrows the database and both message lists, which must outlive it.
class Compiler {
 public:
  Compiler(CompiledDatabase* database, Diagnostics* problems, Diagnostics* warnings)
      : database_(database), problems_(problems), warnings_(warnings) {}

  void compile_file(const LanguageFile& file) {
    std::map<std::string, int> lines;  // msgid -> its line in this file
    for (const PoEntry& entry : file.po.entries) {
      // emplace keeps the first line when the msgid is already there, so a third copy is also
      // reported against the first.
      const auto [seen, added] = lines.emplace(entry.msgid, entry.msgid_line);
      if (!added) {
        problem(file, entry.msgid_line, "the same msgid as line " + std::to_string(seen->second));
        continue;
      }
      const RecordInfo& record = record_for(file, entry);
      if (record.valid) add_translation(file, entry, record);
    }
  }

 private:
  void problem(const LanguageFile& file, int line, const std::string& message) {
    problems_->push_back({file.input->path, line, message});
  }

  // The record of the entry's msgid, made when the msgid is new.
  const RecordInfo& record_for(const LanguageFile& file, const PoEntry& entry) {
    if (const auto known = records_.find(entry.msgid); known != records_.end()) {
      // The first entry settles the format. A later one is compared only if it carries its own
      // format comment; without one it takes the record as it is.
      RecordInfo& record = known->second;
      if (record.valid && entry.has_argument_format &&
          entry.argument_format != database_->records[record.index].argument_format)
        problem(file, entry.argument_format_line,
                "the argument format differs from the one given at " + record.place);
      return record;
    }
    RecordInfo record;
    record.index = database_->records.size();
    record.place = where(file.input->path, entry.msgid_line);
    LdbRecord ldb_record;
    ldb_record.source = entry.msgid;
    // One slot per language except English, so language n belongs at n - 1. A slot stays empty
    // until a translation arrives.
    ldb_record.translations.resize(language_count - 1);
    // The check fills in ldb_record.argument_format, so it must run before the record is moved
    // into the database.
    record.valid = check_source(file, entry, &record, &ldb_record.argument_format);
    // A refused record is added as well: its index was taken from the size above, and later files
    // then find the msgid marked invalid instead of reporting it again.
    database_->records.push_back(std::move(ldb_record));
    // The reference points into the map, whose elements stay put when others are added.
    return records_.emplace(entry.msgid, std::move(record)).first->second;
  }

  // Settles the argument format and value count of a new msgid and reports the first rule it
  // breaks. The lookup check comes last, so a msgid refused earlier does not claim a lookup form.
  bool check_source(const LanguageFile& file, const PoEntry& entry, RecordInfo* record,
                    std::string* format) {
    const int line = entry.msgid_line;
    if (entry.msgid.size() > longest_text) {
      problem(file, line, too_long("msgid", entry.msgid.size(), longest_text));
      return false;
    }
    std::string annotation_problem;
    // A format comment takes precedence over the annotations, which are then not read; with
    // record->annotations empty, add_translation gives no warnings about left-out values.
    if (entry.has_argument_format) {
      *format = entry.argument_format;
    } else if (read_annotations(entry.msgid, &record->annotations, &annotation_problem)) {
      *format = argument_format_of(record->annotations);
    } else {
      problem(file, line, annotation_problem);
      return false;
    }
    record->values = value_count_of(*format);
    // Points the message at the line the format came from: its comment, or the msgid whose
    // annotations gave it.
    const int format_line = entry.has_argument_format ? entry.argument_format_line : line;
    if (record->values > int(ldb_order_count)) {
      problem(
          file, format_line,
          "the text has " + std::to_string(record->values) + " values; a text can have at most 10");
      return false;
    }
    if (format->size() > longest_format) {
      problem(file, format_line,
              "the argument format \"" + *format + "\" is " + std::to_string(format->size()) +
                  " characters long; the database holds at most " + std::to_string(longest_format));
      return false;
    }
    return check_lookup(file, entry);
  }

  // Two texts that are the same when looked up: the second would never be found.
  bool check_lookup(const LanguageFile& file, const PoEntry& entry) {
    const std::string form = lookup_form(entry.msgid);
    const std::string place = where(file.input->path, entry.msgid_line);
    if (form.empty()) {
      problem(file, entry.msgid_line,
              "a msgid of nothing but blanks and braces is never looked up");
      return false;
    }
    const auto [other, added] = lookups_.emplace(form, place);
    if (added) return true;
    problem(file, entry.msgid_line,
            "this msgid differs from the one at " + other->second +
                " only in blanks, braces or \\n, so the lookup would never find it");
    return false;
  }

  void add_translation(const LanguageFile& file, const PoEntry& entry, const RecordInfo& record) {
    // An untranslated or fuzzy entry leaves its slot empty, yet its msgid has already been checked
    // and has a record.
    if (entry.msgstr.empty() || entry.fuzzy) return;
    LdbTranslation translation;
    std::vector<bool> used;
    std::string trouble;
    // Compiled into a local first, so a refused msgstr leaves the record's slot untouched.
    if (!compile_translation(entry.msgstr, record.values, &translation, &used, &trouble)) {
      problem(file, entry.msgstr_line, trouble);
      return;
    }
    // Annotation v describes value v + 1, so v indexes `used` as well. A left-out value only
    // warns; the translation is still stored.
    for (size_t v = 0; v < record.annotations.size(); ++v) {
      const Annotation& annotation = record.annotations[v];
      if (used[v] || annotation.comment) continue;
      warnings_->push_back({file.input->path, entry.msgstr_line,
                            "the translation leaves out value " + std::to_string(v + 1) + " (<" +
                                annotation.conversion + " " + annotation.description + ">)"});
    }
    database_->records[record.index].translations[size_t(file.language) - 1] =
        std::move(translation);
  }

  static std::string too_long(const std::string& what, size_t length, size_t limit) {
    return "the " + what + " is " + std::to_string(length) +
           " characters long; the database holds at most " + std::to_string(limit);
  }

  CompiledDatabase* database_;
  Diagnostics* problems_;
  Diagnostics* warnings_;
  std::map<std::string, RecordInfo> records_;   // by msgid
  std::map<std::string, std::string> lookups_;  // lookup form -> where its msgid is
};

// The number of a marker "%N$s" at text[at] (a '%') and the marker's length; 0 when there is
// no marker there.
struct Marker {
  // Zero can also be a written number: "%0$s" gives number 0 with length 4, so the length alone
  // tells whether a marker was found.
  int number = 0;
  size_t length = 0;
};

// Reads at most three digits after the '%'. "%12$s" gives number 12 and length 5; "%1234$s" is no
// marker, because "$s" does not follow the third digit.
Marker marker_at(std::string_view text, size_t at) {
  size_t i = at + 1;
  int number = 0;
  while (i < text.size() && i < at + 4 && text[i] >= '0' && text[i] <= '9')
    number = number * 10 + (text[i++] - '0');
  if (i == at + 1 || text.substr(i, 2) != "$s") return {};
  return {number, i + 2 - at};
}

}  // namespace

// With two values, "%2$s of %1$s" becomes a backspace, " of " and a backspace, with the order 1,
// 0. On failure the order may already be partly written while the text is untouched, so the caller
// must drop the translation.
bool compile_translation(std::string_view msgstr, int values, LdbTranslation* translation,
                         std::vector<bool>* used, std::string* problem) {
  std::string text;
  size_t markers = 0;
  used->assign(size_t(std::max(values, 0)), false);
  for (size_t i = 0; i < msgstr.size();) {
    // A backspace is the stored sign for a value, so a literal one would be taken for a marker
    // that has no order.
    if (msgstr[i] == '\b') {
      *problem = "a backspace cannot stand in a translation; a value is written %N$s";
      return false;
    }
    // A pair is copied whole and passed over together, so "%%1$s" stays a percent sign followed by
    // the plain text "1$s".
    if (msgstr[i] != '%' || msgstr.substr(i, 2) == "%%") {
      const size_t length = msgstr[i] == '%' ? 2 : 1;
      text += msgstr.substr(i, length);
      i += length;
      continue;
    }
    const Marker marker = marker_at(msgstr, i);
    if (marker.length == 0) {
      *problem = "a '%' that is neither %% (a percent sign) nor a value marker %N$s";
      return false;
    }
    const std::string written(msgstr.substr(i, marker.length));
    if (marker.number < 1 || marker.number > values) {
      *problem = written + " names value " + std::to_string(marker.number) + ", but the text has " +
                 (values == 0 ? "no values" : "values 1 to " + std::to_string(values));
      return false;
    }
    // A value may be repeated, so the markers can pass ten even when the text has few values. This
    // check keeps the write to the order within bounds.
    if (markers == ldb_order_count) {
      *problem = "more than 10 value markers";
      return false;
    }
    translation->order[markers++] = marker.number - 1;
    (*used)[size_t(marker.number) - 1] = true;
    text += '\b';
    i += marker.length;
  }
  // The length is measured after the markers have shrunk to one byte each: "%1$s" counts 1, not 4.
  if (text.size() > longest_text) {
    *problem = "the translation is " + std::to_string(text.size()) +
               " characters long; the database holds at most " + std::to_string(longest_text);
    return false;
  }
  translation->text = std::move(text);
  return true;
}

bool compile_po_files(const std::vector<PoInput>& inputs, CompiledDatabase* database,
                      Diagnostics* problems, Diagnostics* warnings) {
  // Problems that the caller's list already holds do not spoil the result; only new ones count.
  const size_t before = problems->size();
  const std::vector<LanguageFile> files = read_language_files(inputs, problems);
  database->header = LdbHeader{};
  database->header.version = 1;
  // Column n gets language code n, in step with the n - 1 index used for translations.
  for (int language = 0; language < language_count; ++language)
    database->header.column_codes.push_back(language);
  database->header.column_count = language_count;
  database->records.clear();
  Compiler compiler(database, problems, warnings);
  for (const LanguageFile& file : files) compiler.compile_file(file);
  // Set last, once the files have added their records. When the result is false the database is
  // filled all the same and can hold refused records.
  database->header.string_count = static_cast<int32_t>(database->records.size());
  return problems->size() == before;
}
