/*
 * Turns the dbmake command line into a DbMakeOptions and a folder name, and hands both to
 * make_database. run_dbmake looks for a help request first; then parse_dbmake_arguments walks the
 * arguments once, where takes_value decides whether a name needs the next argument and take_value
 * converts and stores it. Options that are plain counts come from one table that both helpers
 * search. The first fault ends the run with a message on the error stream and exit code 1.
 */
#include "tools/dbmake/command.h"

#include <charconv>

namespace {

// Goes to the normal output for a help request and to the error stream after a bad argument. The
// option names in it are typed by hand, so a new option has to be added here as well.
constexpr const char* usage =
    "usage: dbmake --out FOLDER [options]\n"
    "       dbmake --help\n"
    "Writes a synthetic game database (index.dat and its table files) into FOLDER, which is\n"
    "made when it does not exist. The same options always give the same bytes.\n"
    "  --random N                     starting value of the generator (default 1)\n"
    "  --persons N                    number of persons (default 2000)\n"
    "  --clubs N                      number of league clubs (default one per 20 persons)\n"
    "  --nations N                    number of nations of the built-in list (default all)\n"
    "  --named-person FIRST,SECOND,YEAR  adds a player of these names and birth year\n"
    "  --reference-persons YEARS      adds the adjuster's reference persons, born YEARS after\n"
    "                                 their reference years (0: a database of 2001)\n"
    "Inconsistencies that loading repairs, in the table of --bad-ids-kind (default 6, persons):\n"
    "  --negative-ids N  --too-large-ids N  --duplicate-ids N  --bad-ids-kind KIND\n"
    "Inconsistencies that the adjuster repairs:\n"
    "  --shared-player-data N         persons pointing at another person's player data\n"
    "  --shared-staff-data N          ... at another person's staff data\n"
    "  --shared-preferences N         ... at another person's preferences\n"
    "  --extra-player-sharers N       persons without player data pointing at someone's\n"
    "  --missing-preferences N        persons whose preferences lie beyond the table\n"
    "  --dangling-links N             persons whose player data lie beyond the table\n"
    "  --unowned-records N            player data, staff data and preferences of nobody\n"
    "  --unordered-records            player and staff data out of their persons' order\n"
    "  --previous-position-clashes N  leagues where two clubs were third last season\n"
    "Changes between two databases for the league extractor:\n"
    "  --move-clubs N                 moves N clubs into another league of their nation\n"
    "Files: FOLDER/index.dat and the table files it lists, and the game's euro.cfg (every\n"
    "nation and its league clubs) and player_setup.cfg (the database's season, 2001 or that of\n"
    "--reference-persons, and the two after it). No setting is read.\n"
    "Exit codes: 0 the database is written; 1 a bad argument, or it could not be written.\n";

// The options that take a count.
struct CountOption {
  const char* name;
  // Says which int32_t member of DbMakeOptions the option fills, so one loop can serve all counts.
  int32_t DbMakeOptions::*member;
};

// A row here is enough for a new count to be recognised and parsed, because takes_value and
// take_value both search this table. Ranges are not checked here but in make_database.
constexpr CountOption count_options[] = {
    {"--persons", &DbMakeOptions::persons},
    {"--clubs", &DbMakeOptions::clubs},
    {"--nations", &DbMakeOptions::nations},
    {"--negative-ids", &DbMakeOptions::negative_ids},
    {"--too-large-ids", &DbMakeOptions::too_large_ids},
    {"--duplicate-ids", &DbMakeOptions::duplicate_ids},
    {"--bad-ids-kind", &DbMakeOptions::bad_ids_kind},
    {"--shared-player-data", &DbMakeOptions::shared_player_data},
    {"--shared-staff-data", &DbMakeOptions::shared_staff_data},
    {"--shared-preferences", &DbMakeOptions::shared_preferences},
    {"--extra-player-sharers", &DbMakeOptions::extra_player_sharers},
    {"--missing-preferences", &DbMakeOptions::missing_preferences},
    {"--dangling-links", &DbMakeOptions::dangling_links},
    {"--unowned-records", &DbMakeOptions::unowned_records},
    {"--previous-position-clashes", &DbMakeOptions::previous_position_clashes},
    {"--move-clubs", &DbMakeOptions::move_clubs},
};

// The whole of `text` as a number.
template <typename Number>
bool parse_number(const std::string& text, Number* value) {
  const char* end = text.data() + text.size();
  // from_chars skips no blanks and takes no plus sign. "12x" stops at the x and fails the
  // comparison with `end`; "70000" for an int16_t fails as out of range.
  auto [stop, problem] = std::from_chars(text.data(), end, *value);
  return problem == std::errc() && stop == end && !text.empty();
}

// "FIRST,SECOND,YEAR".
bool parse_named_person(const std::string& text, NamedPerson* person) {
  const size_t first_comma = text.find(',');
  // Without a first comma, npos + 1 wraps to 0 and this search finds nothing either, so the next
  // line catches both cases.
  const size_t second_comma = text.find(',', first_comma + 1);
  if (first_comma == std::string::npos || second_comma == std::string::npos) return false;
  person->first = text.substr(0, first_comma);
  // For "Ann,Lee,1980" the commas are at 3 and 7: the second name is 3 characters from 4, and the
  // year is read from 8.
  person->second = text.substr(first_comma + 1, second_comma - first_comma - 1);
  return parse_number(text.substr(second_comma + 1), &person->birth_year);
}

// Takes the value of option `name` into `options`; false when the value is not valid.
bool take_value(const std::string& name, const std::string& value, std::string* folder,
                DbMakeOptions* options) {
  if (name == "--out") {
    *folder = value;
    return !value.empty();
  }
  if (name == "--random") return parse_number(value, &options->random);
  if (name == "--reference-persons") {
    // Parsed into a local first, so that a bad value leaves the member unset. Unset and 0 differ:
    // 0 still adds the reference persons.
    int16_t moved = 0;
    if (!parse_number(value, &moved)) return false;
    options->reference_persons_moved = moved;
    return true;
  }
  if (name == "--named-person") {
    NamedPerson person;
    if (!parse_named_person(value, &person)) return false;
    // The option may be repeated; each use adds one more person, whereas a repeated count replaces
    // the earlier one.
    options->named_persons.push_back(person);
    return true;
  }
  for (const CountOption& option : count_options) {
    if (name == option.name) return parse_number(value, &(options->*option.member));
  }
  return false;
}

// Has to name the same options as take_value: one missing here is reported as unknown before
// take_value is asked.
bool takes_value(const std::string& name) {
  if (name == "--out" || name == "--random" || name == "--named-person" ||
      name == "--reference-persons") {
    return true;
  }
  for (const CountOption& option : count_options) {
    if (name == option.name) return true;
  }
  return false;
}

}  // namespace

bool parse_dbmake_arguments(const std::vector<std::string>& arguments, std::string* folder,
                            DbMakeOptions* options, std::string* error) {
  // The last condition steps over the value with ++i, so its message finds the value in
  // arguments[i]. A value is taken as it stands, even with leading dashes: "--out --clubs" names a
  // folder "--clubs".
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--unordered-records") {
      options->unordered_records = true;
    } else if (!takes_value(name)) {
      *error = "unknown option '" + name + "'";
      return false;
    } else if (i + 1 == arguments.size()) {
      *error = "'" + name + "' needs a value";
      return false;
    } else if (!take_value(name, arguments[++i], folder, options)) {
      *error = "'" + arguments[i] + "' is not a valid value of '" + name + "'";
      return false;
    }
  }
  if (folder->empty()) *error = "--out FOLDER is missing";
  return !folder->empty();
}

int run_dbmake(const std::vector<std::string>& arguments, std::ostream& output,
               std::ostream& errors) {
  // Help wins wherever it stands, even beside faulty options, because this search runs before any
  // parsing.
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      output << usage;
      return 0;
    }
  }
  std::string folder, error;
  DbMakeOptions options;
  if (!parse_dbmake_arguments(arguments, &folder, &options, &error)) {
    errors << "dbmake: " << error << "\n" << usage;
    return 1;
  }
  if (!make_database(folder, options, nullptr, &error)) {
    // The usage text is left out here: the arguments were readable, and the message from
    // make_database says what failed.
    errors << "dbmake: " << error << "\n";
    return 1;
  }
  return 0;
}
