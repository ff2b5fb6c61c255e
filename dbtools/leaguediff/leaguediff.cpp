#include "dbtools/leaguediff/leaguediff.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "dbtools/common/console.h"
#include "dbtools/common/file_dialog.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"

namespace {

using DatabaseHandle = std::unique_ptr<Database, void (*)(Database*)>;

// The league's name as the unadjusted database knows it; the adjusted database's own name when
// the id is not among the unadjusted first-part leagues.
std::optional<std::string_view> new_league_name(const Database* adjusted,
                                                const Database* unadjusted, int32_t league_id) {
  if (auto name = league_name_by_id(unadjusted, league_id)) return name;
  return league_name_by_id(adjusted, league_id);
}

bool append_record(const std::string& path, std::string_view club, std::string_view league) {
  FILE* file = std::fopen(path.c_str(), "a");
  if (!file) {
    emit_error("Cannot open league file %s\n", path.c_str());
    return false;
  }
  std::fprintf(file, "%.*s\n%.*s\n", int(club.size()), club.data(), int(league.size()),
               league.data());
  return std::fclose(file) == 0;
}

// The path of a chosen database: the argument when given, else what the prompt answers.
std::optional<std::string> database_path(int argc, char** argv, int index, const char* title) {
  if (index < argc) return std::string(argv[index]);
  char* chosen = open_file_dialog(title, "Database indices", "index.dat");
  if (!chosen) return std::nullopt;
  std::string path = chosen;
  std::free(chosen);
  return path;
}

}  // namespace

std::string league_file_name(std::string_view nation_name) {
  std::string name(nation_name);
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  if (name.empty() || name == "." || name == "..") name = "_" + name;
  return name + ".league";
}

int extract_league_changes(const Database* adjusted, const Database* unadjusted,
                           const std::string& folder) {
  int written = 0;
  for (int32_t slot = 0; slot < unadjusted->club_split; ++slot) {
    const uint8_t* club_record = record_at(unadjusted->clubs, slot);
    if (!club_record) continue;
    const std::string_view name = get_text(club_record, club::name);
    const uint8_t* moved = club_by_short_name_first(adjusted, name);
    if (!moved) continue;
    const int32_t league_id = get_field(moved, club::league_id);
    if (league_id == get_field(club_record, club::league_id)) continue;

    const auto league = new_league_name(adjusted, unadjusted, league_id);
    if (!league) {
      emit_warning("League %i of %.*s is in neither database; the club is left out\n", league_id,
                   int(name.size()), name.data());
      continue;
    }
    const std::string_view nation =
        nation_name_by_id(unadjusted, get_field(club_record, club::nation_id));
    const std::string path = (folder.empty() ? "" : folder + "/") + league_file_name(nation);
    if (append_record(path, name, *league)) ++written;
  }
  return written;
}

int leaguediff_main(int argc, char** argv) {
  const auto adjusted_path = database_path(argc, argv, 1, "Select Hollinified database");
  if (!adjusted_path) return 0;
  const auto unadjusted_path = database_path(argc, argv, 2, "Select Unhollinified database");
  if (!unadjusted_path) return 0;
  DatabaseHandle adjusted(database_open(adjusted_path->c_str()), database_close);
  DatabaseHandle unadjusted(database_open(unadjusted_path->c_str()), database_close);
  extract_league_changes(adjusted.get(), unadjusted.get());
  return 0;
}
