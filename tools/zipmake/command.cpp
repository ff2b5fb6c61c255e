/*
 * Turns the command line into Options, then adds the files to the archive one after another. parse
 * checks the arguments in full before any file is touched, and add_member opens, writes and closes
 * the archive anew for each file. Both report failure through a shared error string, which
 * run_zipmake prints before returning 1. The first file that fails ends the run.
 */
#include "tools/zipmake/command.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/file_bytes.h"
#include "framework/support/archive.h"
#include "framework/support/archive_format.h"
#include "framework/support/message_log.h"

namespace {

constexpr const char* usage = "usage: zipmake --out ARCHIVE [--type 3|4] [--tag N] FILE...\n";

constexpr const char* help_details =
    "Adds each FILE to the archive ARCHIVE under its own file name, making the archive when it\n"
    "does not exist. An archive is only ever replaced whole, once the new one is complete.\n"
    "\n"
    "  --out ARCHIVE   the archive to make or add to\n"
    "  --type 3|4      of a new archive: 3 stores members as they are, 4 run-length encodes\n"
    "                  them (3 by default); an existing archive keeps its own\n"
    "  --tag N         the number a new archive is marked with, 0 to 4294967295 except 20\n"
    "                  (0 by default)\n"
    "  --help          print this text\n"
    "Exit codes: 0 every file was added; 1 one could not be, or the arguments are wrong.\n";

// The same type and tag are passed to zopen for every file, not just the first.
struct Options {
  std::string out;
  int type = archive_type_stored;
  uint32_t tag = 0;
  std::vector<std::string> files;
};

// The whole text must be digits: a sign, a space, trailing letters as in "12x", an empty text or a
// value past 4294967295 all give nullopt.
std::optional<uint32_t> whole_number(std::string_view text) {
  uint32_t value = 0;
  const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (code != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Fills `options`; false with `error` set when the arguments do not fit.
bool parse(const std::vector<std::string>& arguments, Options* options, std::string* error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument != "--out" && argument != "--type" && argument != "--tag") {
      // Arguments with a single dash pass as file names. --help lands here too when it is not
      // alone.
      if (argument.starts_with("--")) {
        *error = "unknown argument '" + argument + "'";
        return false;
      }
      options->files.push_back(argument);
      continue;
    }
    // An empty value counts as missing.
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      *error = argument + " needs a value";
      return false;
    }
    // Stepping i here keeps the value from being read again as a file name. A repeated option
    // overwrites the earlier value.
    const std::string& value = arguments[++i];
    // Parsed before the option is known; --out ignores the result, so an archive name giving
    // nullopt does no harm.
    const std::optional<uint32_t> number = whole_number(value);
    if (argument == "--out") {
      options->out = value;
    } else if (argument == "--type") {
      if (value != "3" && value != "4") {
        *error = "--type must be 3 or 4, not '" + value + "'";
        return false;
      }
      // The text test above guarantees a number here; it also refuses "03", although that parses
      // as 3.
      options->type = static_cast<int>(*number);
    } else if (!number || *number == 20) {
      *error =
          "--tag must be a whole number from 0 to 4294967295 other than 20, not '" + value + "'";
      return false;
    } else {
      options->tag = *number;
    }
  }
  if (options->out.empty() || options->files.empty()) {
    *error = "--out and at least one FILE are needed";
    return false;
  }
  return true;
}

// Adds one file; false with `error` set when it could not be.
bool add_member(const Options& options, const std::string& file, std::string* error) {
  std::vector<uint8_t> bytes;
  // Directories are refused before any read is tried.
  if (std::filesystem::is_directory(file) || !read_file_bytes(file, &bytes)) {
    *error = "unable to read '" + file + "'";
    return false;
  }
  // Directories are dropped, so art/pitch.bmp becomes the member pitch.bmp, and files of the same
  // name from two directories ask for the same member name.
  const std::string name = std::filesystem::path(file).filename().string();
  // The tag goes through the archive's signed field unchanged.
  ZIP_ARCHIVE* archive = zopen(options.out.c_str(), name.c_str(), zip_mode_write,
                               static_cast<int>(options.tag), options.type);
  if (!archive) {
    *error = "unable to add '" + file + "' to '" + options.out + "'" +
             (last_report_text().empty() ? "" : ": " + last_report_text());
    return false;
  }
  // A member that cannot be written whole is not added: zclose then keeps the old archive.
  const bool written = zwrite(bytes.data(), 1, bytes.size(), archive) == bytes.size();
  // zclose stands first so that it runs even after a short write; with the tests swapped, || would
  // skip it and leave the archive open.
  if (!zclose(&archive) || !written) {
    *error = "unable to write '" + options.out + "': " + last_report_text();
    return false;
  }
  return true;
}

}  // namespace

int run_zipmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors) {
  // Help is recognised only as the sole argument; -h beside others is taken as a file name.
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    output << usage << help_details;
    return 0;
  }
  Options options;
  std::string error;
  if (!parse(arguments, &options, &error)) {
    // Usage follows argument errors but not a failed file, where the arguments themselves were
    // fine.
    errors << "zipmake: " << error << "\n" << usage;
    return 1;
  }
  for (const std::string& file : options.files) {
    if (!add_member(options, file, &error)) {
      errors << "zipmake: " << error << "\n";
      return 1;
    }
  }
  return 0;
}
