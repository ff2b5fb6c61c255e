/*
 * Checks the text database from start-up to the finished sentence. The helpers build a database in
 * memory and write it to language.ldb; a test then calls setup_language, which picks a start
 * language and loads it, and after that load_language or translate_text. The loaded language and
 * the callbacks are shared state outside the fixture, so LanguageTest resets them around each
 * test. Failures show as return values, message boxes or lines in msg.out. The last tests map
 * locales and keyboard layouts to languages without a database.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/language/language.h"
#include "framework/language/language_file.h"
#include "tests/framework/language/grammar_fixture.h"

namespace {

using testing_support::read_lines;

// A database built by code: one record per entry, column 0 the source and one column per code.
struct Entry {
  std::string source;
  std::string format;
  std::vector<std::string> translations;  // one per column after the first
  // Gives, for each \b marker of a translation, the index of the value it takes. The default keeps
  // the order of the source; with {1, 0} the first marker takes the second value. A shorter list
  // leaves the remaining numbers at 0, not at their default.
  std::array<int32_t, 10> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
};

// The first of the codes belongs to the source column, so codes {0, 2} go with one translation per
// entry.
std::vector<uint8_t> database(const std::vector<int32_t>& codes, const std::vector<Entry>& entries,
                              int32_t version = 1) {
  LdbHeader header;
  header.version = version;
  header.column_codes = codes;
  std::vector<LdbRecord> records;
  for (const Entry& e : entries) {
    LdbRecord record{e.source, e.format, {}};
    // All translations of an entry share its one order, so a test cannot give two columns
    // different orders.
    for (const std::string& text : e.translations) record.translations.push_back({text, e.order});
    records.push_back(record);
  }
  return write_ldb(header, records);
}

void write_database(const std::vector<uint8_t>& bytes, const char* name = "language.ldb") {
  testing_support::write_file(name, std::string(bytes.begin(), bytes.end()));
}

class LanguageTest : public GrammarTest {
 protected:
  void SetUp() override {
    GrammarTest::SetUp();
    // Keeps the locale of the machine from choosing the start language. Tests that want French set
    // LC_ALL again before setup_language.
    environment_.set("LC_ALL", "C");
    set_language_callbacks({});
  }
  void TearDown() override {
    // The callbacks go first: the progress test leaves one that writes to a vector local to its
    // body, which is gone by now.
    set_language_callbacks({});
    shutdown_language();
    GrammarTest::TearDown();
  }
};

constexpr const char* two_line_date =
    "<%s - day e.g. Saturday>{}\n<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year "
    "e.g. 72>";

TEST_F(LanguageTest, EnglishDropsTheAnnotationsAndUsesUpTheCodes) {
  select_language_without_texts(language_english);
  EXPECT_EQ(translate_text("AM<%s - COMMENT - morning>", ""), "AM");
  EXPECT_EQ(translate_text("<%d - day of month e.g. 10>.<%d - month e.g. 2>.<%02d - year e.g. 72>",
                           10, 2, 72),
            "10.2.72");
  // The 100 is no part of the date: it is the code that the empty group {} uses up. Without it the
  // later values would each move up by one place.
  EXPECT_EQ(translate_text(two_line_date, 100, "Saturday", 10, 2, 72), "Saturday\n10.2.72");
  EXPECT_EQ(translate_text("  Ok"), "  Ok");
  EXPECT_EQ(translate_text("Done: 100%%"), "Done: 100%");
}

// Codes come before the values, one for each group in braces. The last text has two groups,
// {upper} and {s}, and so takes two zeros before "town".
TEST_F(LanguageTest, EnglishGroupsAgreeWithTheWordsAroundThem) {
  select_language_without_texts(language_english);
  EXPECT_EQ(translate_text("Signed by {an}<%s - club>", 0, "Ajax"), "Signed by an Ajax");
  EXPECT_EQ(translate_text("<%s - club>{s} ground", 0, "Wales"), "Wales' ground");
  EXPECT_EQ(translate_text("{upper}<%s - club>{s} ground", 0, 0, "town"), "Town's ground");
}

TEST_F(LanguageTest, TranslationsPutTheValuesInTheirOwnOrder) {
  write_database(
      database({0, 2}, {
                           {"Ok", "", {"D'accord"}},
                           {"<%s - first> and <%s - second>", "%s~%s", {"\b et \b"}, {1, 0}},
                           {"Leave  {}it", "", {"Sortir"}},
                       }));
  // The locale asks for English, which this database lacks, so French is already loaded here by
  // the fall-back.
  ASSERT_EQ(setup_language("language.ldb", 1), 1);
  ASSERT_EQ(load_language(language_french, 0), 1);
  EXPECT_EQ(get_language(), language_french);
  EXPECT_EQ(translate_text("<%s - first> and <%s - second>", "one", "two"), "two et one");
  // Leading blanks are left out of the search and put back before the translation.
  EXPECT_EQ(translate_text("  Ok"), "  D'accord");
  EXPECT_EQ(translate_text("Leave it"), "Sortir");  // blanks and braces do not count
  EXPECT_EQ(translate_text("Not in the database"), "Not in the database");

  TEXT_RECORD record;
  int index = -1;
  // The key has one blank and the stored text two, yet they match. The record comes back without
  // its braces but with both blanks, and the index counts from 0.
  ASSERT_EQ(find_text(&record, "Leave {}it", &index), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(record.source, "Leave  it");
  EXPECT_EQ(find_text(&record, "Nothing"), 0);
}

TEST_F(LanguageTest, ReadsTheFileAtEachLookupInTheOtherLoadMode) {
  write_database(database({0, 3}, {{"Ok", "", {"OK"}}, {"Exit", "", {"Beenden"}}}));
  ASSERT_EQ(setup_language("language.ldb", 0), 1);
  ASSERT_EQ(load_language(language_german, 0), 1);
  EXPECT_EQ(translate_text("Exit"), "Beenden");
  // Load mode 0 goes back to the file for each text, so with the file gone the next lookup reports
  // a box and returns the source text.
  std::filesystem::remove("language.ldb");
  EXPECT_EQ(translate_text("Exit"), "Exit");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Error: Unable to open database file"});
}

TEST_F(LanguageTest, AMissingLanguageFallsBackToTheFirstAvailable) {
  write_database(database({0, 1, 2}, {{"Ok", "", {"OK", "D'accord"}}}, 2));
  ASSERT_EQ(setup_language("language.ldb", 1), 1);
  EXPECT_EQ(get_language(), language_french);
  const auto log = read_lines("msg.out");
  // Must stop the test when it fails, since log[0] is read next.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("): Requested language not found in database "), std::string::npos);
  EXPECT_TRUE(boxes().empty());
}

// Covers a file that is not there, a version of 3, and five bytes that are too few for a header.
// After each failure load_language refuses as well, which adds the second box.
TEST_F(LanguageTest, AFailedLoadLeavesNoLanguageUntilTheNextSetUp) {
  const struct {
    std::vector<uint8_t> bytes;
    const char* box;
  } cases[] = {
      {{}, "Error: Unable to open database file"},
      {database({0, 2}, {{"Ok", "", {"D'accord"}}}, 3), "Error: File is not a database file"},
      {std::vector<uint8_t>(5, 0), "Error: File is not a database file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    boxes().clear();
    // The file of the case before would otherwise stand in for the missing one; empty bytes mean
    // that none is written.
    std::filesystem::remove("language.ldb");
    if (!c.bytes.empty()) write_database(c.bytes);
    EXPECT_EQ(setup_language("language.ldb", 1), 0);
    EXPECT_EQ(get_language(), -1);
    EXPECT_EQ(load_language(language_english, 0), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{c.box, "Error: Setup not yet called"}));
  }
}

TEST_F(LanguageTest, ADatabaseCutShortIsRefused) {
  std::vector<uint8_t> bytes =
      database({0, 2}, {{"Ok", "", {"D'accord"}}, {"Exit", "", {"Sortir"}}});
  // The cut falls within the last record and leaves the first one whole. The load still fails
  // altogether and does not keep the readable part.
  bytes.resize(bytes.size() - 100);
  write_database(bytes);
  EXPECT_EQ(setup_language("language.ldb", 1), 0);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Error: File is not a database file"});
}

TEST_F(LanguageTest, ReadsADatabaseWrittenInTheOtherByteOrder) {
  // Every number of a little-endian file turned round; the last order number is the marker,
  // which reads the same either way.
  Entry entry{"<%s - a> and <%s - b>", "%s~%s", {"\b et \b"}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
  // The bytes F1 FF FF F1 are the same backwards, so the swap of all ten numbers below leaves this
  // one as it is.
  entry.order[9] = static_cast<int32_t>(0xF1FFFFF1);
  std::vector<uint8_t> bytes = database({0, 2}, {entry});
  auto swap_at = [&bytes](size_t offset) {
    std::reverse(bytes.begin() + offset, bytes.begin() + offset + 4);
  };
  for (size_t offset = 0; offset < 20; offset += 4) swap_at(offset);  // header and two codes
  // 20 bytes of header and codes, 580 of source and format and 550 of translated text put the
  // first order number at byte 1150. A change to the record layout must be followed here.
  const size_t orders = 20 + 580 + 550;
  for (size_t k = 0; k < 10; ++k) swap_at(orders + 4 * k);
  write_database(bytes);
  environment_.set("LC_ALL", "fr_FR.UTF-8");
  ASSERT_EQ(setup_language("language.ldb", 1), 1);
  EXPECT_EQ(get_language(), language_french);
  EXPECT_EQ(translate_text("<%s - a> and <%s - b>", "one", "two"), "two et one");
}

// Reports come at 0, after records 1, 251 and 501, and at the end: 600 records give five calls.
TEST_F(LanguageTest, ProgressIsShownEveryTwoHundredAndFiftyStrings) {
  std::vector<Entry> entries;
  for (int i = 0; i < 600; ++i) entries.push_back({"Text " + std::to_string(i), "", {"T"}});
  write_database(database({0, 2}, entries));
  // The callback lambda captures nothing, so it reaches the local vector through this static
  // pointer.
  static std::vector<std::string>* shown = nullptr;
  std::vector<std::string> progress;
  shown = &progress;
  LanguageCallbacks callbacks;
  callbacks.show_progress = [](const char* title, int done, int total) {
    shown->push_back(std::string(title) + " " + std::to_string(done) + "/" + std::to_string(total));
  };
  set_language_callbacks(callbacks);
  ASSERT_EQ(setup_language("language.ldb", 1), 1);
  EXPECT_TRUE(progress.empty());  // the start-up load shows none
  ASSERT_EQ(load_language(language_french, 1), 1);
  EXPECT_EQ(progress,
            (std::vector<std::string>{"Changing Language 0/600", "Changing Language 1/600",
                                      "Changing Language 251/600", "Changing Language 501/600",
                                      "Changing Language 600/600"}));
}

TEST_F(LanguageTest, BrokenTextsAndTranslationsStayInsideTheirBuffers) {
  Entry entry{"<%s - a>{", "%s~%s~%s", {std::string(30, '\b') + "{la", {}}, {}};
  // The ten orders give x, nothing, nothing, nothing, y, z and four times x, hence "xyzxxxx". The
  // other 20 markers and the unclosed "{la" add nothing.
  entry.order = {0, 5, -3, 2000000000, 1, 2, 0, 0, 0, 0};
  write_database(database({0, 2}, {entry}));
  environment_.set("LC_ALL", "fr_FR");
  ASSERT_EQ(setup_language("language.ldb", 1), 1);
  const std::string rendered = translate_text("<%s - a>{", 5, "x", "y", "z");
  // Orders past the values give nothing; markers past the tenth take no value at all.
  EXPECT_EQ(rendered, "xyzxxxx");
  // Seven characters and the closing zero fill the eight bytes.
  char small[8];
  translate(small, "A text far longer than the eight bytes of this buffer");
  EXPECT_EQ(std::string(small), "A text ");
}

#ifndef _WIN32
// LC_ALL wins over LANG, so "de_AT" beats "fr_FR", but an empty LC_ALL counts as not set. Just the
// US region of English is told apart, and a language without texts, such as ja_JP, gives English.
TEST_F(LanguageTest, TheStartLanguageFollowsTheLocale) {
  const struct {
    const char* lc_all;
    const char* lang;
    int language;
  } cases[] = {
      {"", "en_US.UTF-8", language_english_us}, {"", "en_GB.UTF-8", language_english},
      {"de_AT", "fr_FR", language_german},      {"", "nb_NO.UTF-8", language_norwegian},
      {"", "pt_BR", language_portuguese},       {"", "ja_JP", language_english},
      {"C", "sv_SE", language_english},         {"", "", language_english},
  };
  for (const auto& c : cases) {
    environment_.set("LC_ALL", c.lc_all);
    // Removed so that a value from the machine cannot come between LC_ALL and LANG.
    environment_.set("LC_MESSAGES", std::nullopt);
    environment_.set("LANG", c.lang);
    EXPECT_EQ(system_language(), c.language) << c.lc_all << " " << c.lang;
  }
}
#endif

// The low ten bits of a Windows language id hold the primary language: 0x0407 and 0x0C07 both
// leave 0x07, German. English also looks at the region, where 0x0409 alone is US English. Unlisted
// languages and 0 give English.
TEST(KeyboardLanguage, PrimaryLanguageAndUsEnglish) {
  const struct {
    unsigned language_id;
    int language;
  } cases[] = {
      {0x0409, language_english_us}, {0x0809, language_english},    {0x0C09, language_english},
      {0x0406, language_danish},     {0x0407, language_german},     {0x0C07, language_german},
      {0x040A, language_spanish},    {0x0C0A, language_spanish},    {0x040C, language_french},
      {0x0410, language_italian},    {0x0413, language_dutch},      {0x0414, language_norwegian},
      {0x0814, language_norwegian},  {0x0416, language_portuguese}, {0x041D, language_swedish},
      {0x0411, language_english},    {0x0000, language_english},    {0x0419, language_english},
  };
  for (const auto& c : cases)
    EXPECT_EQ(language_from_keyboard_layout(c.language_id), c.language)
        << std::hex << c.language_id;
}

}  // namespace
