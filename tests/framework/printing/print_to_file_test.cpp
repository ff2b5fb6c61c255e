// Printing with no print queue: the pages land in a PDF file in the MG3_TEMP folder, read back
// with pdftotext.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "framework/printing/pdf_file.h"
#include "framework/printing/print_lines.h"
#include "tests/framework/printing/printing_fixture.h"

namespace {

using Pages = std::vector<std::vector<std::string>>;

// A null in `lines` starts a new page, and `pages` is UTF-8 text as pdftotext returns it, not the
// bytes that were printed.
struct PrintCase {
  const char* name;
  std::vector<const char*> lines;
  int characters_per_line;
  Pages pages;
};

// Failure messages show the case's name through this, found by GoogleTest through
// argument-dependent lookup.
void PrintTo(const PrintCase& c, std::ostream* out) {
  *out << c.name;
}

class PrintToFileTest : public PrintingFixture, public testing::WithParamInterface<PrintCase> {};

// The print must succeed before anything is read back, so a failed print ends the test here
// instead of running pdftotext on a file that was never written.
TEST_P(PrintToFileTest, PagesReadBackAsPrinted) {
  const PrintCase& c = GetParam();
  ASSERT_EQ(print_lines(c.lines.data(), static_cast<int>(c.lines.size()), c.characters_per_line),
            1);
  EXPECT_EQ(pages_of(printed_file()), c.pages);
}

const std::string forty(40, 'x');

// The long line has 10 digits, 26 letters and 4 capitals in its first 40 characters, so "0123"
// goes on below. In the last case the single bytes FC, 96, F6 and 80 go in as Windows-1252 and
// come back as two- and three-byte UTF-8. Its literals are split before the 5 because a hex escape
// takes in every hex digit that follows it, so an unsplit \x80 would swallow the 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintToFileTest,
    testing::Values(
        PrintCase{
            "one_page", {"Round 1", "Leeds 2 - 1 Hull"}, 80, {{"Round 1", "Leeds 2 - 1 Hull"}}},
        PrintCase{"null_starts_a_page", {"first", nullptr, "second"}, 80, {{"first"}, {"second"}}},
        PrintCase{"null_last_adds_nothing", {"a", "b", nullptr}, 80, {{"a", "b"}}},
        PrintCase{"long_line_goes_on_below",
                  {"0123456789abcdefghijklmnopqrstuvwxyzABCD0123", "next"},
                  40,
                  {{"0123456789abcdefghijklmnopqrstuvwxyzABCD", "0123", "next"}}},
        PrintCase{"windows_1252_text",
                  {"M\xFCller \x96 G\xF6tze \x80"
                   "5"},
                  80,
                  {{"M\xC3\xBCller \xE2\x80\x93 G\xC3\xB6tze \xE2\x82\xAC"
                    "5"}}}),
    [](const testing::TestParamInfo<PrintCase>& info) { return info.param.name; });

TEST_F(PrintingFixture, LinesThatDoNotFitContinueOnNewPagesInOrder) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 150; ++i) texts.push_back("line " + std::to_string(i));
  std::vector<const char*> lines;
  // The pointers are taken only once `texts` is complete. Taken while it still grew, they could
  // dangle, because a growing vector moves its strings.
  for (const std::string& text : texts) lines.push_back(text.c_str());
  ASSERT_EQ(print_lines(lines.data(), 150, 80), 1);

  const Pages pages = pages_of(printed_file());
  // With three pages or more the first two are both full, which the comparison of their sizes
  // below relies on.
  ASSERT_GE(pages.size(), 3u);
  std::vector<std::string> read;
  for (const std::vector<std::string>& page : pages)
    read.insert(read.end(), page.begin(), page.end());
  // Joining the pages in order shows that no line is lost, repeated or moved at a page break.
  EXPECT_EQ(read, texts);
  // Full pages hold the same number of lines, and the last holds what is left.
  EXPECT_EQ(pages[0].size(), pages[1].size());
  // This is 150 divided by the lines on a page, rounded up. With 60 to a page, for example, it
  // would be (150 + 59) / 60 = 3.
  EXPECT_EQ(pages.size(), (150 + pages[0].size() - 1) / pages[0].size());
}

// A4 is 595.28 points wide; the quarter-inch unprintable margins leave 559.28, and the text
// starts a further quarter inch in.
constexpr double a4_width = 210 * 72 / 25.4;
constexpr double margin = 18;

TEST_F(PrintingFixture, RowOfCharactersFillsThePrintableWidth) {
  // The same width is shared among different counts, so the character size has to follow the
  // count: 541.28 points make about 6.77 a character at 80, 13.53 at 40 and 4.10 at 132.
  for (const int per_line : {80, 40, 132}) {
    const std::string row(per_line, 'X');
    // M and X differ in width in a proportional font, so using both shows that the advance does
    // not depend on the letter.
    const std::string half(per_line / 2, 'M');
    const std::vector<const char*> lines = {row.c_str(), half.c_str()};
    ASSERT_EQ(print_lines(lines.data(), 2, per_line), 1);
    const std::vector<WordBox> words = words_of(printed_files().back());
    // Removed once its words are read, so the next pass finds only its own file and does not
    // depend on how the names sort.
    std::filesystem::remove(printed_files().back());
    ASSERT_EQ(words.size(), 2u) << per_line;
    // Three margins come off: the unprintable strip on either side and the further quarter inch
    // before the text.
    const double width = (a4_width - 3 * margin) / per_line;
    EXPECT_NEAR(words[0].x_min, 2 * margin, 0.05) << per_line;
    // The PDF keeps advances in thousandths of an em, so a long row may be off by a tenth of
    // a point; one character more or less would be several points.
    EXPECT_NEAR(words[0].x_max - words[0].x_min, per_line * width, 0.25) << per_line;
    // Every character takes the same advance: half as many wide ones take half the room.
    EXPECT_NEAR(words[1].x_max - words[1].x_min, per_line / 2 * width, 0.25) << per_line;
    // The row may reach the right-hand unprintable strip but not run into it, apart from rounding.
    EXPECT_LE(words[0].x_max, a4_width - margin + 0.05) << per_line;
  }
}

TEST_F(PrintingFixture, LogNamesTheFileAndNoTemporaryStays) {
  const std::vector<const char*> lines = {"a"};
  ASSERT_EQ(print_lines(lines.data(), 1, 80), 1);
  // The second print must not overwrite the first, even though the time in a file name goes no
  // finer than a second.
  ASSERT_EQ(print_lines(lines.data(), 1, 80), 1);
  // Two prints in one second get two names.
  const std::vector<std::filesystem::path> files = printed_files();
  ASSERT_EQ(files.size(), 2u);
  // This looks at the whole folder, while printed_files() picks out the .pdf files, so a leftover
  // with another extension would show up here.
  EXPECT_EQ(testing_support::names_in(prints_).size(), 2u);
  for (const std::filesystem::path& file : files) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(file.filename().string().rfind("Matchgrid 2000_01 ", 0), 0u) << file;
    EXPECT_NE(message_log().find("pages written to " + file.string()), std::string::npos)
        << message_log();
  }
}

// An empty job counts as success although no file appears, whereas a count per line below 1 is a
// failure that returns 0 and is logged. A lone page break is an empty job too.
TEST_F(PrintingFixture, NothingToPrintWritesNoFile) {
  const std::vector<const char*> only_a_break = {nullptr};
  EXPECT_EQ(print_lines(nullptr, 0, 80), 1);
  EXPECT_EQ(print_lines(only_a_break.data(), 1, 80), 1);
  EXPECT_TRUE(printed_files().empty());
  const std::vector<const char*> lines = {"a"};
  EXPECT_EQ(print_lines(lines.data(), 1, 0), 0);
  EXPECT_EQ(print_lines(lines.data(), 1, -5), 0);
  EXPECT_TRUE(printed_files().empty());
  EXPECT_NE(message_log().find("characters per line"), std::string::npos);
}

TEST_F(PrintingFixture, MissingFolderFailsAndSaysSo) {
  // The fixture has already pointed MG3_TEMP at a folder that exists. This path lies inside it but
  // is never created, so the file cannot be opened there.
  environment_.set("MG3_TEMP", (prints_ / "gone").string());
  const std::vector<const char*> lines = {"a"};
  EXPECT_EQ(print_lines(lines.data(), 1, 80), 0);
  EXPECT_NE(message_log().find("unable to write the pages to a file"), std::string::npos);
}

TEST_F(PrintingFixture, MissingNamedPrinterMeansAFile) {
  // Set after the fixture has cleared it. A queue that cannot be found is noted in the log, but
  // the print still succeeds by way of a file.
  environment_.set("PLATESHOP_PRINTER", "Office");
  const std::vector<const char*> lines = {"a"};
  EXPECT_EQ(print_lines(lines.data(), 1, 80), 1);
  EXPECT_EQ(printed_files().size(), 1u);
  EXPECT_NE(message_log().find("no print queue called 'Office'"), std::string::npos);
}

// Only the name is worked out here and nothing is written, so the printing fixture is not needed.
TEST(PdfFileNameTest, DocumentNameNeverLeavesTheFolder) {
  testing_support::ScopedEnvironment environment;
  environment.set("TZ", "UTC");
  // The C library may keep the old zone until tzset() is called, and the expected names hold the
  // time in UTC.
  tzset();
  const std::time_t when = 1016098200;  // 14 March 2002, 09:30:00 UTC
  // Slashes, backslashes, colons and control characters become underscores, and leading dots are
  // dropped: "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". When
  // nothing is left, "document" stands in. Bytes above 127, such as FC, are kept.
  const struct {
    const char* document;
    const char* file;
  } cases[] = {
      {"Matchgrid 2000/01", "Matchgrid 2000_01 20020314-093000.pdf"},
      {"../../etc/passwd", "_.._etc_passwd 20020314-093000.pdf"},
      {"C:\\Games\\league", "C__Games_league 20020314-093000.pdf"},
      {"..", "document 20020314-093000.pdf"},
      {"", "document 20020314-093000.pdf"},
      {".hidden", "hidden 20020314-093000.pdf"},
      {"line\nbreak\ttab", "line_break_tab 20020314-093000.pdf"},
      {"M\xFCller", "M\xFCller 20020314-093000.pdf"},
  };
  for (const auto& c : cases) EXPECT_EQ(pdf_file_name(c.document, when), c.file) << c.document;
  // Long names are cut to 80 characters before the date is added, so the date and the extension
  // survive.
  EXPECT_EQ(pdf_file_name(std::string(300, 'a'), when),
            std::string(80, 'a') + " 20020314-093000.pdf");
}

}  // namespace
