/*
 * Turns the ldbmake arguments into one of two jobs and an exit code. run_ldbmake picks compile or
 * dump from the first argument. Either job reads its input files whole into memory, passes the
 * bytes to compile_po_files or dump_database, and calls write_file only once that input has been
 * accepted. Messages go to the `errors` stream that is handed down through the calls, and the 0 or
 * 1 that compile and dump return becomes the program's exit code.
 */
#include "tools/ldbmake/command.h"

#include <filesystem>
#include <span>
#include <string>

#include "base/atomic_file.h"
#include "framework/support/whole_file.h"
#include "framework/support/windows_paths.h"
#include "tools/ldbmake/compile.h"
#include "tools/ldbmake/dump.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* usage =
    "usage: ldbmake --out FILE.ldb FILE.po...\n"
    "       ldbmake --dump FOLDER FILE.ldb\n"
    "The first compiles gettext .po files, one per language (named after it, e.g. fr.po, or\n"
    "saying \"Language: fr\" in the header), into a language database; the msgids are the\n"
    "English texts and %N$s in a msgstr puts value N. The second writes the translations of a\n"
    "database into FOLDER as .po files, one per language, for editing.\n";

constexpr const char* help_details =
    "\n"
    "  --out FILE.ldb   the database to write; an existing file is replaced only once the new\n"
    "                   one is complete. The editor reads language.ldb from its MG3_DATA folder.\n"
    "  --dump FOLDER    the folder for the .po files (made when missing); a .po file that is\n"
    "                   there already is never written over\n"
    "  --help           print this text\n"
    "Exit codes: 0 the output was written; 1 the input was refused, the output could not be\n"
    "written (nothing is written then), or the arguments are wrong.\n";

void print(std::ostream& errors, const Diagnostics& diagnostics, const std::string& kind) {
  for (const Diagnostic& diagnostic : diagnostics) errors << describe(diagnostic, kind) << "\n";
}

// Writes the whole file, or says why it could not in `errors`.
bool write_file(const std::string& path, const void* data, size_t size, std::ostream& errors) {
  // The void pointer lets the database's bytes and the characters of a dumped text share this
  // function. The span only views the caller's buffer and copies nothing.
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
  std::string failure;
  if (write_file_atomically(path_for_writing(path), bytes, &failure)) return true;
  errors << "ldbmake: cannot write '" << path << "': " << failure << "\n";
  return false;
}

int compile(const std::string& out, const std::vector<std::string>& paths, std::ostream& errors) {
  std::vector<PoInput> inputs;
  Diagnostics problems, warnings;
  for (const std::string& path : paths) {
    std::vector<uint8_t> bytes;
    // An unreadable file does not end the loop, so one run names each of them. The input pushed
    // for it is never compiled, because any problem here skips compile_po_files.
    if (!read_whole_file(path.c_str(), &bytes)) problems.push_back({path, 0, "cannot be read"});
    inputs.push_back({path, std::string(bytes.begin(), bytes.end())});
  }
  CompiledDatabase database;
  if (problems.empty()) compile_po_files(inputs, &database, &problems, &warnings);
  print(errors, warnings, "warning");
  print(errors, problems, "error");
  // Problems decide, not warnings: two warnings and no problem still write the database, while a
  // single problem returns before write_file and leaves an existing `out` as it was. This return
  // also keeps a `database` that was never filled from being written.
  if (!problems.empty()) {
    errors << "ldbmake: '" << out << "' was not written\n";
    return 1;
  }
  const std::vector<uint8_t> bytes = write_ldb(database.header, database.records);
  return write_file(out, bytes.data(), bytes.size(), errors) ? 0 : 1;
}

// The paths of the dumped files; false when one exists already, since it may hold edits.
bool target_paths(const std::string& folder, const std::vector<DumpedFile>& files,
                  std::vector<std::string>* paths, std::ostream& errors) {
  // The loop goes on after a hit, so with fr.po and de.po both present one run names both. `paths`
  // gets one entry per file in the order of `files`, which dump relies on when it pairs paths[i]
  // with files[i].
  bool free = true;
  for (const DumpedFile& file : files) {
    const std::string path = (fs::path(folder) / file.name).string();
    if (find_existing_path(path)) {
      errors << "ldbmake: '" << path << "' exists already; dump into a folder without it\n";
      free = false;
    }
    paths->push_back(path);
  }
  return free;
}

int dump(const std::string& folder, const std::string& database_path, std::ostream& errors) {
  std::vector<uint8_t> bytes;
  if (!read_whole_file(database_path.c_str(), &bytes)) {
    errors << "ldbmake: cannot read '" << database_path << "'\n";
    return 1;
  }
  std::vector<DumpedFile> files;
  Diagnostics notes;
  std::string problem;
  // The database is decoded completely before the folder is looked at, so a refused one leaves no
  // new folder behind.
  if (!dump_database(database_path, bytes, &files, &notes, &problem)) {
    errors << database_path << ": error: " << problem << "\n";
    return 1;
  }
  std::vector<std::string> paths;
  std::error_code error;
  // The overloads taking an error_code report failure through it instead of throwing. A missing
  // folder passes this test and is made further down; an existing plain file of that name is
  // refused.
  if (fs::exists(folder, error) && !fs::is_directory(folder, error)) {
    errors << "ldbmake: '" << folder << "' is not a folder\n";
    return 1;
  }
  // Every target is checked before the first write, so a folder that already holds just one of the
  // files receives none of the others.
  if (!target_paths(folder, files, &paths, errors)) return 1;
  // create_directories returns false when it made nothing, also for a folder that exists, so
  // is_directory has to be asked first.
  if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error)) {
    errors << "ldbmake: cannot make the folder '" << folder << "'\n";
    return 1;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!write_file(paths[i], files[i].text.data(), files[i].text.size(), errors)) {
      return 1;
    }
  }
  // A note about a dumped file gets the folder put before its name, so that with the folder "out"
  // the name "fr.po" is shown inside "out". Notes tied to the database keep its path.
  for (Diagnostic& note : notes)
    if (note.file != database_path) note.file = (fs::path(folder) / note.file).string();
  print(errors, notes, "note");
  return 0;
}

}  // namespace

int run_ldbmake(const std::vector<std::string>& arguments, std::ostream& output,
                std::ostream& errors) {
  if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
    output << usage << help_details;
    return 0;
  }
  // Three arguments are the least that name an output and one .po file; whatever follows the
  // second is an input. "--out x.ldb" alone therefore falls through to the usage message.
  if (arguments.size() >= 3 && arguments[0] == "--out" && !arguments[1].empty())
    return compile(arguments[1], {arguments.begin() + 2, arguments.end()}, errors);
  if (arguments.size() == 3 && arguments[0] == "--dump" && !arguments[1].empty())
    return dump(arguments[1], arguments[2], errors);
  errors << "ldbmake: "
         << (arguments.empty() ? std::string("nothing to do")
                               : "cannot read the arguments starting at '" + arguments[0] + "'")
         << "\n"
         << usage;
  return 1;
}
