// ldbmake: reading .po files, compiling them into language database records, dumping a database
// back into .po files, the program's handling of bad input, and the database the build makes.
//
// A database holds Windows-1252, so a literal such as "Café"_cp1252 is the database's bytes,
// while .po text, which is UTF-8, is written with u8"" literals.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/windows_1252_literal.h"
#include "framework/language/language.h"
#include "framework/language/language_file.h"
#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tools/ldbmake/compile.h"
#include "tools/ldbmake/dump.h"
#include "tools/ldbmake/po_file.h"
#include "tools/ldbmake/source_text.h"

namespace {

namespace fs = std::filesystem;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// A u8"" literal is made of char8_t, from which std::string cannot be built, so the pointer is
// read as plain char. The copy ends at the first zero byte; a text with a zero byte inside must be
// built with its length, as the raw zero byte case below is.
std::string utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

// Used mostly as the extra text of a failed check. The label is "error" for whatever list is
// given, so warnings passed in are printed as errors too. An empty list gives an empty string.
std::string messages_of(const Diagnostics& diagnostics) {
  std::string text;
  for (const Diagnostic& diagnostic : diagnostics) text += describe(diagnostic, "error") + "\n";
  return text;
}

// The database marks the place of a value with the byte '\b', which is hard to read in a test, so
// expected texts are written with '|'. Each '|' is replaced, so a text that needs a real one
// cannot go through here.
std::string with_backspaces(std::string text) {
  for (char& c : text)
    if (c == '|') c = '\b';
  return text;
}

// ---------------------------------------------------------------------------------------------
// Reading .po files

struct PoReadCase {
  const char* what;
  std::string po;
  std::string msgid;  // of the only entry, in Windows-1252
  std::string msgstr;
};

// Each case must yield one entry whose strings are already database bytes. An octal or hex escape
// gives its byte directly, without a conversion from UTF-8: \101 is 'A', \x42 is 'B' and \200
// stays the single byte 0x80. Blanks after a closing quote and before a continued string are
// accepted.
TEST(ReadPo, DecodesStringsIntoWindows1252) {
  const PoReadCase cases[] = {
      {"plain", "msgid \"Load\"\nmsgstr \"Charger\"\n", "Load", "Charger"},
      {"escapes",
       R"(msgid "a\"b\\c\nd\te" )"
       "\nmsgstr \"\"\n",
       "a\"b\\c\nd\te", ""},
      {"octal and hex escapes are database bytes", "msgid \"\\101\\x42\\200\"\nmsgstr \"\"\n",
       "AB\x80", ""},
      {"continuation lines join", "msgid \"\"\n\"Test\\n\"\n  \"History\"\nmsgstr \"x\" \n",
       "Test\nHistory", "x"},
      {"UTF-8 becomes Windows-1252", utf8(u8"msgid \"Café €\"\nmsgstr \"Lørdag ”x” œ\"\n"),
       "Café €"_cp1252, "Lørdag ”x” œ"_cp1252},
      {"CR LF line ends and a byte order mark", "\xEF\xBB\xBFmsgid \"Yes\"\r\nmsgstr \"Oui\"\r\n",
       "Yes", "Oui"},
      {"comments, references and obsolete entries are skipped",
       "# note\n#: file.cpp:12\n#. for translators\nmsgid \"No\"\nmsgstr \"Non\"\n\n"
       "#~ msgid \"Old\"\n#~ msgstr \"Vieux\"\n",
       "No", "Non"},
  };
  for (const PoReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    PoFile file;
    Diagnostics problems;
    EXPECT_TRUE(read_po("t.po", c.po, &file, &problems)) << messages_of(problems);
    // Fatal, because the next lines index entries[0], which does not exist when reading failed.
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_EQ(file.entries[0].msgid, c.msgid);
    EXPECT_EQ(file.entries[0].msgstr, c.msgstr);
  }
}

// The entry with the empty msgid is the header: it fills language_tag and header_line and is not
// counted among the entries, so three msgids in the text leave two entries. Lines are counted from
// 1 and include comments and blank lines.
TEST(ReadPo, ReadsTheHeaderFlagsAndLines) {
  const std::string text =
      "# French\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Language: fr_FR\\n\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#, c-format, fuzzy\n"
      "msgid \"Save\"\n"
      "msgstr \"Sauver\"\n"
      "\n"
      "#. argument format: \"%s~%d\"\n"
      "msgid \"<< %s >>\"\n"
      "msgstr \"\"\n";
  PoFile file;
  Diagnostics problems;
  ASSERT_TRUE(read_po("fr.po", text, &file, &problems)) << messages_of(problems);
  EXPECT_EQ(file.language_tag, "fr_FR");
  EXPECT_EQ(file.header_line, 2);
  ASSERT_EQ(file.entries.size(), 2u);
  // The flag counts wherever it stands in the comma-separated list; here c-format comes before it.
  EXPECT_TRUE(file.entries[0].fuzzy);
  EXPECT_EQ(file.entries[0].msgid_line, 8);
  EXPECT_EQ(file.entries[0].msgstr_line, 9);
  // Flags and the argument format belong to the entry that follows them and must not carry over:
  // the first entry is fuzzy without a format, the second has a format and is not fuzzy.
  EXPECT_FALSE(file.entries[0].has_argument_format);
  EXPECT_FALSE(file.entries[1].fuzzy);
  EXPECT_TRUE(file.entries[1].has_argument_format);
  EXPECT_EQ(file.entries[1].argument_format, "%s~%d");
}

struct PoFaultCase {
  const char* what;
  std::string po;
  int line;
  const char* message;  // a part of the message
};

// The raw zero byte case gives its length, 23, because a std::string built from the literal alone
// would end at the zero: 10 bytes for the msgid line and 13 for the msgstr line, line ends
// included. The Windows-1252 case expects the message to quote the character itself, and C5 81 is
// the UTF-8 form of U+0141.
TEST(ReadPo, RefusesFaultsNamingTheLine) {
  const PoFaultCase cases[] = {
      {"unknown escape", "msgid \"a\"\nmsgstr \"b\\qc\"\n", 2, "unknown escape '\\q'"},
      {"zero byte", "msgid \"a\\0\"\nmsgstr \"\"\n", 1, "'\\0'"},
      {"raw zero byte", std::string("msgid \"a\"\nmsgstr \"b\0c\"\n", 23), 2, "zero byte"},
      {"unterminated string", "msgid \"a\"\nmsgstr \"b\n", 2, "unterminated string"},
      {"backslash at the end", "msgid \"a\\", 1, "backslash at the end"},
      {"text after the string", "msgid \"a\" x\nmsgstr \"\"\n", 1, "after the closing quote"},
      {"no string", "msgid\nmsgstr \"\"\n", 1, "quoted string is missing"},
      {"outside Windows-1252", utf8(u8"msgid \"a\"\n\nmsgstr \"Łódź\"\n"), 3,
       "'\xC5\x81' (U+0141) has no place in Windows-1252"},
      {"not UTF-8", "msgid \"a\"\nmsgstr \"caf\xE9\"\n", 2, "not UTF-8"},
      {"msgid without msgstr", "msgid \"a\"\n\nmsgid \"b\"\nmsgstr \"\"\n", 1,
       "msgid without msgstr"},
      {"msgid without msgstr at the end", "msgid \"a\"\nmsgstr \"\"\nmsgid \"b\"\n", 3,
       "msgid without msgstr"},
      {"msgstr without msgid", "msgstr \"a\"\n", 1, "msgstr without msgid"},
      {"two msgstr", "msgid \"a\"\nmsgstr \"b\"\nmsgstr \"c\"\n", 3, "a second msgstr"},
      {"context", "msgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"\"\n", 1, "no contexts"},
      {"plural", "msgid \"a\"\nmsgid_plural \"as\"\nmsgstr[0] \"\"\n", 2, "plural forms"},
      {"unknown keyword", "msgid \"a\"\nmsgtxt \"b\"\n", 2, "unknown keyword 'msgtxt'"},
      {"string without keyword", "\"a\"\n", 1, "without msgid or msgstr"},
      {"another character set",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1,
       "'ISO-8859-1'"},
  };
  for (const PoFaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    PoFile file;
    Diagnostics problems;
    EXPECT_FALSE(read_po("x.po", c.po, &file, &problems));
    // Fatal, as problems[0] is read next. Only the first problem is compared, so a fault may bring
    // further messages after it without failing the test.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].file, "x.po");
    EXPECT_EQ(problems[0].line, c.line) << messages_of(problems);
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << messages_of(problems);
  }
}

TEST(ReadPo, ReportsEveryBadStringNotOnlyTheFirst) {
  PoFile file;
  Diagnostics problems;
  const std::string text = utf8(u8"msgid \"a\\q\"\nmsgstr \"ł\"\n\nmsgid \"b\"\nmsgstr \"ő\"\n");
  EXPECT_FALSE(read_po("x.po", text, &file, &problems));
  ASSERT_EQ(problems.size(), 3u) << messages_of(problems);
  EXPECT_EQ(problems[0].line, 1);
  EXPECT_EQ(problems[1].line, 2);
  EXPECT_EQ(problems[2].line, 5);
}

// Writes a text with po_keyword_lines and reads it back with read_po, so the two must agree on
// quoting. The byte run starts at 1 because read_po refuses a zero byte, and it includes the bytes
// to which Windows-1252 assigns no character, such as 0x81, which must survive as well.
TEST(WritePo, QuotesWhatReadingGivesBack) {
  std::string every_byte;
  // The counter is an int because a byte-sized one would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  const std::string texts[] = {every_byte, "Test\nHistory", "two\nlines\n", "\n\nx", "end\n", ""};
  for (const std::string& text : texts) {
    const std::string po = po_keyword_lines("msgid", text) + "msgstr \"x\"\n";
    PoFile file;
    Diagnostics problems;
    ASSERT_TRUE(read_po("t.po", po, &file, &problems)) << messages_of(problems) << po;
    // An empty msgid is read as the file's header, which makes no entry, so there is nothing to
    // compare beyond the successful reading.
    if (text.empty()) continue;  // the header
    ASSERT_EQ(file.entries.size(), 1u);
    EXPECT_EQ(file.entries[0].msgid, text) << po;
  }
  // A line break inside the text splits it into one string per line after an empty first string. A
  // break at the very end is no reason to split, so "one line\n" stays on the keyword's line.
  EXPECT_EQ(po_keyword_lines("msgid", "a\nb"), "msgid \"\"\n\"a\\n\"\n\"b\"\n");
  EXPECT_EQ(po_keyword_lines("msgid", "one line\n"), "msgid \"one line\\n\"\n");
}

// ---------------------------------------------------------------------------------------------
// Source texts and translations

TEST(Annotations, GiveTheArgumentFormat) {
  const struct {
    const char* source;
    const char* format;
    // One flag for each annotation, true when its description starts with COMMENT. The size of the
    // list is also the number of values expected from value_count_of, so a case with no
    // annotations has an empty list.
    std::vector<bool> comments;
  } cases[] = {
      {"Load", "", {}},
      {"<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year e.g. 72>",
       "%d~%d~%02d",
       {false, false, false}},
      {"AM<%s - COMMENT - morning>", "%s", {true}},
      {"<%s - day e.g. Saturday>{}\n<%-5.2f - x> <%ld - y> [lower]%%",
       "%s~%-5.2f~%ld",
       {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    std::vector<Annotation> annotations;
    std::string problem;
    ASSERT_TRUE(read_annotations(c.source, &annotations, &problem)) << problem;
    // The format joins the conversions with '~' in the order in which they stand in the text, with
    // flags, width and precision kept: three annotations with %d, %d and %02d give "%d~%d~%02d".
    EXPECT_EQ(argument_format_of(annotations), c.format);
    EXPECT_EQ(value_count_of(c.format), int(c.comments.size()));
    std::vector<bool> comments;
    for (const Annotation& annotation : annotations) comments.push_back(annotation.comment);
    EXPECT_EQ(comments, c.comments);
  }
}

// A '<' that does not open a complete annotation is a fault, even in "a < b", so such a text needs
// its format from an "argument format" comment instead. In printf, %*d takes a second argument for
// the width and %n writes through a pointer, so neither stands for one printed value. The message
// must show the right form.
TEST(Annotations, RefuseWhatIsNoAnnotation) {
  for (const char* source : {"<%s>", "<< %s", "<%q - what>", "<%d - open", "a < b", "<%*d - w>",
                             "<%n - count>", "< %d - late>"}) {
    SCOPED_TRACE(source);
    std::vector<Annotation> annotations;
    std::string problem;
    EXPECT_FALSE(read_annotations(source, &annotations, &problem));
    EXPECT_NE(problem.find("<%d - description>"), std::string::npos) << problem;
  }
}

// Texts with the same lookup form are one text to the lookup, which is why compiling refuses two
// msgids that share it. A backslash followed by n must give the same form as a real line break;
// square brackets and their contents stay significant.
TEST(LookupForm, IgnoresBlanksBracesAndWrittenLineBreaks) {
  EXPECT_EQ(lookup_form("  Test {an}Help "), "TestanHelp");
  EXPECT_EQ(lookup_form("Test\\nHelp"), lookup_form("Test\nHelp"));
  EXPECT_EQ(lookup_form("[upper]x"), "[upper]x");
}

struct TranslationCase {
  const char* what;
  std::string msgstr;
  // How many values the source text has, which is the highest number a marker may name.
  int values;
  std::string text;  // '|' for a backspace
  // For each marker in the text, from left to right, the index of its value counted from 0, so
  // %2$s gives 1. Places not listed are expected to be 0.
  std::vector<int32_t> order;
};

// A marker %N$s becomes one backspace in the text and N - 1 at the next place of the order: "%2$s,
// %1$s" gives "|, |" with {1, 0}. Percent signs are read in pairs from the left, so "%%%1$s" is a
// doubled percent sign followed by a marker. A value may be used twice or left out without an
// error.
TEST(CompileTranslation, MarkersBecomeBackspacesAndOrders) {
  const TranslationCase cases[] = {
      {"no values", "Charger", 0, "Charger", {}},
      {"values in order", "%1$s/%2$s/%3$s", 3, "|/|/|", {0, 1, 2}},
      {"values turned round", "%2$s, %1$s", 2, "|, |", {1, 0}},
      {"a value twice", "%1$s et %1$s", 1, "| et |", {0, 0}},
      {"a value left out", "Beenden", 1, "Beenden", {}},
      {"percent signs stay doubled", "100%% de %1$s %%%1$s", 1, "100%% de | %%|", {0, 0}},
      {"ten markers",
       "%1$s%2$s%3$s%4$s%5$s%6$s%7$s%8$s%9$s%10$s",
       10,
       "||||||||||",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
  };
  for (const TranslationCase& c : cases) {
    SCOPED_TRACE(c.what);
    LdbTranslation translation;
    std::vector<bool> used;
    std::string problem;
    ASSERT_TRUE(compile_translation(c.msgstr, c.values, &translation, &used, &problem)) << problem;
    EXPECT_EQ(translation.text, with_backspaces(c.text));
    std::vector<int32_t> order(c.order);
    // The order in the database has a fixed number of places, so the short list of the case is
    // filled up with zeros. A zero can mean the first value or an unused place; only the number of
    // backspaces in the text tells them apart.
    order.resize(ldb_order_count, 0);
    EXPECT_EQ(std::vector<int32_t>(translation.order.begin(), translation.order.end()), order);
  }
}

// A backspace in the msgstr is refused because in the database it could not be told from a value's
// place. Markers are limited to 10, the number of places in an order, even when they all name the
// same value. Each message is compared in part, so the wording around it is free.
TEST(CompileTranslation, RefusesWhatTheDatabaseCannotHold) {
  const struct {
    const char* what;
    std::string msgstr;
    int values;
    const char* message;
  } cases[] = {
      {"a lone percent sign", "50% off", 0, "neither %%"},
      {"a printf conversion", "%s", 1, "neither %%"},
      {"a marker of another type", "%1$d", 1, "neither %%"},
      {"value 0", "%0$s", 1, "names value 0, but the text has values 1 to 1"},
      {"past the values", "%1$s %3$s", 2, "%3$s names value 3, but the text has values 1 to 2"},
      {"a text without values", "%1$s", 0, "has no values"},
      {"eleven markers", "%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s", 1, "more than 10"},
      {"a backspace", "a\bb", 0, "backspace"},
      {"too long", std::string(550, 'x'), 0, "550 characters long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LdbTranslation translation;
    std::vector<bool> used;
    std::string problem;
    EXPECT_FALSE(compile_translation(c.msgstr, c.values, &translation, &used, &problem));
    EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
  }
  LdbTranslation translation;
  std::vector<bool> used;
  std::string problem;
  // The longest text that is accepted, one character below the 550 refused above.
  EXPECT_TRUE(compile_translation(std::string(549, 'x'), 0, &translation, &used, &problem));
  EXPECT_TRUE(compile_translation(std::string(540, 'x') + "%1$s", 1, &translation, &used,
                                  &problem));  // a marker takes one character
}

// ---------------------------------------------------------------------------------------------
// Compiling files

std::string header(const std::string& language) {
  return "msgid \"\"\nmsgstr \"Language: " + language + "\\n\"\n\n";
}

std::string entry(const std::string& msgid, const std::string& msgstr) {
  return "msgid \"" + msgid + "\"\nmsgstr \"" + msgstr + "\"\n\n";
}

// Builds an expected column, with '|' for a value's place. The order holds ten places and the
// index is not checked, so no more than ten may be given; places that are not given keep what a
// new LdbTranslation holds.
LdbTranslation translation(const std::string& text, std::vector<int32_t> order = {}) {
  LdbTranslation result;
  result.text = with_backspaces(text);
  for (size_t k = 0; k < order.size(); ++k) result.order[k] = order[k];
  return result;
}

// Records appear in the order in which texts are first met, going through the languages by column:
// en_US.po brings Load, fr.po the date, de.po has Quit after Save, and the Swedish file comes last
// although it is given first. Swedish is known only from the header, the other languages only from
// their file names. The fuzzy French entry and the empty American one leave their columns empty.
TEST(CompilePoFiles, MakesOneRecordPerTextWithAColumnPerLanguage) {
  // Given out of language order: the records follow the languages, not the command line.
  const std::vector<PoInput> inputs = {
      {"lang/swedish.po",
       header("sv") + utf8(u8"msgid \"The file \\\"<%s - file>\\\" has <%d - count> lines\"\n"
                           u8"msgstr \"Filen ”%1$s” har %2$s rader, 100%%\"\n")},
      {"lang/de.po", entry("Save", "Speichern") + entry("Load", "Laden") +
                         entry("Quit <%s - COMMENT - Option to quit>", "Beenden")},
      {"lang/fr.po", entry("Load", "Charger") + entry("<%d - day>.<%02d - year>", "%2$s/%1$s") +
                         "#, fuzzy\n" + entry("Save", "Enregistrer")},
      {"lang/en_US.po", entry("Load", "")},
  };
  CompiledDatabase database;
  Diagnostics problems, warnings;
  ASSERT_TRUE(compile_po_files(inputs, &database, &problems, &warnings)) << messages_of(problems);
  EXPECT_TRUE(warnings.empty()) << messages_of(warnings);

  EXPECT_EQ(database.header.version, 1);
  // Column 0 stands for the source text and columns 1 to 10 for the languages, so a record has ten
  // translations and column n is found at index n - 1.
  EXPECT_EQ(database.header.column_codes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(database.header.string_count, 5);
  const struct {
    std::string source;
    std::string format;
    std::vector<std::pair<int, LdbTranslation>> columns;  // the columns that are filled
  } expected[] = {
      {"Load", "", {{2, translation("Charger")}, {3, translation("Laden")}}},
      {"<%d - day>.<%02d - year>", "%d~%02d", {{2, translation("|/|", {1, 0})}}},
      {"Save", "", {{3, translation("Speichern")}}},  // the French one waits for review
      {"Quit <%s - COMMENT - Option to quit>", "%s", {{3, translation("Beenden")}}},
      {"The file \"<%s - file>\" has <%d - count> lines",
       "%s~%d",
       {{10, translation("Filen ”|” har | rader, 100%%"_cp1252, {0, 1})}}},
  };
  ASSERT_EQ(database.records.size(), std::size(expected));
  for (size_t i = 0; i < database.records.size(); ++i) {
    SCOPED_TRACE(expected[i].source);
    const LdbRecord& record = database.records[i];
    EXPECT_EQ(record.source, expected[i].source);
    EXPECT_EQ(record.argument_format, expected[i].format);
    ASSERT_EQ(record.translations.size(), 10u);
    // Starts with ten empty columns and fills in the expected ones, so a text that lands in the
    // wrong column fails as surely as one that is absent.
    std::vector<LdbTranslation> columns(10);
    for (const auto& [column, text] : expected[i].columns) columns[size_t(column) - 1] = text;
    for (size_t j = 0; j < columns.size(); ++j) {
      EXPECT_EQ(record.translations[j].text, columns[j].text) << "column " << j + 1;
      EXPECT_EQ(record.translations[j].order, columns[j].order) << "column " << j + 1;
    }
  }
}

TEST(CompilePoFiles, TakesAGivenArgumentFormatAndWarnsOfLeftOutValues) {
  const std::vector<PoInput> inputs = {
      {"fr.po", "#. argument format: \"%s~%d\"\n" + entry("<< %s >>", "%2$s %1$s") +
                    entry("Delete \\\"<%s - file>\\\" ?", "Supprimer ?")},
      {"de.po", "#. argument format: \"%s~%d\"\n" + entry("<< %s >>", "%1$s")},
  };
  CompiledDatabase database;
  Diagnostics problems, warnings;
  ASSERT_TRUE(compile_po_files(inputs, &database, &problems, &warnings)) << messages_of(problems);
  ASSERT_EQ(database.records.size(), 2u);
  EXPECT_EQ(database.records[0].argument_format, "%s~%d");
  EXPECT_EQ(database.records[1].argument_format, "%s");
  ASSERT_EQ(warnings.size(), 1u) << messages_of(warnings);
  EXPECT_EQ(describe(warnings[0], "warning"),
            "fr.po:6: warning: the translation leaves out value 1 (<%s - file>)");
}

struct CompileFaultCase {
  const char* what;
  std::vector<PoInput> inputs;
  std::string file;
  // 0 when the fault concerns the file as a whole, such as a language that cannot be told or is
  // given twice.
  int line;
  const char* message;
};

// Each case holds a single fault. "Test\nHelp" with a real line break and "Test {}" followed by a
// written \n have the same lookup form, so they clash across files. Each conversion in the long
// format has 10 characters, and three of them with two '~' make 32. The file named pl.po is taken
// as Norwegian from its header, because a name that is no known language does not contradict it;
// only the character is at fault.
TEST(CompilePoFiles, RefusesFaultsNamingFileAndLine) {
  const std::string long_text(550, 'x');
  const CompileFaultCase cases[] = {
      {"unknown language in the header",
       {{"a.po", header("tlh") + entry("Load", "x")}},
       "a.po",
       1,
       "unknown language 'tlh'"},
      {"British English has no column",
       {{"en_GB.po", entry("Load", "x")}},
       "en_GB.po",
       0,
       "cannot tell the language"},
      {"no language at all",
       {{"texts.po", entry("Load", "x")}},
       "texts.po",
       0,
       "cannot tell the language"},
      {"header and file name disagree",
       {{"de.po", header("fr") + entry("Load", "x")}},
       "de.po",
       1,
       "the header says French but the file name says German"},
      {"a language twice",
       {{"fr.po", entry("Load", "x")}, {"more/fr_FR.po", entry("Save", "y")}},
       "more/fr_FR.po",
       0,
       "French is given twice, here and in 'fr.po'"},
      {"a msgid twice in a file",
       {{"fr.po", entry("Load", "x") + entry("Load", "y")}},
       "fr.po",
       4,
       "the same msgid as line 1"},
      {"two msgids that the lookup cannot tell apart",
       {{"fr.po", entry("Test\\nHelp", "x")}, {"de.po", entry("Test {}\\\\nHelp", "y")}},
       "de.po",
       1,
       "differs from the one at fr.po:1 only in blanks"},
      {"a msgid that the lookup never finds",
       {{"fr.po", entry(" {} ", "x")}},
       "fr.po",
       1,
       "never looked up"},
      {"a bad annotation", {{"fr.po", entry("<%s>", "x")}}, "fr.po", 1, "<%d - description>"},
      {"a marker past the values",
       {{"fr.po", entry("Load", "ok") + entry("<%d - day>", "%2$s")}},
       "fr.po",
       5,
       "%2$s names value 2, but the text has values 1 to 1"},
      {"more than 10 markers",
       {{"fr.po", entry("<%d - a>", "%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s")}},
       "fr.po",
       2,
       "more than 10 value markers"},
      {"more than 10 values",
       {{"fr.po", entry("<%d - 1><%d - 2><%d - 3><%d - 4><%d - 5><%d - 6><%d - 7><%d - 8><%d - 9>"
                        "<%d - 10><%d - 11>",
                        "")}},
       "fr.po",
       1,
       "at most 10"},
      {"a msgid too long", {{"fr.po", entry(long_text, "")}}, "fr.po", 1, "550 characters long"},
      {"a msgstr too long",
       {{"fr.po", entry("Load", "") + entry("Save", long_text)}},
       "fr.po",
       5,
       "550 characters long"},
      {"an argument format too long",
       {{"fr.po", entry("<%-+010.5ld - a><%-+010.5ld - b><%-+010.5ld - c>", "")}},
       "fr.po",
       1,
       "the argument format \"%-+010.5ld~%-+010.5ld~%-+010.5ld\" is 32 characters long"},
      {"argument formats that disagree",
       {{"fr.po", "#. argument format: \"%s\"\n" + entry("<< %s", "x")},
        {"de.po", "\n#. argument format: \"%d\"\n" + entry("<< %s", "y")}},
       "de.po",
       2,
       "differs from the one given at fr.po:2"},
      {"a character outside Windows-1252",
       {{"pl.po", header("nb") + utf8(u8"msgid \"Load\"\nmsgstr \"Ładuj\"\n")}},
       "pl.po",
       5,
       "has no place in Windows-1252"},
      {"a bad escape", {{"fr.po", entry("Lo\\qd", "x")}}, "fr.po", 1, "unknown escape"},
      {"an unterminated string",
       {{"fr.po", "msgid \"Load\nmsgstr \"x\"\n"}},
       "fr.po",
       1,
       "unterminated string"},
  };
  for (const CompileFaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    CompiledDatabase database;
    Diagnostics problems, warnings;
    EXPECT_FALSE(compile_po_files(c.inputs, &database, &problems, &warnings));
    // One fault must give one message. The unterminated msgid, for example, must not also be
    // reported as a msgstr without a msgid.
    ASSERT_EQ(problems.size(), 1u) << messages_of(problems);
    EXPECT_EQ(problems[0].file, c.file);
    EXPECT_EQ(problems[0].line, c.line) << messages_of(problems);
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << messages_of(problems);
  }
}

// ---------------------------------------------------------------------------------------------
// Dumping

TEST(MsgstrOf, WritesMarkersAndKeepsWhatTranslateShows) {
  // Order index n is written as %N$s with N = n + 1. Percent signs are taken in pairs, and one
  // left over is doubled: "%%%" is a pair and a lone sign, which gives four. An eleventh marker
  // has no place in the order, so it is written as %0$s, which compiling refuses instead of taking
  // it for some value.
  const struct {
    const char* what;
    LdbTranslation translation;
    std::string msgstr;
    // Whether a lone percent sign had to be doubled, in which case the msgstr no longer stands for
    // exactly the bytes of the database.
    bool doubled;
  } cases[] = {
      {"plain", translation("Charger"), "Charger", false},
      {"markers", translation("|, | et |", {2, 0, 1}), "%3$s, %1$s et %2$s", false},
      {"pairs stay", translation("100%%|%%%%", {0}), "100%%%1$s%%%%", false},
      {"a lone percent sign is doubled", translation("50% |%", {0}), "50%% %1$s%%", true},
      {"three in a row", translation("%%%"), "%%%%", true},
      {"past the tenth marker", translation("|||||||||||", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       "%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%1$s%0$s", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool doubled = false;
    EXPECT_EQ(msgstr_of(c.translation, &doubled), c.msgstr);
    EXPECT_EQ(doubled, c.doubled);
  }
}

// Columns are numbered as in the header, from 1 for the first language. column_count includes the
// source text's column, so the record gets one translation fewer, and a column number must be
// below column_count or the index falls outside the vector.
LdbRecord record(const std::string& source, const std::string& format,
                 std::vector<std::pair<int, LdbTranslation>> columns, int column_count = 11) {
  LdbRecord result{source, format, std::vector<LdbTranslation>(size_t(column_count) - 1)};
  for (auto& [column, text] : columns) result.translations[size_t(column) - 1] = text;
  return result;
}

// The layout that compile_po_files produces, so the bytes written with this header can be compared
// with compiled ones. column_count has to match the number of codes; the other fields keep what
// LdbHeader gives them.
LdbHeader all_languages() {
  LdbHeader header;
  header.column_codes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  header.column_count = 11;
  return header;
}

// Dumps `bytes` into .po inputs; fails the test when the dump is refused.
std::vector<PoInput> dumped(const std::vector<uint8_t>& bytes, Diagnostics* notes = nullptr) {
  std::vector<DumpedFile> files;
  Diagnostics ignored;
  std::string problem;
  // Not fatal, because googletest's fatal checks return without a value and so work only in void
  // functions. After a failure the caller gets whatever files there are. Notes are dropped unless
  // the caller passes a list for them.
  EXPECT_TRUE(dump_database("test.ldb", bytes, &files, notes ? notes : &ignored, &problem))
      << problem;
  std::vector<PoInput> inputs;
  // The file's name becomes the input's path, from which compile_po_files can tell the language
  // when the files are compiled again.
  for (const DumpedFile& file : files) inputs.push_back({file.name, file.text});
  return inputs;
}

// Compiles the inputs and lays them out as the bytes of a database. Warnings are dropped; problems
// fail the test, but the function still returns, for the same reason as in dumped.
std::vector<uint8_t> compiled(const std::vector<PoInput>& inputs) {
  CompiledDatabase database;
  Diagnostics problems, warnings;
  EXPECT_TRUE(compile_po_files(inputs, &database, &problems, &warnings)) << messages_of(problems);
  return write_ldb(database.header, database.records);
}

// Goes from records to bytes, to .po texts, and back to bytes. Compiling orders records by
// language, and the date is the first record with an American text although it stands fifth. To
// keep that place, the dump must also write texts that have no translation in a language. The
// record "<%d - a>" has the format %x, which its annotation does not give, so the dump has to
// carry the format separately.
TEST(Dump, ADatabaseComesBackByteForByte) {
  std::string awkward = "tab\tquote\" backslash\\ cr\r bell\a";
  for (int byte = 0x80; byte < 0x100; ++byte) awkward += static_cast<char>(byte);
  const std::vector<LdbRecord> records = {
      record("Load", "", {{2, translation("Charger")}, {10, translation("Läs in"_cp1252)}}),
      record(awkward, "", {{5, translation(awkward)}}),
      record("Test\nHistory\n\n", "", {{3, translation("Chronik\ntesten")}}),
      record("Test\\nHelp", "", {{3, translation("Hilfe\\ntesten")}}),
      record("<%d - day>.<%d - month>.<%02d - year>", "%d~%d~%02d",
             {{1, translation("|/|/|", {1, 0, 2})}, {6, translation("|/|-|", {0, 1, 2})}}),
      record("<< %s >> <%d - given by a comment>", "%s~%d", {{2, translation("| |", {1, 0})}}),
      record("<%d - a>", "%x", {{4, translation("0x| 100%%", {0})}}),
      record("<%d - 1><%d - 2><%d - 3><%d - 4><%d - 5><%d - 6><%d - 7><%d - 8><%d - 9><%d - 10>",
             "%d~%d~%d~%d~%d~%d~%d~%d~%d~%d",
             {{7, translation("||||||||||", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0})}}),
      record("Quit <%s - COMMENT - Option to quit the game>", "%s", {{9, translation("Sair")}}),
  };
  const std::vector<uint8_t> bytes = write_ldb(all_languages(), records);
  EXPECT_EQ(compiled(dumped(bytes)), bytes);
}

// The directory gives its files in no fixed order, which does no harm because compiling follows
// the order of the languages. The count is checked first so that an empty or incomplete folder
// cannot pass.
TEST(Dump, OurTranslationsComeBackByteForByte) {
  std::vector<PoInput> inputs;
  for (const fs::directory_entry& file : fs::directory_iterator(KIT_SOURCE_DIR "/data/lang"))
    inputs.push_back({file.path().string(), read_file(file.path())});
  ASSERT_EQ(inputs.size(), 10u);
  const std::vector<uint8_t> bytes = compiled(inputs);
  EXPECT_EQ(compiled(dumped(bytes)), bytes);
}

// `bytes` (a little-endian database) with every number swapped and the marker at the end.
std::vector<uint8_t> byte_swapped(std::vector<uint8_t> bytes, int32_t columns) {
  // Reverses four bytes in place. Only 32-bit numbers have a byte order here; the texts and
  // formats between them must stay untouched.
  auto swap_at = [&](size_t offset) { std::reverse(&bytes[offset], &bytes[offset + 4]); };
  // The header consists only of numbers: a fixed part, then one language code for each column, the
  // source text's included.
  const size_t header_size = ldb_header_fixed_size + 4 * size_t(columns);
  for (size_t offset = 0; offset < header_size; offset += 4) swap_at(offset);
  const size_t record_size = ldb_record_size(columns);
  // A record is the source text, its argument format, and then for each language a text followed
  // by its order. The third order number of the second language (j = 2, k = 2) is therefore at
  // start + text + format + one column + text + 8.
  for (size_t start = header_size; start + record_size <= bytes.size(); start += record_size)
    for (int32_t j = 1; j < columns; ++j)
      for (size_t k = 0; k < ldb_order_count; ++k)
        swap_at(start + ldb_text_size + ldb_format_size + ldb_column_size * size_t(j - 1) +
                ldb_text_size + 4 * k);
  // These four bytes read the same in either direction, so they need no swapping.
  for (uint8_t byte : {0xF1, 0xFF, 0xFF, 0xF1}) bytes.push_back(byte);
  return bytes;
}

TEST(Dump, ReadsBothByteOrdersAndBothVersions) {
  LdbHeader header;
  header.column_codes = {0, 1, 2};
  header.column_count = 3;
  const std::vector<LdbRecord> records = {
      record("<%s - a> <%s - b>", "%s~%s", {{1, translation("| |", {1, 0})}}, 3),
      record("Load", "", {{2, translation("Charger")}}, 3),
  };
  const std::vector<uint8_t> little = write_ldb(header, records);
  // Set after the little-endian bytes are written, so only the swapped form has version 2.
  header.version = 2;
  const std::vector<uint8_t> swapped = byte_swapped(write_ldb(header, records), 3);

  const std::vector<PoInput> from_little = dumped(little);
  const std::vector<PoInput> from_swapped = dumped(swapped);
  // Both sizes are checked fatally because the loop below uses one index for the two lists.
  ASSERT_EQ(from_little.size(), 2u);
  ASSERT_EQ(from_swapped.size(), 2u);
  for (size_t i = 0; i < from_little.size(); ++i) {
    EXPECT_EQ(from_swapped[i].path, from_little[i].path);
    EXPECT_EQ(from_swapped[i].text, from_little[i].text);
  }
  EXPECT_EQ(from_little[0].path, "en_US.po");
  EXPECT_NE(from_little[0].text.find("msgid \"<%s - a> <%s - b>\"\nmsgstr \"%2$s %1$s\"\n"),
            std::string::npos)
      << from_little[0].text;
  EXPECT_EQ(from_little[1].path, "fr.po");
  EXPECT_NE(from_little[1].text.find("\"Language: fr\\n\""), std::string::npos);

  // Compiled again, the texts are those of the 11-column form of the same database.
  CompiledDatabase database;
  Diagnostics problems, warnings;
  ASSERT_TRUE(compile_po_files(from_swapped, &database, &problems, &warnings));
  // Compiling always lays out all 11 columns, so the three-column database comes back wider, with
  // the languages it lacked left empty.
  EXPECT_EQ(write_ldb(database.header, database.records),
            write_ldb(all_languages(),
                      {record("<%s - a> <%s - b>", "%s~%s", {{1, translation("| |", {1, 0})}}),
                       record("Load", "", {{2, translation("Charger")}})}));
}

// "Lo ad" has the same lookup form as "Load", and the empty text has none to find, so neither
// could be compiled again. Written as "#~" entries, they are kept for a reader but skipped by
// read_po. "Save" has no values, yet its text holds a marker with index 0, which comes out as %1$s
// and is noted.
TEST(Dump, KeepsTextsThatAreNeverLookedUpAsObsoleteEntries) {
  const std::vector<LdbRecord> records = {
      record("Load", "", {{2, translation("Charger")}}),
      record("Lo ad", "", {{2, translation("Charger encore")}}),
      record("", "", {{2, translation("Rien")}}),
      record("Save", "", {{2, translation("50% |", {0})}}),
  };
  Diagnostics notes;
  const std::vector<PoInput> inputs = dumped(write_ldb(all_languages(), records), &notes);
  // Files come in column order, so index 1 is column 2, French.
  const std::string& french = inputs[1].text;
  EXPECT_NE(french.find("#~ msgid \"Lo ad\"\n#~ msgstr \"Charger encore\"\n"), std::string::npos)
      << french;
  EXPECT_NE(french.find("#~ msgid \"\"\n#~ msgstr \"Rien\"\n"), std::string::npos) << french;
  std::string all_notes;
  for (const Diagnostic& note : notes) all_notes += describe(note, "note") + "\n";
  EXPECT_NE(all_notes.find("test.ldb: note: record 2 is never looked up (its text is the same "
                           "for the lookup as record 1's)"),
            std::string::npos)
      << all_notes;
  EXPECT_NE(all_notes.find("record 3 is never looked up"), std::string::npos) << all_notes;
  // The value marker of "Save" points past its values: the line of the msgstr is named.
  EXPECT_NE(all_notes.find("fr.po:"), std::string::npos) << all_notes;
  // Splits the French text into lines so that the line numbers in the notes can be checked against
  // what stands there.
  std::vector<std::string> lines;
  for (size_t start = 0; start < french.size();) {
    const size_t end = french.find('\n', start);
    lines.push_back(french.substr(start, end - start));
    start = end + 1;
  }
  for (const Diagnostic& note : notes) {
    if (note.file != "fr.po") continue;
    ASSERT_LE(size_t(note.line), lines.size());
    // Note lines count from 1, hence the index one lower. rfind with position 0 tests for a
    // prefix, so a note that pointed to an obsolete "#~ msgstr" line would fail.
    EXPECT_EQ(lines[size_t(note.line) - 1].rfind("msgstr ", 0), 0u) << describe(note, "note");
  }

  CompiledDatabase database;
  Diagnostics problems, warnings;
  // The dump keeps the impossible marker as it is, and compiling then refuses it. The bad value is
  // thus reported and not silently lost.
  EXPECT_FALSE(compile_po_files(inputs, &database, &problems, &warnings));
  ASSERT_FALSE(problems.empty());
  EXPECT_NE(problems[0].message.find("%1$s names value 1, but the text has no values"),
            std::string::npos)
      << messages_of(problems);
}

TEST(Dump, RefusesWhatIsNoDatabaseOfKnownColumns) {
  std::vector<uint8_t> good = write_ldb(all_languages(), {record("Load", "", {})});
  // Changes one byte in a copy of the good database. Numbers are stored with their lowest byte
  // first and those changed here are small, so the byte at their offset alone sets the value.
  auto with_number = [&](size_t offset, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  // The column codes start at byte 12 and take four bytes each, so the code of column 5 is at 12 +
  // 4 * 5 = 32. Known codes run from 0 to 10, which makes 11 unknown, while 4 repeats the code of
  // the column before it.
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "not a language database"},
      {"version 3", with_number(0, 3), "not a language database"},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), "ends inside its texts"},
      {"an unknown language", with_number(12 + 4 * 5, 11), "column 5 has the language code 11"},
      {"a language twice", with_number(12 + 4 * 5, 4), "an earlier column has too"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DumpedFile> files;
    Diagnostics notes;
    std::string problem;
    EXPECT_FALSE(dump_database("x.ldb", c.bytes, &files, &notes, &problem));
    EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
  }
}

// ---------------------------------------------------------------------------------------------
// The program

// Runs the program with `arguments` in the current folder.
testing_support::ProgramRun run_ldbmake(const std::vector<std::string>& arguments) {
  return testing_support::run_program(LDBMAKE_PROGRAM, arguments);
}

// Also shows that an existing output file is replaced, and that the program writes the same bytes
// as the library functions do for the same files.
TEST(LdbmakeProgram, CompilesAndDumps) {
  ScratchFolder scratch;
  write_file("fr.po", header("fr") + entry("<%d - day>.<%d - month>", "%1$s/%2$s"));
  write_file("de.po", entry("<%d - day>.<%d - month>", "%1$s.%2$s") + entry("Load", "Laden"));
  write_file("out.ldb", "an older file");
  testing_support::ProgramRun run = run_ldbmake({"--out", "out.ldb", "fr.po", "de.po"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(run.error_output, "");
  const std::string bytes = read_file("out.ldb");
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
            compiled({{"fr.po", read_file("fr.po")}, {"de.po", read_file("de.po")}}));

  // Neither "texts" nor "texts/po" exists yet; the program has to create both.
  run = run_ldbmake({"--dump", "texts/po", "out.ldb"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  // A file is written for each of the ten languages, although only French and German have
  // translations in this database.
  EXPECT_EQ(names_in("texts/po"),
            (std::vector<std::string>{"da.po", "de.po", "en_US.po", "es.po", "fr.po", "it.po",
                                      "nb.po", "nl.po", "pt.po", "sv.po"}));
  // Two of the ten files are enough to get the same bytes, because the other languages are empty.
  // German is given first here, which must not change the order of the records.
  run = run_ldbmake({"--out", "again.ldb", "texts/po/de.po", "texts/po/fr.po"});
  ASSERT_EQ(run.exit_code, 0) << run.error_output;
  EXPECT_EQ(read_file("again.ldb"), bytes);
}

struct ProgramFaultCase {
  const char* what;
  std::vector<std::string> arguments;
  int exit_code;
  std::string named;  // what the message must name
};

// A refused run must leave the folder as it was: the old output keeps its contents even when one
// of the .po files was good, and a dump that would meet an existing file must find that out before
// it writes any of the others.
TEST(LdbmakeProgram, RefusesBadInputNamingItAndLosesNothing) {
  const ProgramFaultCase cases[] = {
      {"a bad msgstr", {"--out", "out.ldb", "fr.po", "bad.po"}, 1, "bad.po:5: error: "},
      {"a missing .po file", {"--out", "out.ldb", "fr.po", "missing.po"}, 1, "missing.po: error"},
      {"a folder as output", {"--out", "folder", "fr.po"}, 1, "'folder'"},
      {"output in a missing folder",
       {"--out", "nowhere/x.ldb", "fr.po"},
       1,
       "'nowhere/x.ldb': cannot create a temporary file beside it (No such file or directory)"},
      {"dump of a missing database", {"--dump", "new", "missing.ldb"}, 1, "'missing.ldb'"},
      {"dump of no database", {"--dump", "new", "fr.po"}, 1, "fr.po: error: not a language"},
      {"dump over an edited file", {"--dump", "folder", "old.ldb"}, 1, "'folder/fr.po' exists"},
      {"dump into a file", {"--dump", "out.ldb", "old.ldb"}, 1, "'out.ldb' is not a folder"},
      {"no arguments", {}, 1, "usage: ldbmake"},
      {"no .po files", {"--out", "out.ldb"}, 1, "usage: ldbmake"},
      {"dump without a database", {"--dump", "folder"}, 1, "usage: ldbmake"},
      {"unknown argument", {"--colour", "red"}, 1, "'--colour'"},
  };
  for (const ProgramFaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that nothing a case leaves behind can hide or cause a failure
    // in the next.
    ScratchFolder scratch;
    write_file("fr.po", entry("Load", "Charger"));
    write_file("bad.po", header("de") + entry("Load", "50% mehr"));
    write_file("out.ldb", "an older file");
    // A valid database made from the good file, so that the dump cases fail for the reason they
    // name and not because their input is bad.
    const std::vector<uint8_t> old = compiled({{"fr.po", read_file("fr.po")}});
    write_file("old.ldb", std::string(old.begin(), old.end()));
    fs::create_directory("folder");
    write_file("folder/fr.po", "edited by hand");
    // Taken after everything is set up and before the program runs, so any difference in names
    // comes from the program.
    const std::vector<std::string> before = names_in(scratch.path());

    const testing_support::ProgramRun run = run_ldbmake(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.error_output.find(c.named), std::string::npos) << run.error_output;
    EXPECT_EQ(names_in(scratch.path()), before);  // no output, no temporary left behind
    EXPECT_EQ(names_in("folder"), std::vector<std::string>{"fr.po"});
    EXPECT_EQ(read_file("out.ldb"), "an older file");
    EXPECT_EQ(read_file("folder/fr.po"), "edited by hand");
  }
}

// ---------------------------------------------------------------------------------------------
// The database of the build

TEST(BuiltDatabase, HasEveryLanguageForEveryText) {
  const std::string file = read_file(KIT_DATA_DIR "/language.ldb");
  const std::vector<uint8_t> bytes(file.begin(), file.end());
  LdbHeader header;
  ASSERT_TRUE(read_ldb_header(bytes, false, &header));
  EXPECT_EQ(header.version, 1);
  EXPECT_EQ(header.column_codes, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The size must be exact, with nothing after the last record. It is also what keeps the slices
  // taken in the loop below inside the bytes.
  ASSERT_EQ(bytes.size(), ldb_first_record_offset(header) +
                              size_t(header.string_count) * ldb_record_size(header.column_count));
  std::map<std::string, LdbRecord> by_source;
  for (int32_t i = 0; i < header.string_count; ++i) {
    const size_t offset = ldb_first_record_offset(header) + size_t(i) * ldb_record_size(11);
    LdbRecord record =
        read_ldb_record(std::span(bytes).subspan(offset, ldb_record_size(11)), 11, false);
    SCOPED_TRACE(record.source);
    // Column 1 (American English) holds only what differs from the source; the others all.
    for (size_t j = 2; j < record.translations.size() + 1; ++j)
      EXPECT_FALSE(record.translations[j - 1].text.empty()) << "column " << j;
    // The key is looked up before the record is moved from, because the move happens only in the
    // assignment itself. Two records with the same source would share one place, so the count
    // below is of different texts.
    by_source[record.source] = std::move(record);
  }
  EXPECT_GE(by_source.size(), 90u);

  const std::string two_line_date =
      "<%s - day e.g. Saturday>{}\n<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - "
      "year e.g. 72>";
  // Checked first because operator[] on a map adds an empty record for a text that is not there.
  ASSERT_TRUE(by_source.count(two_line_date));
  const LdbRecord& date = by_source[two_line_date];
  EXPECT_EQ(date.argument_format, "%s~%d~%d~%02d");
  EXPECT_EQ(date.translations[0].text, with_backspaces("|\n|/|/|"));  // American
  // Value indexes count from 0 in the order of the source: weekday, day, month, year. {0, 2, 1, 3}
  // therefore puts the month before the day. The places of the array that are not listed are zero.
  EXPECT_EQ(date.translations[0].order, (std::array<int32_t, 10>{0, 2, 1, 3}));
  EXPECT_EQ(date.translations[2].text, with_backspaces("|\n|.|.|"));  // German
  EXPECT_EQ(date.translations[2].order, (std::array<int32_t, 10>{0, 1, 2, 3}));

  const LdbRecord& quit = by_source["Quit <%s - COMMENT - Option to quit the game>"];
  EXPECT_EQ(quit.argument_format, "%s");
  EXPECT_EQ(quit.translations[1].text, "Quitter");
  EXPECT_EQ(by_source["Saturday"].translations[9].text, "Lördag"_cp1252);  // Windows-1252
  EXPECT_EQ(by_source["Ok"].translations[4].text, "Aceptar");
  const LdbRecord& missing = by_source["The file \"<%s - file>\" does not exist."];
  EXPECT_EQ(missing.argument_format, "%s");
  EXPECT_EQ(missing.translations[1].text, with_backspaces("Le fichier « | » n'existe pas."_cp1252));
}

// Checks the built database through the calls a program makes: set up once, load each language in
// turn, translate, and shut down at the end.
TEST(BuiltDatabase, RendersThroughTranslate) {
  ASSERT_EQ(setup_language(KIT_DATA_DIR "/language.ldb", 1), 1);
  const char* two_line_date =
      "<%s - day e.g. Saturday>{}\n<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - "
      "year e.g. 72>";
  const struct {
    // The column of the language; 0 shows the source text itself with its annotations replaced by
    // the values.
    int language;
    const char* ok;
    // The value given is an empty string, so the source text leaves "Quit " with its blank.
    // American English shows the same, as its column holds only what differs from the source; the
    // other translations leave the value out.
    const char* quit;
    const char* date;  // Saturday 10 February 1972
    const char* file_exists;
  } cases[] = {
      {0, "Ok", "Quit ", "Saturday\n10.2.72",
       "The file \"a.rgn\" already exists. Replace this file ?"},
      {1, "Ok", "Quit ", "Saturday\n2/10/72",
       "The file \"a.rgn\" already exists. Replace this file ?"},
      {2, "OK", "Quitter", "Samedi\n10/2/72",
       "Le fichier « a.rgn » existe déjà. Le remplacer ?"_cp1252},
      {3, "OK", "Beenden", "Samstag\n10.2.72",
       "Die Datei „a.rgn“ existiert bereits. Datei ersetzen?"_cp1252},
      {5, "Aceptar", "Salir", "Sábado\n10/2/72"_cp1252,
       "El archivo «a.rgn» ya existe. ¿Reemplazarlo?"_cp1252},
      {6, "OK", "Afslut", "Lørdag\n10/2-72"_cp1252,
       "Filen »a.rgn« findes allerede. Erstat filen?"_cp1252},
      {10, "OK", "Avsluta", "Lördag\n10/2 -72"_cp1252,
       "Filen ”a.rgn” finns redan. Ersätta filen?"_cp1252},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Fatal, because the checks after it would otherwise compare against the texts of the language
    // loaded before.
    ASSERT_EQ(load_language(c.language, 0), 1);
    EXPECT_EQ(translate_text("Ok"), c.ok);
    EXPECT_EQ(translate_text("Quit <%s - COMMENT - Option to quit the game>", ""), c.quit);
    // Values are passed in the order of the source, whatever the language: 10, 2, 72 appears as
    // 2/10/72 in American English and as 10.2.72 in German. The weekday is a text of its own, so
    // it is translated first and handed in as a value.
    EXPECT_EQ(translate_text(two_line_date, 100, translate_text("Saturday"), 10, 2, 72), c.date);
    EXPECT_EQ(
        translate_text("The file \"<%s - file>\" already exists. Replace this file ?", "a.rgn"),
        c.file_exists);
  }
  shutdown_language();
}

}  // namespace
