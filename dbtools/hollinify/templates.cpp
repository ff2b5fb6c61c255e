/*
 * Builds the two starting files of a hollinify folder as text from a loaded database, then puts
 * them on disk. write_templates drives the run: templates_refused must pass before the folder is
 * made, both texts are composed in memory, and write_all takes them from there. The two text
 * builders only read the database. They look each name up again and compare the record found with
 * the one at hand, so that a name which leads to another record is not offered as if it were
 * usable.
 */
#include "dbtools/hollinify/templates.h"

#include <cstdio>
#include <memory>

#include "base/atomic_file.h"
#include "base/path_resolver.h"
#include "dbtools/common/console.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/records.h"
#include "dbtools/hollinify/adjuster_run.h"

namespace {

constexpr const char* configuration_name = "hollinify.cfg";
constexpr const char* renamings_name = "renamings.txt";
// renamings.txt holds an abbreviation of at most this many characters; "n/a" keeps the old one.
constexpr size_t abbreviation_limit = 6;
constexpr const char* keep_abbreviation = "n/a";

// configuration_template puts the year straight after this text, so it must end with a line break;
// otherwise the year would become part of the last comment.
constexpr const char* configuration_head =
    "# hollinify.cfg: the start season, then the nations whose league files are applied.\n"
    "# A word that begins with # starts a comment, up to the end of its line.\n"
    "#\n"
    "# The start year: the season the database is moved to, 2001 to 2100 (any other: 2010).\n";

// The last sentence holds only while configuration_template writes each nation as "# " and its
// word on a line of its own.
constexpr const char* nations_head =
    "#\n"
    "# The nations whose league files are applied, as words separated by spaces or lines. For\n"
    "# each, the file of its name in lower case with \".league\" is read from this folder (for\n"
    "# England: england.league, as leaguediff writes it), and every club it names goes into the\n"
    "# league named on the line after the club. Remove the # in front of a nation to take it in.\n";

// Tests the six characters that isspace accepts in the C locale; other bytes, such as accented
// letters, do not count as space.
bool has_space(std::string_view text) {
  return text.find_first_of(" \t\n\v\f\r") != std::string_view::npos;
}

// The word that names `nation_record` in hollinify.cfg: its short name or its name, whichever
// is one word that finds this nation; empty when neither is.
std::string nation_word(const Database* database, const uint8_t* nation_record) {
  // The short name is tried first, so it wins when both names would do.
  for (TextField field : {nation::short_name, nation::name}) {
    const std::string_view word = get_text(nation_record, field);
    // The empty test must stand before word[0]. A word that begins with # would still read as a
    // comment after its own # was removed.
    if (word.empty() || has_space(word) || word[0] == '#') continue;
    // Records are compared, not texts: when two nations share a short name, the one that the
    // lookup does not return falls through to its full name.
    if (nation_by_name(database, word) == nation_record) return std::string(word);
  }
  return {};
}

// Whether `text` can be a line of renamings.txt that reads back as itself.
bool fits_a_line(std::string_view text) {
  return text.find_first_of("\n\r\f") == std::string_view::npos;
}

// Whether the field holds its terminator, so that writing its text back changes nothing.
bool terminated(const uint8_t* record, TextField field) {
  // A text as long as its field leaves no room for the terminator: in a field of 10 bytes, 9
  // characters pass and 10 do not.
  return get_text(record, field).size() < static_cast<size_t>(field.width);
}

// Why a record renaming `league_record` to its own names would change something; empty when
// it would not.
std::string reason_to_leave_out(const Database* database, const uint8_t* league_record) {
  // The tests run in order and the first that applies gives the reason, so a league with several
  // obstacles is reported with one.
  const std::string_view name = get_text(league_record, league::name);
  const std::string_view short_name = get_text(league_record, league::short_name);
  if (name.empty()) return "it has no name";
  if (!fits_a_line(name) || !fits_a_line(short_name)) return "a name holds a line break";
  if (!terminated(league_record, league::name) || !terminated(league_record, league::short_name))
    return "a name fills its whole field";
  // Of several leagues with the same name, only the one that the lookup returns gets past this
  // line.
  if (league_by_name(database, name) != league_record) return "an earlier league has that name";
  // For clubs and nations a match of any record is enough, since the name is meant to find a
  // league.
  if (club_by_name(database, name) != nullptr) return "a club has that name too";
  if (nation_by_name(database, name) != nullptr) return "a nation has that name too";
  return {};
}

// Line 4 of a league's record: its abbreviation when renamings.txt can hold it, else "n/a".
std::string abbreviation_line(const uint8_t* league_record) {
  const std::string_view abbreviation = get_text(league_record, league::abbreviation);
  // The limit and the terminator are separate conditions: 6 characters are within the limit, but
  // still fail if they fill the field. An empty abbreviation passes and gives an empty line.
  const bool fits = abbreviation.size() <= abbreviation_limit && fits_a_line(abbreviation) &&
                    terminated(league_record, league::abbreviation);
  return std::string(fits ? abbreviation : keep_abbreviation);
}

using AtomicFiles = std::vector<std::unique_ptr<AtomicFile>>;

// Writes every file of `texts` whole before any is put in place; prints what failed.
bool write_all(const std::vector<std::pair<std::filesystem::path, std::string>>& texts) {
  // The files stay open to the second loop through this list, in the order of `texts`.
  AtomicFiles files;
  for (const auto& [path, text] : texts) {
    files.push_back(std::make_unique<AtomicFile>(path));
    AtomicFile& file = *files.back();
    if (!file.write(text.data(), text.size()) || !file.finish()) {
      emit_error("Cannot write %s: %s\n", path.string().c_str(), file.failure().c_str());
      std::printf("No template written\n");
      return false;
    }
  }
  // Installing starts only when every file is finished, so a full disk shows up above, while no
  // target has been touched.
  for (size_t k = 0; k < files.size(); ++k) {
    if (files[k]->install()) continue;
    emit_error("Cannot write %s: %s\n", files[k]->target().string().c_str(),
               files[k]->failure().c_str());
    // With two texts, k > 0 means that exactly the first is in place. A third text would need a
    // message that can name more than files[0].
    if (k > 0) std::printf("Only %s written\n", files[0]->target().string().c_str());
    if (k == 0) std::printf("No template written\n");
    return false;
  }
  return true;
}

}  // namespace

std::string configuration_template(const Database* database) {
  std::string text = configuration_head;
  text += std::to_string(default_start_year) + "\n";
  text += nations_head;
  for (int32_t slot = 0; slot < database->nations->count; ++slot) {
    const uint8_t* nation_record = record_at(database->nations, slot);
    // A slot can be without a record, so the count is a bound for the walk and not the number of
    // nations.
    if (nation_record == nullptr) continue;
    const std::string word = nation_word(database, nation_record);
    if (!word.empty()) {
      text += "# " + word + "\n";
    } else {
      text += "#   (" + std::string(get_text(nation_record, nation::name)) +
              ": no one-word name finds it, so it cannot be named here)\n";
    }
  }
  return text;
}

// Each league gives five lines: the name that finds it, its new name, short name, abbreviation and
// number of clubs. A league "First Division" with short name "Division 1", abbreviation "D1" and
// 20 clubs gives First Division, First Division, Division 1, D1, 20. `left_out` is added to
// without being cleared and must not be null.
std::string renamings_template(const Database* database, std::vector<std::string>* left_out) {
  std::string text;
  for (int32_t slot = 0; slot < database->leagues->count; ++slot) {
    const uint8_t* league_record = record_at(database->leagues, slot);
    if (league_record == nullptr) continue;
    const std::string reason = reason_to_leave_out(database, league_record);
    if (!reason.empty()) {
      left_out->push_back("league " + std::to_string(get_field(league_record, league::id)) + " \"" +
                          std::string(get_text(league_record, league::name)) + "\": " + reason);
      continue;
    }
    const std::string name(get_text(league_record, league::name));
    text += name + "\n" + name + "\n";
    text += std::string(get_text(league_record, league::short_name)) + "\n";
    text += abbreviation_line(league_record) + "\n";
    text += std::to_string(club_count_of(database, league_record)) + "\n";
  }
  return text;
}

bool templates_refused(const std::filesystem::path& folder) {
  std::error_code error;
  // A folder that does not exist passes, since write_templates makes it.
  if (std::filesystem::exists(folder, error) && !std::filesystem::is_directory(folder, error)) {
    emit_error("%s is not a folder; no template written\n", folder.string().c_str());
    return true;
  }
  for (const char* name : {configuration_name, renamings_name}) {
    // hollinify finds its files without regard to case, so another case of the name counts.
    const auto found = file_in_folder(folder, name);
    if (found && std::filesystem::exists(*found, error)) {
      emit_error(
          "%s already exists; no template written (move it away or choose another "
          "folder)\n",
          found->string().c_str());
      return true;
    }
  }
  return false;
}

bool write_templates(const Database* database, const std::filesystem::path& folder) {
  // Comes before create_directories, so that a refusal leaves the disk as it was.
  if (templates_refused(folder)) return false;
  std::error_code error;
  // A folder that exists already is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) {
    emit_error("Cannot make the folder %s: %s\n", folder.string().c_str(), error.message().c_str());
    return false;
  }
  std::vector<std::string> left_out;
  // Composed ahead of the write because it also fills `left_out`, whose warnings are printed
  // first. They do not stop the run.
  const std::string renamings = renamings_template(database, &left_out);
  for (const std::string& league : left_out) {
    emit_warning("Not in renamings.txt: %s\n", league.c_str());
  }
  if (!write_all({{folder / configuration_name, configuration_template(database)},
                  {folder / renamings_name, renamings}})) {
    return false;
  }
  std::printf(
      "Templates written: %s and %s\n"
      "Edit them, then run hollinify in %s: with --dry-run it shows what a save would change\n",
      (folder / configuration_name).string().c_str(), (folder / renamings_name).string().c_str(),
      folder.string().c_str());
  return true;
}
