/*
 * Checks the steps that change or verify leagues, clubs and nations: moving clubs by league files,
 * checking last season's positions, applying renamings.txt and moving Australia to another
 * continent. The tests on a database make a synthetic one, open it, write the text files a player
 * would supply and call one step directly. They then compare the captured console output and read
 * the fields of the open database. Clubs and leagues are found by name, so a test notes the names
 * or record pointers it needs before the step changes them.
 */
#include "dbtools/hollinify/leagues.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dbtools/hollinify/renamings.h"
#include "tests/dbtools/hollinify/adjuster_fixture.h"

namespace {

namespace fs = std::filesystem;
using adjuster_test::clubs_of;
using adjuster_test::make;
using adjuster_test::name_of;
using adjuster_test::small_database;
using dbtest::console_of;
using testing_support::ScratchFolder;
using testing_support::write_file;

// A synthetic database of 18 clubs per league, opened in memory, and a tool folder beside it.
class LeagueTest : public testing::Test {
 protected:
  void SetUp() override {
    DbMakeOptions options = small_database();
    // 18 clubs for each of 21 leagues, 378 in all. Tests count on the 18: a league that loses one
    // club has 17, and the German positions are listed for clubs 0 to 17.
    options.clubs = 18 * 21;
    make("db", options);
    db_ = dbtest::open_database("db");
    // Where the folder is there already, create_directory returns false and does not throw, so a
    // test may call SetUp again for its next case.
    fs::create_directory("tools");
    run_.database = db_;
    run_.tool_folder = "tools";
    // Set for all tests, because apply_league_files reads no league file without it; the test of
    // that case turns it off again.
    run_.configuration_found = true;
  }
  void TearDown() override { database_close(db_); }

  // The league has to exist under exactly this name at the time of the call, as the record found
  // goes straight to get_field.
  int32_t league_id(const char* name) { return get_field(league_by_name(db_, name), league::id); }
  // Gives the record inside the open database, so setting a field through it changes the database.
  // The index k counts the clubs that are in the league now; once a club has moved, the same k may
  // mean another club.
  uint8_t* club_of(const char* league, size_t k) { return clubs_of(db_, league_id(league))[k]; }
  std::string club_name(const char* league, size_t k) {
    return name_of(club_of(league, k), club::name);
  }

  ScratchFolder scratch_;
  Database* db_ = nullptr;
  AdjusterRun run_;
};

TEST_F(LeagueTest, LeagueFilesAreNamedByTheWordInLowerCaseAndStayInTheToolFolder) {
  // Letters become lower case and both kinds of slash become underscores, so no word can lead out
  // of the folder. A word that is just "." or ".." gets an underscore in front: ".." turns into
  // "_.." and, with the ending, "_...league". Three dots are an ordinary name and stay.
  const std::pair<const char*, const char*> cases[] = {{"England", "england.league"},
                                                       {"SOUTH-KOREA", "south-korea.league"},
                                                       {"../Escape", ".._escape.league"},
                                                       {"a\\b/c", "a_b_c.league"},
                                                       {"..", "_...league"},
                                                       {".", "_..league"},
                                                       {"...", "....league"}};
  for (auto [word, file] : cases) EXPECT_EQ(league_file_for(word), file) << word;
}

TEST_F(LeagueTest, MovesTheListedClubsAndWarnsOfNamesNotFound) {
  const std::string moved = club_name("English Premier Division", 0);
  const std::string stays = club_name("English Conference", 1);
  const std::string no_league = club_name("English First Division", 2);
  std::string shouting = moved;
  // toupper is undefined for negative values, which a plain char can hold for letters outside
  // ASCII, hence the cast to unsigned char.
  for (char& c : shouting) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Written as the league extractor writes it, named by the nation's short name.
  write_file("tools/England.league", shouting + "\r\nEnglish First Division\r\n" + stays +
                                         "\nEnglish Conference\n"
                                         "Nowhere Rovers\nEnglish Premier Division\n" +
                                         no_league + "\nNowhere League\nNobody\nNothing\n");
  // One nation with a file, one whose file is missing and one that is not in the database. They
  // bring a summary, an error and a warning in turn, and none of them keeps the others from being
  // handled.
  run_.nation_words = {"England", "Germany", "Atlantis"};

  const dbtest::Console console = console_of([&] { apply_league_files(run_); });
  EXPECT_EQ(console.out,
            "Warning : Cannot find club Nowhere Rovers (england.league:4)\n"
            "Warning : Cannot find league Nowhere League (england.league:7)\n"
            "England.league: 1 club moved\n"
            "Warning : Cannot find nation Atlantis of hollinify.cfg; its league file is not "
            "read\n");
  EXPECT_EQ(console.err, "ERROR : Cannot read leagues from tools/germany.league\n");
  EXPECT_EQ(get_field(club_by_name(db_, moved), club::league_id),
            league_id("English First Division"));
  EXPECT_EQ(get_field(club_by_name(db_, stays), club::league_id), league_id("English Conference"));
  EXPECT_EQ(get_field(club_by_name(db_, no_league), club::league_id),
            league_id("English First Division"));
  EXPECT_EQ(clubs_of(db_, league_id("English Premier Division")).size(), 17u);
  // The count was 4 before; the test without a configuration shows it unchanged.
  EXPECT_EQ(get_field(league_by_name(db_, "English Conference"), league::limited_count), 3);
}

TEST_F(LeagueTest, EachLeagueFileSaysHowManyClubsItMovedIntoAnotherLeague) {
  // The names are copied as strings before the loop. Each case closes the database and opens a new
  // one made with the same options, in which the names are found again, while record pointers
  // would no longer be valid.
  const std::string premier_1 = club_name("English Premier Division", 0);
  const std::string premier_2 = club_name("English Premier Division", 1);
  const std::string first = club_name("English First Division", 0);
  const std::string french[] = {club_name("French First Division", 0),
                                club_name("French First Division", 1),
                                club_name("French First Division", 2)};
  // The number compares a club's league before and after the file, not the lines applied. In the
  // second case one club goes to the First Division and back and counts 0, the other is sent to
  // the Conference twice and counts 1, so the line says 1.
  const struct {
    const char* what;
    std::string england;  // england.league
    std::string france;   // France.league
    std::string lines;
  } cases[] = {
      {"one club each way, and one named in the league it is in",
       premier_1 + "\nEnglish First Division\n" + first + "\nEnglish Premier Division\n" +
           premier_2 + "\nEnglish Premier Division\n",
       french[0] + "\nFrench Second Division\n",
       "england.league: 2 clubs moved\nFrance.league: 1 club moved\n"},
      {"a club moved and moved back, and a club named twice",
       premier_1 + "\nEnglish First Division\n" + premier_1 + "\nEnglish Premier Division\n" +
           first + "\nEnglish Conference\n" + first + "\nEnglish Conference\n",
       "", "england.league: 1 club moved\nFrance.league: 0 clubs moved\n"},
      {"names not found move nothing",
       "Nowhere Rovers\nEnglish First Division\n" + premier_1 + "\nNowhere League\n",
       french[0] + "\nFrench Second Division\n" + french[1] + "\nFrench Second Division\n" +
           french[2] + "\nFrench Second Division\n",
       "Warning : Cannot find club Nowhere Rovers (england.league:0)\n"
       "Warning : Cannot find league Nowhere League (england.league:3)\n"
       "england.league: 0 clubs moved\nFrance.league: 3 clubs moved\n"},
  };
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    write_file("tools/england.league", c.england);
    write_file("tools/France.league", c.france);
    run_.nation_words = {"England", "France"};
    const dbtest::Console console = console_of([&] { apply_league_files(run_); });
    EXPECT_EQ(console.out, c.lines) << c.what;
    EXPECT_EQ(console.err, "") << c.what;
  }
}

TEST_F(LeagueTest, WithoutAConfigurationNoLeagueFileIsReadAndTheConferenceKeepsItsCount) {
  write_file("tools/england.league",
             club_name("English Premier Division", 0) + "\nEnglish First Division\n");
  run_.nation_words = {"England"};
  // File and nation word are both in place, so this flag alone is what keeps the club from moving.
  run_.configuration_found = false;
  const dbtest::Console console = console_of([&] { apply_league_files(run_); });
  EXPECT_EQ(console.out + console.err, "");
  EXPECT_EQ(clubs_of(db_, league_id("English Premier Division")).size(), 18u);
  EXPECT_EQ(get_field(league_by_name(db_, "English Conference"), league::limited_count), 4);
}

TEST_F(LeagueTest, ANationNamedLikeAPathReadsItsFileFromTheToolFolderOnly) {
  set_text(nation_by_name(db_, "England"), nation::short_name, "../England");
  const std::string club = club_name("English Premier Division", 0);
  // Two files for the same club with different targets. Following the name as a path would read
  // the first and put the club in the Conference; the file in the tool folder puts it in the First
  // Division, so the club's league tells which one was read.
  write_file("england.league", club + "\nEnglish Conference\n");
  write_file("tools/.._england.league", club + "\nEnglish First Division\n");
  run_.nation_words = {"../England"};
  console_of([&] { apply_league_files(run_); });
  EXPECT_EQ(get_field(club_by_name(db_, club), club::league_id),
            league_id("English First Division"));
}

TEST_F(LeagueTest, ChecksEachOfTheFirstSixPreviousPositionsOfTheGermanFirstDivision) {
  const char* german = "German First Division";
  const int32_t german_id = league_id(german);
  // Fetched once, before the loop changes the league of some clubs. The pointers stay with the
  // same 18 records, which a new call of clubs_of would not give in the last case.
  const std::vector<uint8_t*> clubs = clubs_of(db_, german_id);
  ASSERT_EQ(clubs.size(), 18u);
  const std::string first = name_of(clubs[0], club::short_name);
  const std::string second = name_of(clubs[1], club::short_name);
  // Positions not listed are filled up with k + 1, so an empty list means 1 to 18 in slot order.
  // With three previous members at 2, 2 and 1 the double 2 is reported but no missing 3. With four
  // clubs in the league now, the missing 4 is not reported either.
  const struct {
    const char* what;
    std::vector<int> positions;  // of clubs 0 ... 17 in slot order
    int previous_members;        // clubs whose previous league is this one
    int current_members;         // clubs in the league now
    std::string problems;
  } cases[] = {
      {"in order", {}, 18, 18, ""},
      {"two third",
       {3, 3, 1, 2, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       18,
       18,
       "German First Division: Several clubs w. prev pos 3 (" + first + ", " + second + ")\n"},
      {"no fourth",
       {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
       18,
       18,
       "German First Division: No club has previous league pos 4\n"},
      {"seventh not checked",
       {1, 2, 3, 4, 5, 6, 8, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
       18,
       18,
       ""},
      {"positions outside 1 ... 31 count for none",
       {0, -1, 40, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
       18,
       18,
       "German First Division: No club has previous league pos 1\n"},
      {"only as many positions as clubs last season",
       {2, 2, 1},
       3,
       18,
       "German First Division: Several clubs w. prev pos 2 (" + first + ", " + second + ")\n"},
      {"a gap beyond the current clubs", {1, 2, 3, 5, 6, 7, 8}, 18, 4, ""},
  };
  for (const auto& c : cases) {
    // Sets all three fields of every club, so nothing is left over from the case before. The id
    // after the German one serves as any other league, to take a club out of the present or the
    // previous membership.
    for (size_t k = 0; k < clubs.size(); ++k) {
      const int position = k < c.positions.size() ? c.positions[k] : static_cast<int>(k) + 1;
      set_field(clubs[k], club::previous_position, static_cast<int8_t>(position));
      const bool previous = static_cast<int>(k) < c.previous_members;
      set_field(clubs[k], club::previous_league_id, previous ? german_id : german_id + 1);
      const bool current = static_cast<int>(k) < c.current_members;
      set_field(clubs[k], club::league_id, current ? german_id : german_id + 1);
    }
    EXPECT_EQ(check_previous_positions(db_), c.problems) << c.what;
  }
}

TEST_F(LeagueTest, ItalianLeaguesAndLeaguesNotFoundAreNotChecked) {
  EXPECT_EQ(check_previous_positions(db_), "");
  for (const char* italian : {"Serie A", "Serie B", "Serie C1/A"}) {
    for (uint8_t* club_record : clubs_of(db_, league_id(italian))) {
      // With 18 clubs at position 1 these leagues would be reported at once if they were checked,
      // so the empty result shows that they are left out.
      set_field(club_record, club::previous_position, int8_t{1});
    }
  }
  EXPECT_EQ(check_previous_positions(db_), "");
  set_field(club_of("German First Division", 0), club::previous_position, int8_t{2});
  // The check looks the league up by its name; under another name it is passed over without a
  // problem being reported.
  set_text(league_by_name(db_, "German First Division"), league::name, "Bundesliga");
  EXPECT_EQ(check_previous_positions(db_), "");
}

// renamings.txt of the given records, each given as its five lines.
std::string renamings_text(const std::vector<std::vector<std::string>>& records) {
  std::string text;
  for (const auto& record : records) {
    for (const std::string& line : record) text += line + "\n";
  }
  return text;
}

TEST_F(LeagueTest, RenamesLeaguesClubsAndNationsAndChecksTeamCounts) {
  // Kept as a pointer, since the club can no longer be found by its old name after the renaming.
  uint8_t* club_record = club_of("Serie B", 3);
  const std::string club_short = name_of(club_record, club::short_name);
  const std::string long_name(55, 'L');
  // A record is old name, new name, new short name, abbreviation and number of teams. "n/a" keeps
  // the abbreviation, as EPD stays for the Premier Division, and -1 means that the teams are not
  // counted. The same list serves leagues, clubs and nations; this club is given by its short
  // name.
  std::string text = renamings_text({
      {"English Premier Division", "Premiership", "Premier", "n/a", "18"},
      {"Serie A", "Serie A TIM", "Serie A", "SAT", "20"},
      {club_short, "Renamed Club", "Renamed", "n/a", "-1"},
      {"Holland", "Netherlands", "Netherlands", "NL", "-1"},
      {"Nowhere", "A", "B", "n/a", "-1"},
      {"Spanish First Division", long_name, long_name, "LIGA", "-1"},
  });
  // The last line needs no line feed.
  text += "Timor\nEast Timor\nTimor-Leste\nTLS2\n-1";
  write_file("tools/renamings.txt", text);

  std::string errors;
  const dbtest::Console console =
      console_of([&] { errors = apply_renamings(db_, "tools/renamings.txt"); });
  // A wrong number of teams is reported but does not stop the renaming: Serie A has 18 clubs
  // instead of 20 and is still found as Serie A TIM below. The messages use the old name.
  EXPECT_EQ(errors, "Serie A has 18 teams (should be 20)\n");
  EXPECT_EQ(console.err, "ERROR : Serie A has 18 teams, should be 20\n");
  EXPECT_EQ(console.out, "Warning : Cannot find \"Nowhere\" in renamings.txt\n");

  const uint8_t* premier = league_by_name(db_, "Premiership");
  ASSERT_NE(premier, nullptr);
  EXPECT_EQ(name_of(premier, league::short_name), "Premier");
  EXPECT_EQ(name_of(premier, league::abbreviation), "EPD");
  const uint8_t* serie_a = league_by_name(db_, "Serie A TIM");
  ASSERT_NE(serie_a, nullptr);
  EXPECT_EQ(name_of(serie_a, league::abbreviation), "SAT");
  EXPECT_EQ(name_of(club_record, club::name), "Renamed Club");
  EXPECT_EQ(name_of(club_record, club::short_name), "Renamed");
  const uint8_t* netherlands = nation_by_name(db_, "Netherlands");
  ASSERT_NE(netherlands, nullptr);
  EXPECT_EQ(name_of(netherlands, nation::abbreviation), "NL");
  EXPECT_EQ(name_of(nation_by_name(db_, "Timor-Leste"), nation::name), "East Timor");
  // The 55 letters are cut to what the fields hold, 51 for a league's name and 26 for its short
  // name, so the league is found under the cut name.
  const uint8_t* spanish = league_by_name(db_, std::string(51, 'L'));
  ASSERT_NE(spanish, nullptr);
  EXPECT_EQ(name_of(spanish, league::short_name), std::string(26, 'L'));
}

TEST_F(LeagueTest, ALeagueAndAClubOfOneNameAreBothRenamed) {
  uint8_t* club_record = club_of("Serie B", 0);
  set_text(club_record, club::short_name, "Serie B");
  // One record applies to every kind of thing that bears the old name: the league through its name
  // and the club through its short name. This is why a name shared by both needs care in
  // renamings.txt.
  write_file("tools/renamings.txt", renamings_text({{"Serie B", "Serie BKT", "B", "n/a", "-1"}}));
  const dbtest::Console console =
      console_of([&] { EXPECT_EQ(apply_renamings(db_, "tools/renamings.txt"), ""); });
  EXPECT_EQ(console.out + console.err, "");
  EXPECT_NE(league_by_name(db_, "Serie BKT"), nullptr);
  EXPECT_EQ(name_of(club_record, club::name), "Serie BKT");
}

TEST_F(LeagueTest, AMissingRenamingsFileIsAnError) {
  std::string errors;
  const dbtest::Console console =
      console_of([&] { errors = apply_renamings(db_, "tools/renamings.txt"); });
  // The caller gets the message as a returned string, while the console shows it with the ERROR
  // prefix and an exclamation mark; the two texts differ and are compared apart.
  EXPECT_EQ(errors, "Can not open file tools/renamings.txt to rename and verify leagues\n");
  EXPECT_EQ(console.err,
            "ERROR : Can not open file tools/renamings.txt to rename and verify leagues!\n");
}

TEST(Renamings, RecordsAreFiveLinesCutToTheirLimitsAndAnUnfinishedRecordIsLeftOut) {
  const struct {
    std::string text;
    size_t records;
    std::string last_old_name;
    std::string warnings;
  } cases[] = {
      {"a\nb\nc\nd\n1\n", 1, "a", ""},
      {"a\nb\nc\nd\n1", 1, "a", ""},
      {"a\r\nb\r\nc\r\nd\r\n1\r\n", 1, "a", ""},
      {"a\nb\nc\nd\n1\n\n\n", 1, "a", ""},
      {"a\nb\nc\nd\n1\ne\nf\n", 1, "a",
       "Warning : renamings.txt ends inside a record; its last 2 lines are not applied\n"},
      {std::string(130, 'o') + "\nb\nc\nABCDEFGH\n1\n", 1, std::string(124, 'o'),
       "Warning : renamings.txt:0 is longer than 124 characters and is cut\n"
       "Warning : renamings.txt:3 is longer than 6 characters and is cut\n"},
      {"", 0, "", ""},
  };
  for (const auto& c : cases) {
    std::FILE* file = std::tmpfile();
    std::fputs(c.text.c_str(), file);
    // Needed between writing and reading the same stream; without it the parser would start at the
    // end of the text.
    std::rewind(file);
    std::vector<Renaming> renamings;
    const dbtest::Console console = console_of([&] { renamings = parse_renamings(file); });
    // Closed before the assertion, which would leave the test and the file open if it failed.
    std::fclose(file);
    ASSERT_EQ(renamings.size(), c.records) << c.text;
    // back() is undefined on an empty vector, which is what the empty text gives.
    if (c.records > 0) {
      EXPECT_EQ(renamings.back().old_name, c.last_old_name);
    }
    EXPECT_EQ(console.out, c.warnings) << c.text;
  }
}

TEST(Renamings, TheFieldsOfARecord) {
  std::FILE* file = std::tmpfile();
  std::fputs("Old\nNew name\nNew\nn/a\n-1\nOld 2\nName 2\nShort 2\nABC\n 12\n", file);
  std::rewind(file);
  const std::vector<Renaming> renamings = parse_renamings(file);
  std::fclose(file);
  ASSERT_EQ(renamings.size(), 2u);
  EXPECT_EQ(renamings[0].name, "New name");
  EXPECT_EQ(renamings[0].short_name, "New");
  EXPECT_EQ(renamings[0].abbreviation, "n/a");
  EXPECT_EQ(renamings[0].teams, -1);
  // The parser keeps "n/a" and -1 as they are written; their meaning comes in when the renamings
  // are applied. A space before the number is allowed, so " 12" reads as 12.
  EXPECT_EQ(renamings[1].abbreviation, "ABC");
  EXPECT_EQ(renamings[1].teams, 12);
}

TEST(Australia, MovesToAsiaWhenAllFiveNationsExist) {
  ScratchFolder scratch;
  make("db", small_database());
  Database* db = dbtest::open_database("db");
  auto continent = [&](const char* name) {
    return get_field(nation_by_name(db, name), nation::continent_id);
  };
  // Both continents are read before the move, from nations that are not moved, and must differ, or
  // the test could not tell a move from none.
  const int32_t oceania = continent("New Zealand");
  const int32_t asia = continent("South Korea");
  ASSERT_NE(oceania, asia);
  EXPECT_TRUE(move_australia(db));
  EXPECT_EQ(continent("Australia"), asia);
  EXPECT_EQ(continent("Timor"), oceania);
  // A nation without a continent does not hinder the move: the five have to exist, and only
  // Australia goes to South Korea's continent.
  EXPECT_EQ(continent("Mongolia"), -1);
  EXPECT_EQ(continent("New Zealand"), oceania);
  database_close(db);
}

TEST(Australia, StaysWhenANationIsMissing) {
  ScratchFolder scratch;
  DbMakeOptions options = small_database();
  options.nations = 9;  // up to New Zealand: no South Korea, Mongolia or Timor
  make("db", options);
  Database* db = dbtest::open_database("db");
  const int32_t before = get_field(nation_by_name(db, "Australia"), nation::continent_id);
  // Starts as true, so the false expected below can come only from the call.
  bool moved = true;
  const dbtest::Console console = console_of([&] { moved = move_australia(db); });
  EXPECT_FALSE(moved);
  EXPECT_EQ(get_field(nation_by_name(db, "Australia"), nation::continent_id), before);
  // rfind with position 0 finds the text only at the very start. The addresses in the message
  // change from run to run, so just its beginning and the pattern of found and missing nations are
  // compared; "(nil)" is how glibc prints a null pointer.
  EXPECT_EQ(console.out.rfind("Warning : Could not move Australia to Asia [0x", 0), 0u)
      << console.out;
  EXPECT_NE(console.out.find(" (nil) (nil) 0x"), std::string::npos) << console.out;
  database_close(db);
}

}  // namespace
