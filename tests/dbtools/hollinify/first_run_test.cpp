// A player's first run: the formats and examples of --help, the templates that --write-templates
// makes from a database, and a database from dbmake run through hollinify as it comes.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "dbtools/hollinify/configuration.h"
#include "dbtools/hollinify/driver.h"
#include "dbtools/hollinify/file_formats.h"
#include "dbtools/hollinify/renamings.h"
#include "dbtools/hollinify/templates.h"
#include "tests/common/run_program.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

namespace fs = std::filesystem;
using adjuster_test::make;
using adjuster_test::name_of;
using adjuster_test::small_database;
using dbtest::snapshot;
using testing_support::ProgramRun;
using testing_support::read_file;
using testing_support::ScratchFolder;
using testing_support::write_file;

// Runs the hollinify program as a new player would and compares its exit codes, output and files
// with what is expected. The fixture makes a database in db, --write-templates derives a kit
// folder from it, and the next run starts inside kit and reaches the database as ../db, so the
// three steps must come in that order. Tests that need more than printed text call the parsers,
// the template maker or the command line reader in the test process itself. The helpers at the top
// cut the program's output into the parts that the tests compare.
ProgramRun hollinify(const std::vector<std::string>& arguments, const std::string& folder = "",
                     const std::string& input = "") {
  return testing_support::run_program(HOLLINIFY_BINARY, arguments, {}, folder, input);
}

// The search goes on one character after the last match, so overlapping matches count too: "aa"
// occurs twice in "aaa".
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// What a run printed before it started to save (which tells of the tables that grew).
std::string before_save(const std::string& output) {
  // Without the marker find gives npos and substr returns the whole text, so a run that stops
  // before saving still has all its output searched for warnings.
  return output.substr(0, output.find("Writing database: "));
}

// The example that the help gives for `file`: the lines indented by six spaces that follow the
// line on which the file's description starts, without the indentation.
std::string example_in_help(const std::string& help, const std::string& file) {
  // The line feed, the two spaces before the name and the two after it tie the match to the start
  // of a description; the same file name in running text is passed over. The match begins at the
  // line feed before the entry, hence start + 1 below to reach the end of the entry's own line.
  const size_t start = help.find("\n  " + file + "  ");
  if (start == std::string::npos) return {};
  std::string example;
  size_t at = help.find('\n', start + 1) + 1;
  // An entry lasts as long as its lines are indented by at least four spaces. Those with four or
  // five are description and are skipped; those with six or more belong to the example.
  while (at < help.size() && help.compare(at, 4, "    ") == 0) {
    const size_t end = help.find('\n', at);
    // The length keeps the line feed. With at = 100 and "      2010" ending at 110, substr(106, 5)
    // gives "2010" and its line feed, so the parsers get whole lines.
    if (help.compare(at, 6, "      ") == 0) example += help.substr(at + 6, end + 1 - at - 6);
    at = end + 1;
  }
  return example;
}

// Feeds the examples to the program's own parsers, so a change of a format that is not carried
// over to the help, or the other way round, fails here.
TEST(Help, DescribesEveryFileItReadsWithAnExampleThatReadsAsDescribed) {
  const ProgramRun help = hollinify({"--help"});
  ASSERT_EQ(help.exit_code, 0);
  for (const char* file :
       {"hollinify.cfg", "NATION.league", "renamings.txt", "euro.cfg", "player_setup.cfg"}) {
    EXPECT_FALSE(example_in_help(help.output, file).empty()) << file << " in\n" << help.output;
  }
  EXPECT_NE(help.output.find("How to start:\n"), std::string::npos);

  const Configuration configuration =
      parse_configuration(example_in_help(help.output, "hollinify.cfg"));
  EXPECT_EQ(configuration.start_year, 2010);
  EXPECT_EQ(configuration.nation_words, (std::vector<std::string>{"England", "Germany"}));

  const std::string renamings = example_in_help(help.output, "renamings.txt");
  // fmemopen lets parse_renamings read from the string without a file on disk. The stream uses the
  // string's own memory, so the string has to outlive it; it is declared first and therefore
  // destroyed last. The cast is needed because fmemopen takes a non-const pointer, though mode
  // "rb" does not write.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      fmemopen(const_cast<char*>(renamings.data()), renamings.size(), "rb"), std::fclose);
  const std::vector<Renaming> records = parse_renamings(file.get());
  ASSERT_EQ(records.size(), 1u) << renamings;
  EXPECT_EQ(records[0].old_name, "English Premier Division");
  EXPECT_EQ(records[0].abbreviation, "n/a");
  EXPECT_EQ(records[0].teams, 20);

  // Two line feeds are one pair of a league file: a club and, on the next line, the league it goes
  // to.
  EXPECT_EQ(occurrences(example_in_help(help.output, "NATION.league"), "\n"), 2u);
  std::vector<EuroLine> kinds;
  const std::string euro = example_in_help(help.output, "euro.cfg");
  // Steps from line to line by the line feeds. Each line of the example ends in one, so find
  // succeeds for every line, and after the last one at equals the size and the loop ends.
  for (size_t at = 0; at < euro.size(); at = euro.find('\n', at) + 1) {
    kinds.push_back(classify_euro_line(euro.substr(at, euro.find('\n', at) - at)));
  }
  EXPECT_EQ(kinds, (std::vector<EuroLine>{EuroLine::nation, EuroLine::club, EuroLine::ignored}));
}

// A database as dbmake makes it, with its own euro.cfg and player_setup.cfg, in "db".
class FirstRunTest : public testing::Test {
 protected:
  void SetUp() override {
    DbMakeOptions options = small_database();
    options.clubs = 100;  // leagues of four and of five clubs
    options.move_clubs = 7;
    make("db", options);
  }

  // hollinify --write-templates FOLDER on the database; what it printed.
  ProgramRun write_templates(const std::string& folder = "kit") {
    return hollinify({"--write-templates", folder, "db"});
  }

  // As a member it is constructed before SetUp makes the database and destroyed after the test has
  // ended.
  ScratchFolder scratch_;
};

// The whole path with nothing edited: templates, then a run in kit that has to pass the checks and
// save. The seasons in player_setup.cfg show that the start year took effect: 2001, 2002 and 2003
// become 2010, 2011 and 2012, a shift of nine years.
TEST_F(FirstRunTest, DbmakesGameFilesAndTheTemplatesLetTheFirstRunPassEveryCheck) {
  const ProgramRun templates = write_templates();
  ASSERT_EQ(templates.exit_code, 0) << templates.output << templates.error_output;
  EXPECT_EQ(templates.error_output, "");
  EXPECT_TRUE(templates.output.ends_with(
      "Templates written: kit/hollinify.cfg and kit/renamings.txt\n"
      "Edit them, then run hollinify in kit: with --dry-run it shows what a save would change\n"))
      << templates.output;
  const std::string setup = read_file("db/player_setup.cfg");
  for (const char* season : {"2001", "2002", "2003"}) {
    EXPECT_NE(setup.find(season), std::string::npos) << setup;
  }

  // The program is started in kit, where the templates lie, so the database path is relative to
  // that folder and the messages name it as ../db.
  const ProgramRun first = hollinify({"../db", "--yes"}, "kit");
  EXPECT_EQ(first.exit_code, 0) << first.output << first.error_output;
  EXPECT_EQ(first.error_output, "");
  EXPECT_EQ(before_save(first.output).find("Warning"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("Configuration: OK (start year set to 2010)\n"), std::string::npos)
      << first.output;
  EXPECT_NE(first.output.find("Last positions: OK\nApplying renamings: OK\neuro.cfg: OK\n"),
            std::string::npos)
      << first.output;
  EXPECT_TRUE(first.output.find("\nDatabase saved in ../db, with its player_setup.cfg; the old "
                                "files are in ../db/backups/") != std::string::npos)
      << first.output;
  const std::string moved = read_file("db/player_setup.cfg");
  for (const char* season : {"2010", "2011", "2012"}) {
    EXPECT_NE(moved.find(season), std::string::npos) << moved;
  }
  // The old first season has to be gone, which shows that the years were replaced and not added
  // beside the old ones.
  EXPECT_EQ(moved.find("2001"), std::string::npos) << moved;
}

TEST_F(FirstRunTest, TheRenamingsTemplateNamesEveryLeagueWithItsNamesAndNumberOfClubs) {
  Database* db = dbtest::open_database("db");
  std::vector<std::string> left_out;
  const std::string text = renamings_template(db, &left_out);
  EXPECT_TRUE(left_out.empty());
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
      fmemopen(const_cast<char*>(text.data()), text.size(), "rb"), std::fclose);
  const std::vector<Renaming> records = parse_renamings(file.get());
  // Stops the test if the numbers differ, since the loop uses the league's slot as the index into
  // the records.
  ASSERT_EQ(static_cast<int32_t>(records.size()), db->leagues->count);
  std::set<int> team_counts;
  for (int32_t slot = 0; slot < db->leagues->count; ++slot) {
    const uint8_t* league_record = record_at(db->leagues, slot);
    const Renaming& record = records[static_cast<size_t>(slot)];
    // Old and new name are both the league's present name, so an unedited template renames each
    // league to what it is called already.
    EXPECT_EQ(record.old_name, name_of(league_record, league::name));
    EXPECT_EQ(record.name, name_of(league_record, league::name));
    EXPECT_EQ(record.short_name, name_of(league_record, league::short_name));
    EXPECT_EQ(record.abbreviation, name_of(league_record, league::abbreviation));
    EXPECT_EQ(record.teams, club_count_of(db, league_record)) << record.old_name;
    team_counts.insert(record.teams);
  }
  // Dividing 100 clubs evenly gives leagues of four and five, two different counts. A third one
  // can come only from the moved clubs, so the comparison above also covers leagues whose size the
  // division alone does not explain.
  EXPECT_GE(team_counts.size(), 3u) << "the moved clubs make the counts differ";
  database_close(db);
}

// Leagues that a record renaming them to their own names would not leave as they are.
TEST_F(FirstRunTest, ALeagueThatARenamingWouldChangeIsLeftOutOfTheTemplate) {
  // A renaming finds its target by name alone. A league that shares its name with a club, a nation
  // or an earlier league cannot be named without touching the other one or being mistaken for it,
  // so the template leaves it out and gives the reason.
  const struct {
    const char* what;
    std::function<std::string(Database*, uint8_t*)> spoil;  // gives the league a name; says it
    std::string reason;
  } cases[] = {
      {"the name of a club",
       [](Database* db, uint8_t* league_record) {
         const std::string club_name = name_of(record_at(db->clubs, 3), club::name);
         set_text(league_record, league::name, club_name);
         return club_name;
       },
       "a club has that name too"},
      {"the name of an earlier league",
       [](Database* db, uint8_t* league_record) {
         const std::string earlier = name_of(record_at(db->leagues, 0), league::name);
         set_text(league_record, league::name, earlier);
         return earlier;
       },
       "an earlier league has that name"},
      {"the short name of a nation",
       [](Database*, uint8_t* league_record) {
         set_text(league_record, league::name, "Timor");
         return std::string("Timor");
       },
       "a nation has that name too"},
  };
  for (const auto& c : cases) {
    // Every case needs a new database. The fixture has no TearDown of its own, so the folders are
    // removed by hand; kit has to go as well, because --write-templates refuses a folder that
    // already holds its files.
    TearDown();
    fs::remove_all("db");
    fs::remove_all("kit");
    SetUp();
    Database* db = dbtest::open_database("db");
    uint8_t* league_record = record_at(db->leagues, 5);
    const std::string name = c.spoil(db, league_record);
    // The program reads the database from disk, so the changed name must be saved before it runs.
    // The open copy stays in memory as the state to compare with after the run.
    ASSERT_TRUE(dbtest::save_database(db));
    const std::string league = "league 5 \"" + name + "\": " + c.reason;

    const ProgramRun templates = write_templates();
    EXPECT_EQ(templates.exit_code, 0) << c.what;
    EXPECT_NE(templates.output.find("Warning : Not in renamings.txt: " + league + "\n"),
              std::string::npos)
        << c.what << "\n"
        << templates.output;
    const ProgramRun first = hollinify({"../db", "--yes"}, "kit");
    EXPECT_EQ(first.exit_code, 0) << c.what << "\n" << first.output << first.error_output;
    EXPECT_EQ(before_save(first.output).find("Warning"), std::string::npos) << c.what << "\n"
                                                                            << first.output;
    // Nothing was renamed: every club, nation and league keeps its names.
    Database* saved = dbtest::open_database("db");
    // Pairs a table of Database, as a pointer to member, with its two name fields, so that one
    // loop can compare the three tables slot by slot.
    const std::pair<DArray * Database::*, std::pair<TextField, TextField>> named[] = {
        {&Database::clubs, {club::name, club::short_name}},
        {&Database::nations, {nation::name, nation::short_name}},
        {&Database::leagues, {league::name, league::short_name}}};
    for (const auto& [table, fields] : named) {
      ASSERT_EQ((saved->*table)->count, (db->*table)->count);
      for (int32_t slot = 0; slot < (db->*table)->count; ++slot) {
        for (TextField field : {fields.first, fields.second}) {
          EXPECT_EQ(name_of(record_at(saved->*table, slot), field),
                    name_of(record_at(db->*table, slot), field))
              << c.what << ": slot " << slot;
        }
      }
    }
    database_close(saved);
    database_close(db);
  }
}

TEST_F(FirstRunTest, TemplatesAreNeverWrittenOverFilesThatAreThere) {
  const struct {
    const char* what;
    const char* existing;  // made before the run
    std::string error;
  } cases[] = {
      {"hollinify.cfg", "kit/hollinify.cfg",
       "ERROR : kit/hollinify.cfg already exists; no template written (move it away or choose "
       "another folder)\n"},
      {"renamings.txt in another case", "kit/Renamings.TXT",
       "ERROR : kit/Renamings.TXT already exists; no template written (move it away or choose "
       "another folder)\n"},
      {"a file where the folder should be", "kit",
       "ERROR : kit is not a folder; no template written\n"},
  };
  for (const auto& c : cases) {
    fs::remove_all("kit");
    // In the last case kit itself has to be a plain file, so no folder may be made in its place.
    if (std::string(c.existing) != "kit") fs::create_directory("kit");
    write_file(c.existing, "mine\n");
    // Taken after the player's file is written and compared after the refusal: the run may neither
    // change that file nor leave one of the two templates behind.
    const auto before = snapshot(".");
    const ProgramRun refused = write_templates();
    EXPECT_EQ(refused.exit_code, 1) << c.what;
    EXPECT_EQ(refused.output, "") << c.what << ": the database is not even read";
    EXPECT_EQ(refused.error_output, c.error) << c.what;
    EXPECT_EQ(snapshot("."), before) << c.what;
  }
  fs::remove_all("kit");
  // Folders that are missing on the way to the target are created, here all three levels.
  EXPECT_EQ(write_templates("kit/new/folder").exit_code, 0);
  EXPECT_TRUE(fs::exists("kit/new/folder/renamings.txt"));
}

TEST(CommandLine, TakesTheDryRunAndTheTemplatesFolder) {
  // An error does not clear what was read: "kit" and the dry run flag stay set in the last two
  // cases. A word that begins with a dash is not taken as the folder, so "--help" after
  // --write-templates is an error, while "./-kit" is accepted. Templates without a database path
  // are allowed.
  const struct {
    std::vector<const char*> arguments;
    bool dry_run;
    std::optional<std::string> templates;
    std::optional<std::string> path;
    bool error;
  } cases[] = {
      {{"--dry-run", "db"}, true, std::nullopt, "db", false},
      {{"--write-templates", "kit", "db"}, false, "kit", "db", false},
      {{"db", "--write-templates", "--help"}, false, std::nullopt, "db", true},
      {{"--write-templates", "./-kit"}, false, "./-kit", std::nullopt, false},
      {{"--write-templates"}, false, std::nullopt, std::nullopt, true},
      {{"--write-templates", "kit", "--yes"}, false, "kit", std::nullopt, true},
      {{"--write-templates", "kit", "--dry-run"}, true, "kit", std::nullopt, true},
  };
  for (const auto& c : cases) {
    // The arguments come without a program name: in the first case the count is 2 and index 0 is
    // "--dry-run".
    const CommandLine command =
        parse_command_line(static_cast<int>(c.arguments.size()), c.arguments.data());
    EXPECT_EQ(command.dry_run, c.dry_run);
    EXPECT_EQ(command.templates_folder, c.templates);
    EXPECT_EQ(command.path, c.path);
    EXPECT_EQ(!command.error.empty(), c.error) << command.error;
  }
}

}  // namespace
