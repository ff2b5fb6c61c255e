#include "dbtools/hollinify/configuration.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "dbtools/common/console.h"
#include "dbtools/common/lookups.h"
#include "dbtools/common/table_files.h"
#include "dbtools/common/text_file.h"
#include "dbtools/hollinify/adjuster_run.h"

namespace {

constexpr const char* configuration_name = "hollinify.cfg";
constexpr const char* euro_name = "euro.cfg";
constexpr int32_t first_start_year = 2001;
constexpr int32_t last_start_year = 2100;
constexpr char comment_mark = '#';

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The file `name` in `folder`, matched without regard to case.
std::filesystem::path file_named(const std::filesystem::path& folder, const char* name) {
  // Without a match the plain path is still returned, so opening it fails in the caller, which can
  // name it in a message.
  return file_in_folder(folder, name).value_or(folder / name);
}

bool holds_configuration(const std::filesystem::path& folder) {
  std::error_code error;
  // The overload with an error code returns false on a failure instead of throwing.
  return std::filesystem::is_regular_file(file_named(folder, configuration_name), error);
}

// The first position from `at` on that is neither white space nor inside a comment. A word that
// begins with '#' starts a comment, which runs to the end of its line: no nation's name begins
// with one, so files without comments read as they always did.
size_t past_space_and_comments(const std::string& text, size_t at) {
  while (at < text.size()) {
    if (is_space(text[at])) {
      ++at;
    } else if (text[at] == comment_mark) {
      const size_t line_end = text.find('\n', at);
      at = line_end == std::string::npos ? text.size() : line_end;
    } else {
      break;
    }
  }
  return at;
}

// The line without the carriage return that a file written on Windows ends its lines with.
void drop_carriage_return(std::string& line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Prints one line of a failed euro.cfg lookup; the first one of the file starts on a line of
// its own when it names a club.
void report_missing(int line_number, const char* what, const std::string& name, bool first) {
  if (first && what[0] == 'c') std::fputs("\n", stdout);
  std::printf("euro.cfg:%-3i Cannot find %s \"%s\"\n", line_number, what, name.c_str());
}

}  // namespace

Configuration parse_configuration(const std::string& text) {
  Configuration configuration;
  configuration.found = true;
  size_t at = past_space_and_comments(text, 0);
  const char* start = text.c_str() + at;
  char* end = nullptr;
  errno = 0;
  const long year = std::strtol(start, &end, 0);
  if (end != start) {
    // A number out of range is no start year either; it falls back like any other.
    const bool fits = errno != ERANGE && year >= INT32_MIN && year <= INT32_MAX;
    configuration.start_year = fits ? static_cast<int32_t>(year) : INT32_MIN;
    at += static_cast<size_t>(end - start);
  }
  while (at < text.size()) {
    at = past_space_and_comments(text, at);
    size_t word_end = at;
    while (word_end < text.size() && !is_space(text[word_end])) ++word_end;
    if (word_end > at) configuration.nation_words.push_back(text.substr(at, word_end - at));
    at = word_end;
  }
  return configuration;
}

Configuration read_configuration(const std::filesystem::path& folder) {
  std::ifstream file(file_named(folder, configuration_name), std::ios::binary);
  if (!file) return Configuration{};
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return parse_configuration(text);
}

int32_t usable_start_year(int32_t year) {
  return (year < first_start_year || year > last_start_year) ? default_start_year : year;
}

std::filesystem::path choose_tool_folder(const std::filesystem::path& current,
                                         const std::filesystem::path& program) {
  if (holds_configuration(current)) return current;
  if (!program.empty() && holds_configuration(program)) return program;
  return current;
}

EuroLine classify_euro_line(const std::string& line) {
  // The asterisk is tested before the length, so even a two-character line such as "*X" is a
  // nation, while "AB" is ignored.
  if (!line.empty() && line[0] == '*') return EuroLine::nation;
  if (line.size() <= 2 || line[0] == ' ') return EuroLine::ignored;
  return EuroLine::club;
}

std::string check_euro_cfg(const Database* database) {
  set_colour(colour_white, colour_black);
  std::fputs("euro.cfg: ", stdout);
  set_colour(colour_grey, colour_black);
  const std::filesystem::path path = file_named(database->folder, euro_name);
  FileHandle file(std::fopen(path.string().c_str(), "rb"), std::fclose);
  int errors = 0;
  if (!file) {
    emit_error("Cannot read %s\n", path.string().c_str());
    errors = 1;
  }
  for (int number = 0; file; ++number) {
    char* read = read_line(file.get());
    std::string line = read;
    std::free(read);
    // Only an empty line at the end of the file stops the loop; blank lines in between go on to be
    // ignored, and a last line without a line feed is still checked.
    if (line.empty() && std::feof(file.get())) break;
    // Must come before classification: a carriage return would count towards the length and become
    // part of the name looked up.
    drop_carriage_return(line);
    const EuroLine kind = classify_euro_line(line);
    if (kind == EuroLine::nation && !nation_by_name(database, line.substr(1))) {
      report_missing(number, "nation", line.substr(1), errors == 0);
      ++errors;
    } else if (kind == EuroLine::club && !club_by_name(database, line)) {
      report_missing(number, "club", line, errors == 0);
      ++errors;
    }
  }
  if (errors == 0) {
    std::fputs("OK\n", stdout);
    return {};
  }
  set_colour(colour_red, colour_black);
  std::fputs("Error.\n", stdout);
  set_colour(colour_grey, colour_black);
  return "Errors in EURO.CFG (" + path.string() + ")\n";
}
