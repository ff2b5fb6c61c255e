/*
 * Checks the adjuster's smaller steps without starting the program: parsing its configuration and
 * choosing the folder it comes from, checking euro.cfg against a database, moving the years in
 * player_setup.cfg, and asking on the console. Most checks run a table of inputs through one
 * function and compare each result. Those that touch files use relative paths, so a ScratchFolder
 * has to exist before the first file is written. The euro.cfg tests share a fixture that opens a
 * database before each test and closes it afterwards, while player_setup.cfg goes through two
 * stages, prepared first and installed later.
 */
#include "dbtools/hollinify/configuration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "dbtools/hollinify/player_setup.h"
#include "dbtools/hollinify/prompts.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

namespace fs = std::filesystem;
using adjuster_test::make;
using adjuster_test::name_of;
using adjuster_test::small_database;
using dbtest::console_of;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// The first word outside a comment is tried as the year and stays a nation word when it is no
// number, so "England Germany" gives no year and two words. In "2005#no space" the number ends at
// the '#', which then begins a word and so a comment.
TEST(Configuration, ReadsTheStartYearAsANumberAndEveryFurtherWord) {
  const struct {
    std::string text;
    // No value means that the text did not begin with a number; a numeral too large for the type
    // gives INT32_MIN instead, which usable_start_year turns into 2010.
    std::optional<int32_t> year;
    std::vector<std::string> words;
  } cases[] = {
      {"2010\nEngland\nGermany\n", 2010, {"England", "Germany"}},
      {"  1999 Italy\tSpain\r\n", 1999, {"Italy", "Spain"}},
      {"0x7DA\n", 2010, {}},  // the number is read as C's "%i" reads it
      {"England Germany\n", std::nullopt, {"England", "Germany"}},
      {"", std::nullopt, {}},
      {"2004\n" + std::string(300, 'x') + "\n", 2004, {std::string(300, 'x')}},
      {"99999999999999999999 Italy", INT32_MIN, {"Italy"}},
      // A word that begins with '#' starts a comment up to the end of its line.
      {"# the start season\n#2001\n  # and a note\n2012 # the year\nEngland\n# Germany\n"
       "#Italy Spain\nFrance #Brazil\n",
       2012,
       {"England", "France"}},
      {"2005#no space\nHolland\r\n# last line without a line feed", 2005, {"Holland"}},
      {"# nothing but a comment", std::nullopt, {}},
      {"2003\nEng#land C# #\n", 2003, {"Eng#land", "C#"}},  // a '#' inside a word is no comment
  };
  for (const auto& c : cases) {
    const Configuration configuration = parse_configuration(c.text);
    // Even an empty text counts as found; the flag is false only when there was no file to read,
    // as with "elsewhere" in the folder test.
    EXPECT_TRUE(configuration.found);
    EXPECT_EQ(configuration.start_year, c.year) << c.text;
    EXPECT_EQ(configuration.nation_words, c.words) << c.text;
  }
}

// Both bounds are usable themselves: 2001 and 2100 stay, while 2000 and 2101 become 2010.
TEST(Configuration, UsesOnlyStartYearsFrom2001To2100) {
  const std::pair<int32_t, int32_t> cases[] = {{1999, 2010},     {2000, 2010}, {2001, 2001},
                                               {2025, 2025},     {2100, 2100}, {2101, 2010},
                                               {INT32_MIN, 2010}};
  for (auto [year, used] : cases) EXPECT_EQ(usable_start_year(year), used) << year;
}

TEST(Configuration, ToolFolderIsTheCurrentFolderThenTheProgramsFolder) {
  ScratchFolder scratch;
  fs::create_directories("current");
  fs::create_directories("program");
  // With a configuration in neither folder the current folder is the fallback, and an empty
  // program folder changes nothing.
  EXPECT_EQ(choose_tool_folder("current", "program"), "current");
  EXPECT_EQ(choose_tool_folder("current", ""), "current");

  // The upper-case name must be found by the choice and by the read alike, or the chosen folder
  // would seem to have no configuration.
  write_file("program/HOLLINIFY.CFG", "2004\n");
  EXPECT_EQ(choose_tool_folder("current", "program"), "program");
  EXPECT_EQ(read_configuration("program").start_year, 2004);

  write_file("current/hollinify.cfg", "2005\n");
  EXPECT_EQ(choose_tool_folder("current", "program"), "current");
  EXPECT_FALSE(read_configuration("elsewhere").found);
}

// Three characters make the shortest club line. The star outranks the length, as "*" alone is a
// nation, and a leading blank makes a line ignored however long it is.
TEST(EuroCfg, TellsNationClubAndIgnoredLinesApart) {
  const std::pair<const char*, EuroLine> cases[] = {
      {"*Germany", EuroLine::nation}, {"*", EuroLine::nation}, {" Germany", EuroLine::ignored},
      {"ab", EuroLine::ignored},      {"", EuroLine::ignored}, {"abc", EuroLine::club},
      {"Leyber City", EuroLine::club}};
  for (auto [line, kind] : cases) EXPECT_EQ(classify_euro_line(line), kind) << line;
}

// Takes the club names from the generated database itself, so that the euro.cfg texts can name
// clubs that exist whatever the database maker called them.
class EuroCfgTest : public testing::Test {
 protected:
  void SetUp() override {
    make("db", small_database());
    db_ = dbtest::open_database("db");
    club_ = name_of(record_at(db_->clubs, 0), club::name);
    short_name_ = name_of(record_at(db_->clubs, 1), club::short_name);
  }
  void TearDown() override { database_close(db_); }

  // The check on a euro.cfg of `text`: what it printed, and its error text.
  std::pair<dbtest::Console, std::string> check(const std::string& text) {
    // The file goes into the folder the database was opened from. The database is not loaded
    // again, so one test can check several texts in a row.
    write_file("db/euro.cfg", text);
    std::string errors;
    dbtest::Console console = console_of([&] { errors = check_euro_cfg(db_); });
    return {console, errors};
  }

  // Constructed before SetUp makes "db" inside it, and destroyed after TearDown has closed the
  // database.
  ScratchFolder scratch_;
  Database* db_ = nullptr;
  std::string club_, short_name_;
};

TEST_F(EuroCfgTest, FindsClubsByNameOrShortNameAndNationsAndIgnoresShortAndIndentedLines) {
  std::string lower = short_name_;
  // std::tolower is undefined for negative values other than EOF, so a char beyond ASCII has to
  // pass through unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The indented names would be errors without their leading blank, and "*Ger\fmany" finds Germany
  // because the form feed is dropped.
  const auto [console, errors] =
      check("*Germany\r\n" + club_ + "\r\n" + lower + "\n" +
            "*South Korea\n *Atlantis\n Nowhere Rovers\nab\n\n*Ger\fmany");
  EXPECT_EQ(console.out, "euro.cfg: OK\n");
  EXPECT_EQ(console.err, "");
  EXPECT_EQ(errors, "");
}

TEST_F(EuroCfgTest, NamesEachMissingNationAndClubByItsLineNumber) {
  const auto [console, errors] =
      check("*Atlantis\n" + club_ + "\nNowhere Rovers\n ignored\n*Germany\n" +
            std::string(12, 'Z') + "\n");
  EXPECT_EQ(console.out,
            "euro.cfg: euro.cfg:0   Cannot find nation \"Atlantis\"\n"
            "euro.cfg:2   Cannot find club \"Nowhere Rovers\"\n"
            "euro.cfg:5   Cannot find club \"ZZZZZZZZZZZZ\"\n"
            "Error.\n");
  EXPECT_EQ(errors, "Errors in EURO.CFG (db/euro.cfg)\n");

  // A club as the first error of the file starts on a line of its own.
  EXPECT_EQ(check("*Germany\nNowhere Rovers").first.out,
            "euro.cfg: \neuro.cfg:1   Cannot find club \"Nowhere Rovers\"\nError.\n");
}

TEST_F(EuroCfgTest, AMissingFileFailsTheCheck) {
  fs::remove("db/euro.cfg");  // the one dbmake writes
  dbtest::Console console;
  std::string errors;
  // The messages go to the console while the error text is the return value, so the lambda carries
  // it out by reference.
  console = console_of([&] { errors = check_euro_cfg(db_); });
  EXPECT_EQ(console.out, "euro.cfg: Error.\n");
  EXPECT_NE(console.err.find("ERROR : Cannot read db/euro.cfg"), std::string::npos) << console.err;
  EXPECT_EQ(errors, "Errors in EURO.CFG (db/euro.cfg)\n");
}

// The season and the two years after it move by the same distance: from 2001 to 2010 they become
// 2010, 2011 and 2012, and 1999, 2000 and 2004 stay.
TEST(PlayerSetup, MovesTheThreeSeasonsYearsAndMarksTheFile) {
  const std::string content = "start=2001\nseasons 2001/2002 2002/2003\nkeep 1999 2004 2000\n";
  const struct {
    int32_t start_year;
    int32_t season;
    std::string years;
  } cases[] = {
      {2010, 2001, "start=2010\nseasons 2010/2011 2011/2012\nkeep 1999 2004 2000\n"},
      {2001, 2001, content},
      {2004, 2001, "start=2004\nseasons 2004/2005 2005/2006\nkeep 1999 2004 2000\n"},
      {2002, 2001, "start=2002\nseasons 2002/2003 2003/2004\nkeep 1999 2004 2000\n"},
      // A database already moved to 2003 and moved back to 2002.
      {2002, 2003, "start=2001\nseasons 2001/2002 2002/2002\nkeep 1999 2003 2000\n"},
  };
  // No year may move twice. Going from 2001 to 2002, replacing 2001 first and then 2002 and 2003
  // in turn would carry it on to 2004; going back, the opposite order would do the same harm.
  for (const auto& c : cases) {
    EXPECT_EQ(adjusted_player_setup(content, c.start_year, c.season),
              "# Modified by MGDBHollinify\n" + c.years + "\"ARSE\"\n")
        << c.start_year << " from " << c.season;
  }
  EXPECT_EQ(adjusted_player_setup("", 2010), "# Modified by MGDBHollinify\n\"ARSE\"\n");
  // The season defaults to 2001, so 2003 becomes 2012, and a last line without a line feed gets
  // one before the closing line is added.
  EXPECT_EQ(adjusted_player_setup("last=2003", 2010),
            "# Modified by MGDBHollinify\nlast=2012\n\"ARSE\"\n");
}

// The scan goes on behind each replacement, and neighbouring digits do not prevent a match:
// "200202" becomes "201102", while "20001" holds no 2001 at all.
TEST(PlayerSetup, ReplacesEachYearOnceScanningForward) {
  const struct {
    std::string text;
    int32_t from, to;
    std::string result;
  } cases[] = {
      {"20032003x2003", 2003, 2012, "20122012x2012"},
      {"2002", 2002, 2002, "2002"},
      {"200202", 2002, 2011, "201102"},
      {"20001", 2001, 2010, "20001"},
      {"2101", 2101, 2003, "2101"},  // no four digits of "20" stand for it
  };
  // Copied on purpose: replace_year changes its text in place and the table is const.
  for (auto c : cases) {
    replace_year(c.text, c.from, c.to);
    EXPECT_EQ(c.text, c.result);
  }
}

TEST(PlayerSetup, ThePreparedFileReplacesTheOldOneOnlyWhenInstalled) {
  ScratchFolder scratch;
  fs::create_directory("db");
  std::unique_ptr<AtomicFile> pending;
  dbtest::Console console = console_of([&] {
    EXPECT_EQ(prepare_player_setup("db", 2010, 2001, &pending), PlayerSetupStep::missing);
  });
  EXPECT_EQ(console.out, "Warning : db/player_setup.cfg not found; it is left as it is\n");
  EXPECT_FALSE(fs::exists("db/player_setup.cfg"));

  write_file("db/Player_Setup.cfg", "year 2002\n");
  EXPECT_EQ(prepare_player_setup("db", 2010, 2001, &pending), PlayerSetupStep::prepared);
  // Preparing leaves the old file readable under its name; the new text waits in `pending` until
  // install() puts it there, under the old spelling of the name.
  EXPECT_EQ(read_file("db/Player_Setup.cfg"), "year 2002\n");
  ASSERT_TRUE(pending->install());
  EXPECT_EQ(testing_support::names_in("db"), std::vector<std::string>{"Player_Setup.cfg"});
  EXPECT_EQ(read_file("db/Player_Setup.cfg"), "# Modified by MGDBHollinify\nyear 2011\n\"ARSE\"\n");
}

// The answer to the "Overwrite?" question for what is typed, and what was shown.
std::pair<bool, std::string> answer_to(const std::string& typed) {
  std::FILE* input = fmemopen(const_cast<char*>(typed.data()), typed.size(), "r");
  // fmemopen may refuse a size of zero, so an empty answer is read from /dev/null, which is at its
  // end at once.
  if (typed.empty()) input = std::fopen("/dev/null", "r");
  std::FILE* output = std::tmpfile();
  const bool ok = ask_ok_cancel(input, output, "Title", "Line one,\nline two");
  // The position before the rewind is the number of bytes written, and so the size needed to read
  // them back.
  std::string shown(static_cast<size_t>(std::ftell(output)), '\0');
  std::rewind(output);
  shown.resize(std::fread(shown.data(), 1, shown.size(), output));
  std::fclose(input);
  std::fclose(output);
  return {ok, shown};
}

// An unknown word repeats the question, so "maybe\nyes\n" saves through its second line and
// "maybe\n" runs into the end of input. An empty line is an answer, and it means no.
TEST(Prompts, YesOrOkSavesAndNoCancelAnEmptyLineOrTheEndOfInputDoNot) {
  const std::pair<const char*, bool> cases[] = {{"ok\n", true},
                                                {"OK\r\n", true},
                                                {"o\n", true},
                                                {"Ok", true},
                                                {"y\n", true},
                                                {"Y\n", true},
                                                {"yes\n", true},
                                                {"YeS\r\n", true},
                                                {"\n", false},
                                                {"", false},
                                                {"cancel\n", false},
                                                {"C\n", false},
                                                {"n\n", false},
                                                {"NO\n", false},
                                                {"No\nok\n", false},
                                                {"maybe\nyes\n", true},
                                                {"maybe\n", false},
                                                {"okay\ncancel\n", false},
                                                {"yess\nnope\nn\n", false}};
  for (auto [typed, ok] : cases) EXPECT_EQ(answer_to(typed).first, ok) << typed;
}

TEST(Prompts, ShowsTheBoxAndAsksAgainUntilTheAnswerIsClear) {
  EXPECT_EQ(answer_to("ok\n").second, "\nTitle\nLine one,\nline two\nOK or Cancel? \n");
  // Only the question comes again after an unclear answer, not the title and text above it.
  EXPECT_EQ(answer_to("what\nok\n").second,
            "\nTitle\nLine one,\nline two\nOK or Cancel? \nOK or Cancel? \n");
  EXPECT_EQ(answer_to("").second, "\nTitle\nLine one,\nline two\nOK or Cancel? \n");

  std::FILE* output = std::tmpfile();
  show_message_box(output, "League errors", "A\nB");
  std::rewind(output);
  char shown[64] = {};
  EXPECT_EQ(std::string(shown, std::fread(shown, 1, sizeof shown, output)),
            "\nLeague errors\nA\nB\n");
  std::fclose(output);
}

}  // namespace
