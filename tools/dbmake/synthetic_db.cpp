/*
 * Builds a whole game database in memory from a starting number and writes it as table files, an
 * index and two configuration files. make_database runs the builders in a fixed order, because
 * later ones draw links into tables that earlier ones filled; a record that carries an id gets its
 * slot in its table. The changes asked for are then made in the Synth tables and noted in a
 * report, and only after that is anything written. Random values come from Draws objects alone, so
 * the same options give the same bytes.
 */
#include "tools/dbmake/synthetic_db.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <numeric>
#include <set>

#include "dbtools/common/database.h"
#include "dbtools/common/index_file.h"
#include "dbtools/common/records.h"
#include "dbtools/common/rng.h"
#include "dbtools/hollinify/reference_persons.h"

namespace {

using Record = std::vector<uint8_t>;
using Table = std::vector<Record>;

// ---- Drawing ----

// One stream of draws. Every change made on top of the clean database has a stream of its own,
// numbered, so that asking for one change leaves the draws of all others as they were.
class Draws {
 public:
  // Stream 0 starts at `start` itself. The multiplier is odd, so different stream numbers give
  // different starting values; the product wraps at 32 bits, which is well defined for uint32_t.
  Draws(uint32_t start, uint32_t stream) { rng_start(&rng_, start ^ (stream * 0x9E3779B9u)); }

  uint32_t below(uint32_t n) { return rng_below(&rng_, n); }
  // Both ends are included: between(2, 4) asks for below(3) and gives 2, 3 or 4. `low` must not
  // exceed `high`.
  int32_t between(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(below(static_cast<uint32_t>(high - low + 1)));
  }
  // chance(70) holds for the draws 0 ... 69 of 0 ... 99; chance(0) never holds and chance(100)
  // always does.
  bool chance(uint32_t percent) { return below(100) < percent; }
  uint8_t byte() { return static_cast<uint8_t>(rng_next(&rng_)); }

  // `count` different numbers of 0 ... n - 1, in the order drawn.
  std::vector<int32_t> distinct(int32_t count, int32_t n) {
    std::vector<int32_t> all(static_cast<size_t>(n));
    std::iota(all.begin(), all.end(), 0);
    // A shuffle that stops after `count` places: place i swaps with one of i ... n - 1, so numbers
    // already picked are not moved again. `count` must not exceed `n`, which callers check first.
    // With `count` equal to `n` the result is a full permutation.
    for (int32_t i = 0; i < count; ++i) {
      std::swap(all[static_cast<size_t>(i)], all[static_cast<size_t>(between(i, n - 1))]);
    }
    all.resize(static_cast<size_t>(count));
    return all;
  }

 private:
  // Each draw advances this state, so the number and order of draws are part of the output: one
  // more draw in a builder changes what the same stream gives afterwards.
  Rng rng_;
};

// The numbers enter the starting value of each stream, so renumbering changes the databases that
// given options produce. A new stream belongs at the end.
enum Stream : uint32_t {
  base_stream = 0,
  named_stream,
  order_stream,
  share_player_stream,
  share_staff_stream,
  share_preferences_stream,
  unowned_stream,
  dangling_stream,
  missing_stream,
  bad_id_stream,
  move_stream,
  extra_sharer_stream,
  reference_stream,
};

// A record of `size` bytes of noise, which the tools must carry through, with id `id`.
Record noise_record(Draws& draws, int size, int32_t id) {
  Record record(static_cast<size_t>(size));
  for (uint8_t& byte : record) byte = draws.byte();
  // The id is set after the noise, which would overwrite it. Builders set their meaningful fields
  // the same way afterwards, and bytes they do not set stay noise.
  set_field(record.data(), record_id, id);
  return record;
}

// ---- The built-in world ----

struct LeagueModel {
  const char* name;
  const char* short_name;
  const char* abbreviation;
};

struct NationModel {
  const char* name;
  const char* short_name;
  const char* abbreviation;
  int32_t continent;  // 0 Europe, 1 South America, 3 Asia, 5 Oceania
  // In order; make_leagues numbers the leagues by walking these lists nation by nation.
  std::vector<LeagueModel> leagues;
};

// The position in this list is the nation's id, and a database of N nations takes the first N.
// With 3 these are Germany, Italy and England, with 2 + 3 + 3 = 8 leagues; all twelve have 21.
// Reordering the list therefore changes ids and every link to them. The list is built once, on the
// first call.
const std::vector<NationModel>& world_nations() {
  static const std::vector<NationModel> nations = {
      {"Germany",
       "Germany",
       "GER",
       0,
       {{"German First Division", "German 1st Div", "GFD"},
        {"German Second Division", "German 2nd Div", "GSD"}}},
      {"Italy",
       "Italy",
       "ITA",
       0,
       {{"Serie A", "Italian Serie A", "SA"},
        {"Serie B", "Italian Serie B", "SB"},
        {"Serie C1/A", "Italian Serie C1/A", "SC1A"}}},
      {"England",
       "England",
       "ENG",
       0,
       {{"English Premier Division", "English Premier", "EPD"},
        {"English First Division", "English 1st Div", "EFD"},
        {"English Conference", "Conference", "EC"}}},
      {"Spain",
       "Spain",
       "ESP",
       0,
       {{"Spanish First Division", "Spanish 1st Div", "SFD"},
        {"Spanish Second Division", "Spanish 2nd Div", "SSD"}}},
      {"France",
       "France",
       "FRA",
       0,
       {{"French First Division", "French 1st Div", "FFD"},
        {"French Second Division", "French 2nd Div", "FSD"}}},
      {"The Netherlands",
       "Holland",
       "NED",
       0,
       {{"Dutch First Division", "Dutch 1st Div", "DFD"},
        {"Dutch Second Division", "Dutch 2nd Div", "DSD"}}},
      {"Brazil",
       "Brazil",
       "BRA",
       1,
       {{"Brazilian First Division", "Brazilian 1st Div", "BFD"},
        {"Brazilian Second Division", "Brazilian 2nd Div", "BSD"}}},
      {"Australia",
       "Australia",
       "AUS",
       5,
       {{"Australian National League", "Australian NL", "ANL"}}},
      {"New Zealand", "New Zealand", "NZL", 5, {{"New Zealand League", "NZ League", "NZL"}}},
      {"Korea Republic",
       "South Korea",
       "KOR",
       3,
       {{"Korean Professional League", "Korean League", "KPL"}}},
      {"Mongolia", "Mongolia", "MGL", 3, {{"Mongolian League", "Mongolian Lg", "MGL"}}},
      {"Timor", "Timor", "TLS", 3, {{"Timorese League", "Timor League", "TL"}}},
  };
  return nations;
}

// Syllables from which the names of towns and people are put together.
constexpr const char* syllables[] = {
    "bar",  "ven", "ash", "mor", "kel", "dun",  "haw",  "gal",  "ren", "tor", "lin", "wick",
    "ford", "ham", "ton", "by",  "ley", "mere", "dale", "port", "sel", "cor", "vin", "ost",
    "ber",  "mal", "tan", "rio", "sa",  "li",   "no",   "ka",   "do",  "ru",  "mi",  "el"};
constexpr const char* club_suffixes[] = {"United", "City",      "Rovers",   "Athletic", "Town",
                                         "Albion", "Wanderers", "Sporting", "Olympic",  "FC"};

std::string capitalised(std::string text) {
  // toupper needs a value in the range of unsigned char; a negative plain char would be undefined
  // behaviour.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

// A made-up word of two to `most` syllables, capitalised.
std::string made_up_word(Draws& draws, int most) {
  std::string word;
  // `most` must be at least 2; with exactly 2 every word has two syllables.
  const int parts = draws.between(2, most);
  for (int i = 0; i < parts; ++i) word += syllables[draws.below(std::size(syllables))];
  return capitalised(word);
}

// `count` different made-up words (different also without regard to case).
std::vector<std::string> distinct_words(Draws& draws, int32_t count, int most) {
  // Holds the lower-case form of each accepted word, while `words` keeps the spelling and the
  // order of drawing.
  std::set<std::string> taken;
  std::vector<std::string> words;
  while (static_cast<int32_t>(words.size()) < count) {
    std::string word = made_up_word(draws, most);
    std::string key = word;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Repeats are certain for long lists: 36 syllables give at most 1296 words of two, while
    // make_names may ask for 8000. The number added is the current count of words, which grows
    // with each accepted word, so no suffix is used twice and the loop ends. If "Barven" comes
    // again when 40 words exist, it becomes "Barven 40".
    if (taken.count(key)) {
      word += " " + std::to_string(words.size());
      key += " " + std::to_string(words.size());
    }
    if (taken.insert(key).second) words.push_back(word);
  }
  return words;
}

// ---- The clean database ----

struct Synth {
  // The slot in a table is what links between records hold. Clubs, leagues and table19_20 each
  // keep two parts in one table, with ids that run on through both.
  Table clubs, nations, persons, staff, players, table11, leagues, first_names, second_names,
      names15, history, table19_20, table21, preferences, table5;
  // Slots below the split are league clubs and those from it on are national teams. Persons,
  // history and moves use only the first part.
  int32_t club_split = 0;
  // Slots below the split are the nations' leagues; the cups follow.
  int32_t league_split = 0;
  int32_t table19_split = 0;
  // Runs in step with the first part of `leagues` and has no entries for the cups.
  std::vector<int32_t> league_nation;  // nation of each first-part league
};

// `count` must not exceed the length of world_nations(); check_options sees to that.
void make_nations(Synth& db, Draws& draws, int32_t count) {
  for (int32_t n = 0; n < count; ++n) {
    const NationModel& model = world_nations()[static_cast<size_t>(n)];
    Record record = noise_record(draws, nation::size, n);
    set_text(record.data(), nation::name, model.name);
    set_text(record.data(), nation::short_name, model.short_name);
    set_text(record.data(), nation::abbreviation, model.abbreviation);
    set_field(record.data(), nation::continent_id, model.continent);
    db.nations.push_back(std::move(record));
  }
}

Record league_record(Draws& draws, int32_t id, const LeagueModel& model, int16_t count) {
  Record record = noise_record(draws, league::size, id);
  set_text(record.data(), league::name, model.name);
  set_text(record.data(), league::short_name, model.short_name);
  set_text(record.data(), league::abbreviation, model.abbreviation);
  set_field(record.data(), league::limited_count, count);
  return record;
}

// The leagues of every nation, then (second part) one cup per nation.
void make_leagues(Synth& db, Draws& draws) {
  for (size_t n = 0; n < db.nations.size(); ++n) {
    for (const LeagueModel& model : world_nations()[n].leagues) {
      // This one league has a fixed count, and no number is drawn for it. The others get 2, 3 or
      // 4.
      const int16_t count = std::string(model.name) == "English Conference"
                                ? int16_t{4}
                                : static_cast<int16_t>(draws.between(2, 4));
      db.leagues.push_back(
          league_record(draws, static_cast<int32_t>(db.leagues.size()), model, count));
      db.league_nation.push_back(static_cast<int32_t>(n));
    }
  }
  // Taken between the two loops, since the cups go into the same table from here on.
  db.league_split = static_cast<int32_t>(db.leagues.size());
  for (size_t n = 0; n < db.nations.size(); ++n) {
    // LeagueModel holds plain pointers, so these strings are named variables that outlive the call
    // of league_record below.
    const std::string name = std::string(world_nations()[n].short_name) + " Cup";
    const std::string abbreviation = std::string(world_nations()[n].abbreviation) + "C";
    LeagueModel model{name.c_str(), name.c_str(), abbreviation.c_str()};
    db.leagues.push_back(league_record(draws, static_cast<int32_t>(db.leagues.size()), model, 0));
  }
}

Record club_record(Draws& draws, int32_t id, const std::string& name, const std::string& short_name,
                   int32_t nation_id, int32_t league_id) {
  Record record = noise_record(draws, club::size, id);
  set_text(record.data(), club::name, name);
  set_text(record.data(), club::short_name, short_name);
  set_field(record.data(), club::nation_id, nation_id);
  set_field(record.data(), club::league_id, league_id);
  // Both league fields start out equal. move_clubs later changes only league_id, so a moved club
  // still names its old league as the previous one.
  set_field(record.data(), club::previous_league_id, league_id);
  set_field(record.data(), club::previous_position, int8_t{0});
  return record;
}

// The league clubs, shared out over the first-part leagues in order, each league's previous
// positions a shuffle of 1 ... its size; then (second part) one national team per nation.
void make_clubs(Synth& db, Draws& draws, int32_t count) {
  const int32_t league_count = db.league_split;
  const std::vector<std::string> towns = distinct_words(draws, count, 3);
  int32_t next = 0;
  for (int32_t l = 0; l < league_count; ++l) {
    // The remainder goes to the first leagues, one club each: 100 clubs in 21 leagues give 4 each
    // with 16 left over, so 16 leagues of 5 and 5 leagues of 4.
    const int32_t size = count / league_count + (l < count % league_count ? 1 : 0);
    // Gives 0 ... size - 1 in random order; 1 is added below, so that a league of four holds the
    // positions 1 to 4 once each.
    const std::vector<int32_t> positions = draws.distinct(size, size);
    for (int32_t k = 0; k < size; ++k, ++next) {
      const std::string& town = towns[static_cast<size_t>(next)];
      const std::string name = town + " " + club_suffixes[draws.below(std::size(club_suffixes))];
      Record record =
          club_record(draws, next, name, town, db.league_nation[static_cast<size_t>(l)], l);
      // Capped at 127, the largest int8_t. In a league with more clubs than that, those beyond it
      // share position 127.
      const auto position =
          static_cast<int8_t>(std::min(positions[static_cast<size_t>(k)] + 1, 127));
      set_field(record.data(), club::previous_position, position);
      db.clubs.push_back(std::move(record));
    }
  }
  // Set before the national teams are appended to the same table.
  db.club_split = count;
  for (size_t n = 0; n < db.nations.size(); ++n) {
    const std::string name = std::string(world_nations()[n].name) + " National Team";
    // National teams have no league, hence -1. Their ids continue after the last league club.
    db.clubs.push_back(club_record(draws, static_cast<int32_t>(db.clubs.size()), name,
                                   world_nations()[n].short_name, static_cast<int32_t>(n), -1));
  }
}

Record name_entry(const std::string& text) {
  // Zero bytes rather than noise, and no id: persons refer to a name by its slot in the table.
  Record record(name_record::size);
  set_text(record.data(), name_record::text, text);
  return record;
}

void make_names(Synth& db, Draws& draws, int32_t persons) {
  // The lists grow with the number of persons within limits: 2000 persons give 250 first and 666
  // second names, while 100 persons give the minimum of 40 and 60. Both lists are thus never
  // empty, which person_record needs for its draws.
  for (const std::string& name : distinct_words(draws, std::clamp(persons / 8, 40, 8000), 2)) {
    db.first_names.push_back(name_entry(name));
  }
  for (const std::string& name : distinct_words(draws, std::clamp(persons / 3, 60, 8000), 3)) {
    db.second_names.push_back(name_entry(name));
  }
  for (const std::string& name : distinct_words(draws, 100, 3))
    db.names15.push_back(name_entry(name));
}

Record player_record(Draws& draws, int32_t id) {
  Record record = noise_record(draws, player_data::size, id);
  uint8_t* r = record.data();
  // The fields set from here on get values in bounded ranges in place of the noise.
  set_field(r, player_data::value_at_5, static_cast<int16_t>(draws.between(0, 200)));
  set_field(r, player_data::value_at_7, static_cast<int16_t>(draws.between(-5, 100)));
  set_field(r, player_data::value_at_13, static_cast<int16_t>(draws.between(1, 200)));
  for (int t = 0; t < rated_position_count; ++t) {
    set_field(r, player_data::position_rating(t), static_cast<int8_t>(draws.between(1, 20)));
  }
  for (int i = 0; i < attribute_count; ++i) {
    set_field(r, player_data::attribute(i), static_cast<int8_t>(draws.between(1, 20)));
  }
  return record;
}

Record staff_record(Draws& draws, int32_t id, int32_t persons) {
  Record record = noise_record(draws, staff_data::size, id);
  uint8_t* r = record.data();
  set_field(r, staff_data::rating, static_cast<int16_t>(draws.between(20, 200)));
  set_field(r, staff_data::default_gate, static_cast<int16_t>(draws.between(50, 200)));
  for (Int16Field field :
       {staff_data::value_at_8, staff_data::value_at_10, staff_data::value_at_12}) {
    // Zero in 70 of 100 cases, so that both empty and filled fields occur. The three fields below
    // do the same with even chances.
    set_field(r, field, static_cast<int16_t>(draws.chance(70) ? 0 : draws.between(1, 50)));
  }
  set_field(r, staff_data::default_at_14,
            static_cast<int8_t>(draws.chance(50) ? 0 : draws.between(1, 11)));
  set_field(r, staff_data::default_at_26,
            static_cast<int8_t>(draws.chance(50) ? 0 : draws.between(1, 4)));
  set_field(r, staff_data::default_at_31,
            static_cast<int8_t>(draws.chance(50) ? 0 : draws.between(10, 19)));
  for (int s = 0; s < rated_position_count; ++s) {
    // Person ids from 0 to persons - 1, or -1 for an empty slot. The persons need not exist yet:
    // make_persons passes the final count of its own loop.
    set_field(r, staff_data::player_slot(s), draws.chance(70) ? -1 : draws.between(0, persons - 1));
  }
  set_field(r, staff_data::code, static_cast<int8_t>(draws.chance(30) ? 3 : draws.between(0, 9)));
  return record;
}

Record preferences_record(Draws& draws, int32_t id) {
  Record record = noise_record(draws, preferences::size, id);
  for (int k = 0; k < preferences::value_count; ++k) {
    // -1 in 30 of 100 cases, otherwise a number from 0 to 999.
    set_field(record.data(), preferences::value(k), draws.chance(30) ? -1 : draws.between(0, 999));
  }
  return record;
}

// A person with names, years and a club; links to none.
Record person_record(Draws& draws, const Synth& db, int32_t id) {
  Record record = noise_record(draws, person::size, id);
  uint8_t* r = record.data();
  // The name tables, the nations and the clubs must be filled already, since links into them are
  // drawn here.
  set_field(r, person::first_name_id,
            draws.between(0, static_cast<int32_t>(db.first_names.size()) - 1));
  set_field(r, person::second_name_id,
            draws.between(0, static_cast<int32_t>(db.second_names.size()) - 1));
  const auto born = static_cast<int16_t>(draws.between(1958, 1986));
  set_field(r, person::birth_date_year, born);
  // One person in five or so has 0 here, and then only birth_date_year tells the year. Where both
  // are set they agree.
  set_field(r, person::birth_year, draws.chance(20) ? int16_t{0} : born);
  set_field(r, person::match_value, draws.between(0, static_cast<int32_t>(db.nations.size()) - 1));
  for (Int16Field year : {person::year_at_43, person::year_at_51, person::year_at_72}) {
    set_field(r, year, static_cast<int16_t>(draws.chance(40) ? 0 : draws.between(1995, 2005)));
  }
  // About 88 of 100 persons have a club, drawn from the league clubs only; the others get -1.
  set_field(r, person::club_id, draws.chance(88) ? draws.between(0, db.club_split - 1) : -1);
  set_field(r, person::club_day, static_cast<int16_t>(draws.between(1, 365)));
  set_field(r, person::club_year, static_cast<int16_t>(draws.between(1990, 2001)));
  // The noise in the link fields would look like links to arbitrary records, so they are cleared
  // to -1. The caller sets those that the person is to have.
  for (Int32Field link : {person::player_data_id, person::staff_data_id, person::preferences_id}) {
    set_field(r, link, -1);
  }
  return record;
}

// A few seasons of club history before the person's current club.
void add_history(Synth& db, Draws& draws, int32_t person_id, int16_t club_year) {
  const int32_t seasons = draws.between(1, 4);
  // Counts down so that the years rise: with club_year 1999 and 3 seasons the records are for
  // 1996, 1997 and 1998. A person's records therefore stand together, oldest first.
  for (int32_t k = seasons; k >= 1; --k) {
    Record record(history::size);
    uint8_t* r = record.data();
    set_field(r, history::id, static_cast<int32_t>(db.history.size()));
    set_field(r, history::person_id, person_id);
    set_field(r, history::year, static_cast<int16_t>(club_year - k));
    set_field(r, history::club_id, draws.between(0, db.club_split - 1));
    for (int b = 0; b < 3; ++b) set_field(r, history::further_byte(b), draws.byte());
    db.history.push_back(std::move(record));
  }
}

// Persons with their player data, staff data, preferences and history: most are players, some
// staff, a few both and a few neither; everyone has preferences, in person order.
void make_persons(Synth& db, Draws& draws, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    Record record = person_record(draws, db, i);
    uint8_t* r = record.data();
    // One draw decides both roles: 0 to 2 is neither, 3 to 86 a player, 87 to 89 player and staff,
    // 90 to 99 staff only. The two conditions below overlap on purpose at 87 to 89.
    const uint32_t role = draws.below(100);
    if (role >= 3 && role < 90) {
      // The table's size before the append is the slot the new record will get, so the link is set
      // first.
      set_field(r, person::player_data_id, static_cast<int32_t>(db.players.size()));
      db.players.push_back(player_record(draws, static_cast<int32_t>(db.players.size())));
      if (draws.chance(40)) add_history(db, draws, i, get_field(r, person::club_year));
    }
    if (role >= 87) {
      set_field(r, person::staff_data_id, static_cast<int32_t>(db.staff.size()));
      db.staff.push_back(staff_record(draws, static_cast<int32_t>(db.staff.size()), count));
    }
    // Each person gets one preferences record, so person and preferences share the same number
    // here.
    set_field(r, person::preferences_id, i);
    db.preferences.push_back(preferences_record(draws, i));
    db.persons.push_back(std::move(record));
  }
}

// The kinds carried through unchanged, and one more kind that is not read at all.
void make_unchanged(Synth& db, Draws& draws) {
  for (int32_t i = 0; i < 40; ++i)
    db.table11.push_back(noise_record(draws, table11_record_size, i));
  for (int32_t i = 0; i < 90; ++i) {
    db.table19_20.push_back(noise_record(draws, table19_20_record_size, i));
  }
  // Splits the 90 records into 60 of kind 19 and 30 of kind 20; ids run through both.
  db.table19_split = 60;
  for (int32_t i = 0; i < 50; ++i)
    db.table21.push_back(noise_record(draws, table21_record_size, i));
  for (int32_t i = 0; i < 10; ++i) db.table5.push_back(noise_record(draws, 33, i));
}

// Index of `text` in a name table, appended when missing.
int32_t name_id(Table& names, const std::string& text) {
  // An exact comparison, with case. The first match wins, so persons of the same name share one
  // entry.
  for (size_t i = 0; i < names.size(); ++i) {
    if (get_text(names[i].data(), name_record::text) == text) return static_cast<int32_t>(i);
  }
  names.push_back(name_entry(text));
  return static_cast<int32_t>(names.size()) - 1;
}

// The named persons, after all others: players with the given names and birth year.
void add_named_persons(Synth& db, Draws& draws, const std::vector<NamedPerson>& named) {
  for (const NamedPerson& wanted : named) {
    // The person goes to the end of the table, so the ids of the persons made before stay as they
    // are.
    const auto i = static_cast<int32_t>(db.persons.size());
    Record record = person_record(draws, db, i);
    uint8_t* r = record.data();
    // Replaces the name that person_record drew; the draws for it have been made all the same.
    set_field(r, person::first_name_id, name_id(db.first_names, wanted.first));
    set_field(r, person::second_name_id, name_id(db.second_names, wanted.second));
    // Both year fields are set, since person_record may have left birth_year at 0.
    set_field(r, person::birth_date_year, wanted.birth_year);
    set_field(r, person::birth_year, wanted.birth_year);
    set_field(r, person::player_data_id, static_cast<int32_t>(db.players.size()));
    db.players.push_back(player_record(draws, static_cast<int32_t>(db.players.size())));
    set_field(r, person::preferences_id, static_cast<int32_t>(db.preferences.size()));
    db.preferences.push_back(
        preferences_record(draws, static_cast<int32_t>(db.preferences.size())));
    db.persons.push_back(std::move(record));
  }
}

// The adjuster's reference persons, born `moved` years after their reference years.
std::vector<NamedPerson> reference_persons_born(int16_t moved) {
  std::vector<NamedPerson> persons;
  for (const ReferencePerson& reference : reference_persons) {
    // With `moved` 10, a reference year of 1975 becomes 1985; 0 leaves the years as they are.
    persons.push_back(
        {reference.first, reference.second, static_cast<int16_t>(reference.year + moved)});
  }
  return persons;
}

// ---- Inconsistencies ----

// Person slots whose `link` names a record of a table of `size` records.
std::vector<int32_t> persons_linked(const Synth& db, Int32Field link, size_t size) {
  std::vector<int32_t> slots;
  for (size_t i = 0; i < db.persons.size(); ++i) {
    // Both -1 and ids beyond the table are left out. Persons that share a record are all listed,
    // which is why callers also filter by `touched`.
    const int32_t id = get_field(db.persons[i].data(), link);
    if (id >= 0 && static_cast<size_t>(id) < size) slots.push_back(static_cast<int32_t>(i));
  }
  return slots;
}

// Puts the records of a table in a shuffled order and follows them with the persons' links.
void shuffle_records(Synth& db, Draws& draws, Table& table, Int32Field link) {
  const auto count = static_cast<int32_t>(table.size());
  // A full permutation. If place[0] is 7, record 0 moves to slot 7, gets id 7, and the person that
  // had link 0 gets link 7.
  const std::vector<int32_t> place = draws.distinct(count, count);  // old slot -> new slot
  Table shuffled(table.size());
  for (int32_t old = 0; old < count; ++old) {
    Record& record = table[static_cast<size_t>(old)];
    set_field(record.data(), record_id, place[static_cast<size_t>(old)]);
    shuffled[static_cast<size_t>(place[static_cast<size_t>(old)])] = std::move(record);
  }
  table = std::move(shuffled);
  for (Record& person_bytes : db.persons) {
    const int32_t id = get_field(person_bytes.data(), link);
    // A link that names no record of the table stays as it was, since `place` has no entry for it.
    if (id >= 0 && id < count) {
      set_field(person_bytes.data(), link, place[static_cast<size_t>(id)]);
    }
  }
}

// Points `pairs` persons at the record of another person; the earlier slot of each pair keeps
// it. Persons already changed (`touched`) are left alone.
bool share_records(Synth& db, Draws& draws, Int32Field link, size_t size, int32_t pairs,
                   std::set<int32_t>& touched, std::vector<DbMakeReport::Sharing>* shared,
                   const char* what, std::string* error) {
  // Returns before drawing or checking, so a change not asked for cannot fail for lack of persons.
  if (pairs == 0) return true;
  std::vector<int32_t> slots = persons_linked(db, link, size);
  std::erase_if(slots, [&](int32_t slot) { return touched.count(slot) > 0; });
  // Each pair uses two persons and nobody is in two pairs, so 3 pairs need 6 persons with a link
  // that are still untouched.
  if (static_cast<int32_t>(slots.size()) < 2 * pairs) {
    *error = "not enough persons with " + std::string(what) + " to share " + std::to_string(pairs) +
             " records";
    return false;
  }
  // Read in twos: entries 0 and 1 are the first pair, 2 and 3 the second. They are indexes into
  // `slots`, not person slots.
  const std::vector<int32_t> chosen = draws.distinct(2 * pairs, static_cast<int32_t>(slots.size()));
  for (int32_t k = 0; k < pairs; ++k) {
    int32_t owner = slots[static_cast<size_t>(chosen[static_cast<size_t>(2 * k)])];
    int32_t other = slots[static_cast<size_t>(chosen[static_cast<size_t>(2 * k + 1)])];
    if (other < owner) std::swap(owner, other);
    // The record that `other` had stays in the table but no longer has a person pointing at it.
    set_field(db.persons[static_cast<size_t>(other)].data(), link,
              get_field(db.persons[static_cast<size_t>(owner)].data(), link));
    touched.insert({owner, other});
    shared->push_back({owner, other});
  }
  // Ordered by the person whose link was changed, not by the order of drawing.
  std::sort(shared->begin(), shared->end(),
            [](const auto& a, const auto& b) { return a.other < b.other; });
  return true;
}

// Points `count` persons without player data at another person's player data, so that no record
// is left free for them.
bool add_extra_sharers(Synth& db, Draws& draws, int32_t count, std::set<int32_t>& touched,
                       std::vector<DbMakeReport::Sharing>* shared, std::string* error) {
  if (count == 0) return true;
  std::vector<int32_t> owners = persons_linked(db, person::player_data_id, db.players.size());
  std::vector<int32_t> others;
  for (int32_t i = 0; i < static_cast<int32_t>(db.persons.size()); ++i) {
    // These persons have no record of their own. Unlike in share_records, pointing them elsewhere
    // leaves no record without an owner.
    if (get_field(db.persons[static_cast<size_t>(i)].data(), person::player_data_id) < 0) {
      others.push_back(i);
    }
  }
  // Persons that share_records has used drop out on both sides, so a record is not shared by three
  // persons through the two steps together.
  for (auto* slots : {&owners, &others}) {
    std::erase_if(*slots, [&](int32_t slot) { return touched.count(slot) > 0; });
  }
  // `count` owners and `count` others are needed, so the shorter list is the limit.
  if (static_cast<int32_t>(std::min(owners.size(), others.size())) < count) {
    *error = "not enough persons for " + std::to_string(count) + " extra sharers";
    return false;
  }
  const std::vector<int32_t> chosen_owners =
      draws.distinct(count, static_cast<int32_t>(owners.size()));
  const std::vector<int32_t> chosen_others =
      draws.distinct(count, static_cast<int32_t>(others.size()));
  for (int32_t k = 0; k < count; ++k) {
    const int32_t owner = owners[static_cast<size_t>(chosen_owners[static_cast<size_t>(k)])];
    const int32_t other = others[static_cast<size_t>(chosen_others[static_cast<size_t>(k)])];
    set_field(db.persons[static_cast<size_t>(other)].data(), person::player_data_id,
              get_field(db.persons[static_cast<size_t>(owner)].data(), person::player_data_id));
    touched.insert({owner, other});
    // Names the lower slot first, as share_records does. Here that may be the person who had no
    // player data, since the owner can come later in the table.
    shared->push_back({std::min(owner, other), std::max(owner, other)});
  }
  std::sort(shared->begin(), shared->end(),
            [](const auto& a, const auto& b) { return a.other < b.other; });
  return true;
}

// Points `count` persons' `link` beyond the end of its table.
bool link_beyond(Synth& db, Draws& draws, Int32Field link, size_t size, int32_t count,
                 std::set<int32_t>& touched, std::vector<int32_t>* persons, const char* what,
                 std::string* error) {
  if (count == 0) return true;
  std::vector<int32_t> slots = persons_linked(db, link, size);
  std::erase_if(slots, [&](int32_t slot) { return touched.count(slot) > 0; });
  if (static_cast<int32_t>(slots.size()) < count) {
    *error = "not enough persons with " + std::string(what) + " for " + std::to_string(count);
    return false;
  }
  for (int32_t k : draws.distinct(count, static_cast<int32_t>(slots.size()))) {
    persons->push_back(slots[static_cast<size_t>(k)]);
  }
  std::sort(persons->begin(), persons->end());
  // The persons are sorted first, so ids rise with the slots and each is used once: with 1800
  // records and 3 persons the links become 1800, 1801 and 1802.
  for (size_t k = 0; k < persons->size(); ++k) {
    set_field(db.persons[static_cast<size_t>((*persons)[k])].data(), link,
              static_cast<int32_t>(size + k));
    touched.insert((*persons)[k]);
  }
  return true;
}

// The table file of each kind.
const char* file_of_kind(int32_t kind) {
  // Two kinds with the same file name are the two parts of one table; append_part uses the name to
  // put them into one file.
  switch (kind) {
    case kind_clubs:
    case kind_clubs_second: return "clubs.dat";
    case kind_nations: return "nations.dat";
    case kind_persons: return "persons.dat";
    case kind_staff_data: return "staff.dat";
    case kind_player_data: return "players.dat";
    case kind_table11: return "table11.dat";
    case kind_leagues:
    case kind_leagues_second: return "leagues.dat";
    case kind_first_names: return "first_names.dat";
    case kind_second_names: return "second_names.dat";
    case kind_names15: return "names15.dat";
    case kind_history: return "history.dat";
    case kind_table19:
    case kind_table20: return "table19.dat";
    case kind_table21: return "table21.dat";
    case kind_preferences: return "preferences.dat";
    default: return "table5.dat";
  }
}

// The records of the entry of `kind` with verified ids: the table, and the part of it that the
// entry holds.
struct EntryPart {
  // Points into the Synth given to entry_part and stays null for a kind without ids to change.
  Table* table = nullptr;
  int32_t first = 0;
  // One past the last slot of the part.
  int32_t last = 0;
};

EntryPart entry_part(Synth& db, int32_t kind) {
  auto whole = [](Table& table) {
    return EntryPart{&table, 0, static_cast<int32_t>(table.size())};
  };
  switch (kind) {
    case kind_clubs: return {&db.clubs, 0, db.club_split};
    case kind_clubs_second:
      return {&db.clubs, db.club_split, static_cast<int32_t>(db.clubs.size())};
    case kind_leagues: return {&db.leagues, 0, db.league_split};
    case kind_leagues_second:
      return {&db.leagues, db.league_split, static_cast<int32_t>(db.leagues.size())};
    case kind_table19: return {&db.table19_20, 0, db.table19_split};
    case kind_table20:
      return {&db.table19_20, db.table19_split, static_cast<int32_t>(db.table19_20.size())};
    case kind_nations: return whole(db.nations);
    case kind_persons: return whole(db.persons);
    case kind_staff_data: return whole(db.staff);
    case kind_player_data: return whole(db.players);
    case kind_table11: return whole(db.table11);
    case kind_table21: return whole(db.table21);
    case kind_preferences: return whole(db.preferences);
    // Kinds without a case above give a null table, which spoil_ids reports as an error.
    default: return {};
  }
}

// Ids that loading must repair: negative ones, ones beyond the records loaded before them, and
// ones of a record loaded earlier. Each is repaired back to the record's own slot.
bool spoil_ids(Synth& db, const DbMakeOptions& options, DbMakeReport& report, std::string* error) {
  // The kind is looked at only when at least one bad id is wanted.
  const int32_t total = options.negative_ids + options.too_large_ids + options.duplicate_ids;
  if (total == 0) return true;
  EntryPart part = entry_part(db, options.bad_ids_kind);
  if (part.table == nullptr) {
    *error = "--bad-ids-kind must name a kind whose records carry their id";
    return false;
  }
  const int32_t size = part.last - part.first;
  // Position 0 of a first part has no earlier record to duplicate: it is never chosen.
  if (total > size - 1) {
    *error = "not enough records of kind " + std::to_string(options.bad_ids_kind) + " for " +
             std::to_string(total) + " bad ids";
    return false;
  }
  Draws draws(options.random, bad_id_stream);
  // Numbers from 0 to size - 2, moved up by one below, so position 0 cannot occur. One draw serves
  // all three sorts of bad ids, so no record is given two.
  std::vector<int32_t> positions = draws.distinct(total, size - 1);
  for (int32_t& e : positions) ++e;
  // Takes the stretch begin ... end - 1 of the positions. Positions in the report count from the
  // start of the part, while make_id gets the slot in the whole table: in the second part of the
  // clubs with a split of 100, position 4 is slot 104.
  auto spoil = [&](int32_t begin, int32_t end, std::vector<int32_t>* chosen, auto make_id) {
    chosen->assign(positions.begin() + begin, positions.begin() + end);
    std::sort(chosen->begin(), chosen->end());
    for (int32_t e : *chosen) {
      Record& record = (*part.table)[static_cast<size_t>(part.first + e)];
      set_field(record.data(), record_id, make_id(part.first + e));
    }
  };
  // The stretches lie end to end: with 2 negative, 3 too large and 1 duplicate they are 0 to 1, 2
  // to 4 and 5.
  const int32_t negative_end = options.negative_ids;
  const int32_t large_end = negative_end + options.too_large_ids;
  spoil(0, negative_end, &report.negative_id_positions,
        [&](int32_t) { return -1 - draws.between(0, 999); });
  // For slot 104 this gives 105 ... 1104, above the record's own slot and so above the ids before
  // it.
  spoil(negative_end, large_end, &report.too_large_id_positions,
        [&](int32_t slot) { return slot + 1 + draws.between(0, 999); });
  // For slot 104 this gives 0 ... 103. Slot 0 would leave nothing to draw from, hence the rule
  // about position 0.
  spoil(large_end, total, &report.duplicate_id_positions,
        [&](int32_t slot) { return draws.between(0, slot - 1); });
  report.bad_ids_file = file_of_kind(options.bad_ids_kind);
  return true;
}

// In the first `count` leagues of four clubs or more, the club at previous position 4 gets 3.
void clash_previous_positions(Synth& db, int32_t count, DbMakeReport& report) {
  // Ends after `count` changed leagues or at the last first-part league; the report lists those
  // that were changed.
  for (int32_t l = 0;
       l < db.league_split && static_cast<int32_t>(report.clash_leagues.size()) < count; ++l) {
    std::vector<Record*> members;
    for (int32_t c = 0; c < db.club_split; ++c) {
      Record& record = db.clubs[static_cast<size_t>(c)];
      if (get_field(record.data(), club::league_id) == l) members.push_back(&record);
    }
    // make_clubs gave each league the positions 1 to its size, so with four clubs both a third and
    // a fourth exist. Afterwards two clubs are third and none is fourth.
    if (members.size() < 4) continue;
    for (Record* record : members) {
      if (get_field(record->data(), club::previous_position) == 4) {
        set_field(record->data(), club::previous_position, int8_t{3});
      }
    }
    report.clash_leagues.push_back(l);
  }
}

// Moves `count` first-part clubs into another league of their nation.
bool move_clubs(Synth& db, const DbMakeOptions& options, DbMakeReport& report, std::string* error) {
  if (options.move_clubs == 0) return true;
  // Cups are not in the map, so a club is never moved into one.
  std::map<int32_t, std::vector<int32_t>> nation_leagues;
  for (int32_t l = 0; l < db.league_split; ++l) {
    nation_leagues[db.league_nation[static_cast<size_t>(l)]].push_back(l);
  }
  std::vector<int32_t> movable;
  for (int32_t c = 0; c < db.club_split; ++c) {
    const int32_t nation_id = get_field(db.clubs[static_cast<size_t>(c)].data(), club::nation_id);
    // A nation with one league, such as Mongolia, offers no other league to move to.
    if (nation_leagues[nation_id].size() >= 2) movable.push_back(c);
  }
  if (static_cast<int32_t>(movable.size()) < options.move_clubs) {
    *error = "only " + std::to_string(movable.size()) + " clubs can be moved";
    return false;
  }
  Draws draws(options.random, move_stream);
  std::vector<int32_t> chosen =
      draws.distinct(options.move_clubs, static_cast<int32_t>(movable.size()));
  // Sorted before the new leagues are drawn, so both the draws and the report follow the order of
  // the club slots.
  std::sort(chosen.begin(), chosen.end());
  for (int32_t k : chosen) {
    const int32_t c = movable[static_cast<size_t>(k)];
    uint8_t* record = db.clubs[static_cast<size_t>(c)].data();
    const int32_t from = get_field(record, club::league_id);
    // A copy, because the club's present league is removed from it. At least one league remains,
    // since the nation has two or more.
    std::vector<int32_t> others = nation_leagues[get_field(record, club::nation_id)];
    std::erase(others, from);
    const int32_t to = others[draws.below(static_cast<uint32_t>(others.size()))];
    set_field(record, club::league_id, to);
    report.moved_clubs.push_back({c, from, to});
  }
  return true;
}

bool add_inconsistencies(Synth& db, const DbMakeOptions& options, DbMakeReport& report,
                         std::string* error) {
  const uint32_t start = options.random;
  // Runs before any other change. It writes new ids into the records it moves, so after spoil_ids
  // it would undo bad ids in these tables.
  if (options.unordered_records) {
    Draws draws(start, order_stream);
    shuffle_records(db, draws, db.players, person::player_data_id);
    shuffle_records(db, draws, db.staff, person::staff_data_id);
  }
  // One set for each kind of link: a person may share both player data and staff data, but each
  // link is changed at most once.
  std::set<int32_t> player_touched, staff_touched, preferences_touched;
  Draws share_players(start, share_player_stream), share_staff(start, share_staff_stream),
      share_preferences(start, share_preferences_stream);
  if (!share_records(db, share_players, person::player_data_id, db.players.size(),
                     options.shared_player_data, player_touched, &report.shared_player_data,
                     "player data", error) ||
      !share_records(db, share_staff, person::staff_data_id, db.staff.size(),
                     options.shared_staff_data, staff_touched, &report.shared_staff_data,
                     "staff data", error) ||
      !share_records(db, share_preferences, person::preferences_id, db.preferences.size(),
                     options.shared_preferences, preferences_touched, &report.shared_preferences,
                     "preferences", error)) {
    return false;
  }
  Draws extra_sharers(start, extra_sharer_stream);
  // Uses the same set as the shared player data, so the two changes concern different persons.
  if (!add_extra_sharers(db, extra_sharers, options.extra_player_sharers, player_touched,
                         &report.extra_player_sharers, error)) {
    return false;
  }
  Draws unowned(start, unowned_stream);
  // Each round adds one record to all three tables. Nobody is linked to them, and they come after
  // the sharing, which looks only at links that persons have.
  for (int32_t k = 0; k < options.unowned_records; ++k) {
    db.players.push_back(player_record(unowned, static_cast<int32_t>(db.players.size())));
    db.staff.push_back(staff_record(unowned, static_cast<int32_t>(db.staff.size()),
                                    static_cast<int32_t>(db.persons.size())));
    db.preferences.push_back(
        preferences_record(unowned, static_cast<int32_t>(db.preferences.size())));
  }
  Draws dangling(start, dangling_stream), missing(start, missing_stream);
  // The sizes are read here, after the unowned records were appended. Sizes taken earlier would
  // make these links point at unowned records instead of beyond the table.
  if (!link_beyond(db, dangling, person::player_data_id, db.players.size(), options.dangling_links,
                   player_touched, &report.dangling_links, "player data", error) ||
      !link_beyond(db, missing, person::preferences_id, db.preferences.size(),
                   options.missing_preferences, preferences_touched, &report.missing_preferences,
                   "preferences", error)) {
    return false;
  }
  // The tables have their final size and order now, and no later step writes an id.
  if (!spoil_ids(db, options, report, error)) return false;
  // Comes before the moves, so that a league's members are still the clubs whose previous
  // positions were dealt out together.
  clash_previous_positions(db, options.previous_position_clashes, report);
  return move_clubs(db, options, report, error);
}

// ---- Writing ----

// One table file and the index entries that point into it.
struct FilePlan {
  std::string name;
  // The whole content is gathered in memory; a table file holds its records one after another
  // without a header.
  std::vector<uint8_t> bytes;
};

void append_part(std::vector<FilePlan>& files, std::vector<IndexEntry>& entries,
                 const std::string& name, int32_t kind, const Table& table, int32_t first,
                 int32_t last) {
  auto file =
      std::find_if(files.begin(), files.end(), [&](const FilePlan& f) { return f.name == name; });
  if (file == files.end()) file = files.insert(files.end(), FilePlan{name, {}});
  // The part begins where the file ends so far. The first part of the clubs starts at 0, and with
  // a split of 100 the second starts at 100 times the record size. The first part must therefore
  // be appended first.
  const auto offset = static_cast<int32_t>(file->bytes.size());
  for (int32_t i = first; i < last; ++i) {
    const Record& record = table[static_cast<size_t>(i)];
    file->bytes.insert(file->bytes.end(), record.begin(), record.end());
  }
  entries.push_back(make_index_entry(name, kind, last - first, offset, (kind + 1) * 1000));
}

bool write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so the state is tested only afterwards. A file that
  // could not be opened also ends up as false here.
  out.close();
  return static_cast<bool>(out);
}

// The files of the database and index.dat, the entries in order of their kinds; the two parts of
// the clubs, the leagues and the table of kinds 19/20 share a file each.
bool write_database(const std::filesystem::path& folder, const Synth& db, std::string* error) {
  std::vector<FilePlan> files;
  std::vector<IndexEntry> entries;
  const auto clubs = static_cast<int32_t>(db.clubs.size());
  const auto leagues = static_cast<int32_t>(db.leagues.size());
  const auto table19_20 = static_cast<int32_t>(db.table19_20.size());
  // Kinds that fill a table of their own and follow each other between the clubs and the leagues,
  // listed in the order of their index entries.
  const std::pair<int32_t, const Table*> wholes[] = {
      {kind_nations, &db.nations},     {5, &db.table5},
      {kind_persons, &db.persons},     {kind_staff_data, &db.staff},
      {kind_player_data, &db.players}, {kind_table11, &db.table11}};
  auto whole = [&](int32_t kind, const Table& table) {
    append_part(files, entries, file_of_kind(kind), kind, table, 0,
                static_cast<int32_t>(table.size()));
  };
  append_part(files, entries, "clubs.dat", kind_clubs, db.clubs, 0, db.club_split);
  append_part(files, entries, "clubs.dat", kind_clubs_second, db.clubs, db.club_split, clubs);
  for (const auto& [kind, table] : wholes) whole(kind, *table);
  append_part(files, entries, "leagues.dat", kind_leagues, db.leagues, 0, db.league_split);
  whole(kind_first_names, db.first_names);
  whole(kind_second_names, db.second_names);
  whole(kind_names15, db.names15);
  append_part(files, entries, "leagues.dat", kind_leagues_second, db.leagues, db.league_split,
              leagues);
  whole(kind_history, db.history);
  append_part(files, entries, "table19.dat", kind_table19, db.table19_20, 0, db.table19_split);
  append_part(files, entries, "table19.dat", kind_table20, db.table19_20, db.table19_split,
              table19_20);
  whole(kind_table21, db.table21);
  whole(kind_preferences, db.preferences);

  // The header is left as zero bytes, followed by one encoded entry for each part.
  std::vector<uint8_t> index(index_header_size, 0);
  for (const IndexEntry& entry : entries) {
    uint8_t bytes[index_entry_size];
    encode_index_entry(entry, bytes);
    index.insert(index.end(), bytes, bytes + index_entry_size);
  }
  // Comes last in the list, so a table file that cannot be written ends the run before index.dat
  // is touched.
  files.push_back({"index.dat", std::move(index)});
  for (const FilePlan& file : files) {
    if (!write_bytes(folder / file.name, file.bytes)) {
      *error = "cannot write " + (folder / file.name).string();
      return false;
    }
  }
  return true;
}

// The game's euro.cfg for the database: each nation as "*" and its name, then the names of its
// league clubs, a blank line after each nation.
std::string euro_cfg_text(const Synth& db) {
  std::string text;
  for (size_t n = 0; n < db.nations.size(); ++n) {
    text += "*" + std::string(get_text(db.nations[n].data(), nation::name)) + "\n";
    for (int32_t c = 0; c < db.club_split; ++c) {
      const uint8_t* club_record = db.clubs[static_cast<size_t>(c)].data();
      // Goes by the club's nation, so moved clubs stay under the same heading. National teams are
      // beyond club_split and do not appear.
      if (get_field(club_record, club::nation_id) != static_cast<int32_t>(n)) continue;
      text += std::string(get_text(club_record, club::name)) + "\n";
    }
    text += "\n";
  }
  return text;
}

// A player_setup.cfg naming the database's season and the two after it.
std::string player_setup_text(int32_t season) {
  const std::string first = std::to_string(season);
  const std::string second = std::to_string(season + 1);
  const std::string third = std::to_string(season + 2);
  // For season 2001 this gives Start=2001, Second=2002, Third=2003 and FirstYear=2001/2002.
  return "# The seasons a new game offers\n[Seasons]\nStart=" + first + "\nSecond=" + second +
         "\nThird=" + third + "\nFirstYear=" + first + "/" + second + "\n";
}

bool write_game_files(const std::filesystem::path& folder, const Synth& db, int32_t season,
                      std::string* error) {
  const std::pair<const char*, std::string> files[] = {
      {"euro.cfg", euro_cfg_text(db)}, {"player_setup.cfg", player_setup_text(season)}};
  for (const auto& [name, text] : files) {
    if (!write_bytes(folder / name, std::vector<uint8_t>(text.begin(), text.end()))) {
      *error = "cannot write " + (folder / name).string();
      return false;
    }
  }
  return true;
}

// Reports the first fault found and stops there. Whether the tables hold enough records for the
// changes is not known yet; the steps that make them check that.
bool check_options(const DbMakeOptions& options, std::string* error) {
  const auto nation_count = static_cast<int32_t>(world_nations().size());
  if (options.persons < 10 || options.persons > 1000000) {
    *error = "--persons must lie between 10 and 1000000";
  } else if (options.nations < 0 || options.nations > nation_count) {
    *error = "--nations must lie between 0 (all) and " + std::to_string(nation_count);
  } else if (options.clubs < 0 || options.clubs > 100000) {
    *error = "--clubs must lie between 0 (one per 20 persons) and 100000";
  } else if (std::min(
                 {options.negative_ids, options.too_large_ids, options.duplicate_ids,
                  options.shared_player_data, options.shared_staff_data, options.shared_preferences,
                  options.missing_preferences, options.extra_player_sharers, options.dangling_links,
                  options.unowned_records, options.previous_position_clashes, options.move_clubs}) <
             0) {
    *error = "counts must not be negative";
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool make_database(const std::filesystem::path& folder, const DbMakeOptions& options,
                   DbMakeReport* report, std::string* error) {
  std::string ignored;
  // Lets the steps below write a message without testing for null each time.
  if (error == nullptr) error = &ignored;
  if (!check_options(options, error)) return false;
  Synth db;
  Draws draws(options.random, base_stream);
  make_nations(
      db, draws,
      options.nations == 0 ? static_cast<int32_t>(world_nations().size()) : options.nations);
  make_leagues(db, draws);
  // Each league gets at least two clubs, even against a smaller number asked for: 200 persons
  // suggest 10 clubs, but the 21 leagues of all nations raise that to 42.
  make_clubs(
      db, draws,
      std::max(options.clubs == 0 ? options.persons / 20 : options.clubs, 2 * db.league_split));
  make_names(db, draws, options.persons);
  make_persons(db, draws, options.persons);
  make_unchanged(db, draws);
  Draws named(options.random, named_stream);
  add_named_persons(db, named, options.named_persons);
  // Tests whether the option was given, not its value: 0 adds the persons with unchanged years.
  if (options.reference_persons_moved) {
    Draws references(options.random, reference_stream);
    add_named_persons(db, references, reference_persons_born(*options.reference_persons_moved));
  }

  DbMakeReport made;
  made.persons = static_cast<int32_t>(db.persons.size());
  made.club_split = db.club_split;
  made.league_split = db.league_split;
  // Nothing has been written up to here, so a request that cannot be met leaves the folder
  // untouched.
  if (!add_inconsistencies(db, options, made, error)) return false;
  std::error_code made_folder;
  // The error code is not looked at: without the folder, the first file cannot be written and
  // write_database reports it.
  std::filesystem::create_directories(folder, made_folder);
  if (!write_database(folder, db, error)) return false;
  const int32_t season = 2001 + options.reference_persons_moved.value_or(0);
  if (!write_game_files(folder, db, season, error)) return false;
  // Filled only after everything is written; on failure the caller's report stays as it was.
  if (report != nullptr) *report = std::move(made);
  return true;
}
