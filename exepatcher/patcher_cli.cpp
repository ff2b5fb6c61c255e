// The command-line mode: the dialog's flows driven by arguments, their messages printed.

#include "exepatcher/patcher_cli.h"

#include <charconv>
#include <ostream>
#include <sstream>

#include "exepatcher/patch_data_folders.h"
#include "exepatcher/patcher_shell.h"
#include "exepatcher/registry.h"

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
// A macro and not a constant, because kUserFolderUnknown joins it to the text around it as
// adjacent string literals.
#define USER_DATA_VARIABLES "APPDATA"
#else
#define USER_DATA_VARIABLES "XDG_DATA_HOME, HOME"
#endif

// A check box, its option name (--NAME / --no-NAME) and whether it is ticked by default.
struct BoxOption {
  // The dialog's control id, and also the key under which store_box records the switch in
  // request.boxes for preset_controls to pass on.
  std::uint16_t id;
  const char* name;
  // Read by help_text alone. A box the command line does not name gets no entry in request.boxes,
  // so changing this value changes the help and not what apply writes.
  bool on;
};

// The check boxes in the order of the dialog.
constexpr BoxOption kBoxOptions[] = {
    {kIdUnprotectedContracts, "disable-unprotected-contracts", true},
    {kIdHarderAi, "harder-ai", false},
    {kIdColouredAttributes, "coloured-attributes", true},
    {kIdHideBids, "hide-non-public-bids", true},
    {kIdEditorYear, "patch-editor-year", false},
};

constexpr const char* kUserFolderUnknown =
    "the environment names no folder of your own data (" USER_DATA_VARIABLES ")";

// Options that take a value.
constexpr const char* kValueOptions[] = {"exe",   "editor", "patch-dir", "start-year",
                                         "speed", "idle",   "window"};

// A whole decimal number, or none.
std::optional<int> parse_int(const std::string& text) {
  int value = 0;
  const auto end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // All three tests are needed. ec catches text that is no number and values too large for an int,
  // while ptr != end catches a number with something after it: "2010x" stops at the x and gives
  // none. A minus sign is accepted, so the callers check the range.
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// "WxH" (also "W x H") as a size, or none.
std::optional<std::pair<int, int>> parse_size(std::string text) {
  // Spaces are dropped wherever they stand, before the split, because parse_int accepts none:
  // "1280 x 800" becomes "1280x800".
  std::string compact;
  for (char c : text)
    if (c != ' ') compact += c;
  // The first x splits the text. "1280x800x2" leaves "800x2" for the height, which parse_int
  // refuses, and "x600" fails on its empty width. Whether the size is allowed is left to
  // store_value.
  const auto x = compact.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto width = parse_int(compact.substr(0, x));
  const auto height = parse_int(compact.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return std::make_pair(*width, *height);
}

// The index of `name` in a list of entry names, or none.
template <std::size_t N>
std::optional<int> entry_index(const std::array<const char*, N>& names, const std::string& name) {
  // The comparison is exact, case included. Callers use the index as the value itself, so a name
  // list must keep the order of what it stands for: "x4" is at index 3, which is GameSpeed::kX4,
  // and "laptop" at index 2, which is kIdleLaptop.
  for (std::size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

// The list of entry names for a message.
template <std::size_t N>
std::string entry_list(const std::array<const char*, N>& names) {
  std::string list;
  for (std::size_t i = 0; i < N; ++i) list += (i ? ", " : "") + std::string(names[i]);
  return list;
}

// Stores one option's value in the request; false after writing the fault to `err`.
bool store_value(CliRequest& request, const std::string& name, const std::string& value,
                 std::ostream& err) {
  // store_option has already matched the name against kValueOptions, so no branch here handles an
  // unknown one. A new option needs both an entry in that list and a branch here: with the entry
  // alone its value would be accepted and dropped. When an option is repeated, the later value
  // replaces the earlier.
  if (name == "exe") request.executable = value;
  if (name == "editor") request.editor = value;
  if (name == "patch-dir") request.patch_dir = value;
  if (name == "start-year") {
    const auto year = parse_int(value);
    if (!year || *year < kMinStartYear || *year > kMaxStartYear) {
      // The years are written out here and in help_text, so both texts must follow a change of
      // kMinStartYear or kMaxStartYear.
      err << "exepatcher: --start-year must be a year from 1970 to 2047, not '" << value << "'\n";
      return false;
    }
    request.start_year = year;
  }
  if (name == "speed") {
    const auto index = entry_index(kGameSpeedNames, value);
    if (!index) {
      err << "exepatcher: --speed must be one of " << entry_list(kGameSpeedNames) << "\n";
      return false;
    }
    request.speed = static_cast<GameSpeed>(*index);
  }
  if (name == "idle") {
    request.idle = entry_index(kIdleNames, value);
    if (!request.idle) {
      err << "exepatcher: --idle must be one of " << entry_list(kIdleNames) << "\n";
      return false;
    }
  }
  if (name == "window") {
    request.window = parse_size(value);
    bool valid = request.window.has_value();
    if (valid) {
      try {
        // check_resolution holds the rule for a valid size, and apply_options calls it too. Its
        // exception only becomes false here, because the message below names the option and the
        // text the user typed.
        check_resolution(request.window->first, request.window->second);
      } catch (const PatchError&) {
        valid = false;
      }
    }
    if (!valid) {
      err << "exepatcher: --window must be WIDTHxHEIGHT from " << kMinWidth << "x" << kMinHeight
          << " to " << kMaxWidth << "x" << kMaxHeight << ", not '" << value << "'\n";
      return false;
    }
  }
  return true;
}

// A --NAME or --no-NAME check-box switch; false when `name` is none.
bool store_box(CliRequest& request, const std::string& name) {
  // rfind with position 0 can match only at the start, so this is a prefix test. "no-harder-ai"
  // gives the base name "harder-ai" and stores false. A box whose own name began with "no-" could
  // not be found this way.
  const bool negated = name.rfind("no-", 0) == 0;
  const std::string base = negated ? name.substr(3) : name;
  for (const auto& box : kBoxOptions) {
    if (base != box.name) continue;
    // With both --NAME and --no-NAME on the command line, the later one wins.
    request.boxes[box.id] = !negated;
    return true;
  }
  return false;
}

// Takes a command word or a make-set file; false after writing the fault.
bool store_word(CliRequest& request, const std::string& word, std::ostream& err) {
  // This comes first so that, after make-set, a file called "apply" or "detect" is taken as a file
  // and not as a command. The number of files is checked later, in run_make_set.
  if (request.command == CliCommand::kMakeSet) {
    request.make_set_files.push_back(word);
    return true;
  }
  // One command a run: in "apply detect" the second word ends up here.
  if (request.command != CliCommand::kNone) {
    err << "exepatcher: unexpected argument '" << word << "'\n";
    return false;
  }
  if (word == "apply") request.command = CliCommand::kApply;
  if (word == "detect") request.command = CliCommand::kDetect;
  if (word == "uninstall") request.command = CliCommand::kUninstall;
  if (word == "make-set") request.command = CliCommand::kMakeSet;
  // Still kNone after the four comparisons means that none of them matched.
  if (request.command == CliCommand::kNone) {
    err << "exepatcher: unknown command '" << word << "'\n";
    return false;
  }
  return true;
}

// True when `name` takes a value.
bool takes_value(const std::string& name) {
  for (const char* option : kValueOptions)
    if (name == option) return true;
  return false;
}

// Handles the option at args[i] (advancing past its value); false after writing the fault.
bool store_option(CliRequest& request, const std::vector<std::string>& args, std::size_t& i,
                  std::ostream& err) {
  // parse_command_line passes only arguments that start with "--" and are longer than that, so the
  // name is not empty here.
  std::string name = args[i].substr(2);
  std::optional<std::string> value;
  // The first equals sign splits, so "--exe=a=b" has the value "a=b". The value has to be copied
  // out before resize cuts it off the name.
  if (const auto equals = name.find('='); equals != std::string::npos) {
    value = name.substr(equals + 1);
    name.resize(equals);
  }
  // --help with a value falls through to the unknown-option message.
  if (name == "help" && !value) {
    request.command = CliCommand::kHelp;
    return true;
  }
  if (!takes_value(name)) {
    // A switch takes no value: "--harder-ai=on" is refused, and "--no-harder-ai" is the way to
    // turn it off.
    if (!value && store_box(request, name)) return true;
    err << "exepatcher: unknown option '" << args[i] << "'\n";
    return false;
  }
  if (!value) {
    if (i + 1 >= args.size()) {
      err << "exepatcher: option '--" << name << "' needs a value\n";
      return false;
    }
    // i belongs to the caller's loop, so advancing it keeps the value from being read again as an
    // argument. The next argument is taken whatever it looks like: in "--exe --help" the path is
    // "--help".
    value = args[++i];
  }
  return store_value(request, name, *value, err);
}

// The user's patch-data folder as --help names it.
std::string user_folder_text() {
#if defined(_WIN32)
  return "%APPDATA%\\matchgrid-kit\\patch-data";
#else
  return "$XDG_DATA_HOME/matchgrid-kit/patch-data (default\n"
         "                   ~/.local/share/matchgrid-kit/patch-data)";
#endif
}

// The dialog's label of an up-down position, combo selection or check box.
std::string on_off(bool checked) {
  return checked ? "on" : "off";
}

// The last line of a run that changed files: which ones.
std::string written_line(const std::vector<std::string>& files) {
  std::string line = "Written: ";
  for (std::size_t i = 0; i < files.size(); ++i) line += (i ? ", " : "") + files[i];
  return line + "\n";
}

// Answers with the dialog's whole flow for one command on controls held in memory.
int run_flow(const CliRequest& request, PatcherState& state, const ReleaseSets& sets,
             std::ostream& out, std::ostream& err) {
  PrintingUi ui(out, err);
  // No file picker is passed, unlike in the windowed start-up. run_command has already refused an
  // empty executable path.
  PatcherDialog dialog(state, sets, ui, nullptr);
  auto held = patcher_controls(state.executable_path);
  if (!held) {
    err << "Error: the dialog's controls cannot be built\n";
    return kExitFailed;
  }
  ControlStore& controls = *held;
  // on_init has to come before preset_controls. It sets up the controls, and the options given on
  // the command line then replace single values; the other way round, the set-up could overwrite
  // them.
  dialog.on_init(controls);
  preset_controls(request, dialog, controls);
  // Stays false unless one of the three commands below reports success, so any other command
  // reaching this point would end in kExitFailed.
  bool done = false;
  if (request.command == CliCommand::kApply) done = dialog.press_ok(controls);
  if (request.command == CliCommand::kUninstall) done = dialog.press_uninstall(controls);
  if (request.command == CliCommand::kDetect) {
    done = dialog.press_detect(controls);
    if (done) out << describe_controls(dialog, controls, state);
  }
  // Does not depend on done: files the dialog recorded as written before a later step failed are
  // still named.
  if (!dialog.written().empty()) out << written_line(dialog.written());
  // Both conditions count. A flow that reports success but showed an error message on the way
  // still exits with kExitFailed.
  return done && ui.errors() == 0 ? kExitOk : kExitFailed;
}

// Where make-set writes OUT: a bare file name into the patch-data folder (--patch-dir, else the
// user's own), any other path as given.
std::optional<fs::path> make_set_target(const CliRequest& request, std::ostream& err) {
  // Relies on run_make_set having checked that there are exactly three files.
  const fs::path out = request.make_set_files[2];
  // "main.set" has no parent path and goes into the patch-data folder, while "./main.set" has one
  // and stays in the current directory. A folder named in OUT is not created here.
  if (out.has_parent_path()) return out;
  const fs::path folder =
      request.patch_dir ? fs::path(*request.patch_dir) : user_patch_data_folder();
  // An empty folder would turn folder / out into a bare file name in the current directory. It is
  // empty when the environment names no data folder, or when --patch-dir is given an empty value.
  if (folder.empty()) {
    err << "Error: " << kUserFolderUnknown << "; give OUT with a folder, or --patch-dir DIR\n";
    return std::nullopt;
  }
  std::error_code error;
  // A folder that exists already is no error, which is why the error code is tested and not the
  // returned bool.
  fs::create_directories(folder, error);
  if (error) {
    err << "Error: " << folder.string() << ": cannot make the folder: " << error.message() << "\n";
    return std::nullopt;
  }
  return folder / out;
}

// make-set UNPATCHED PATCHED OUT.
int run_make_set(const CliRequest& request, std::ostream& out, std::ostream& err) {
  if (request.make_set_files.size() != 3) {
    err << "exepatcher: make-set needs UNPATCHED PATCHED OUT\n" << synopsis_text();
    return kExitFailed;
  }
  // The target is settled before the two files are read, so a run that then fails in make_set_file
  // may already have created the folder.
  const auto target = make_set_target(request, err);
  if (!target) return kExitFailed;
  try {
    const PatchSet set =
        make_set_file(request.make_set_files[0], request.make_set_files[1], *target);
    out << "Patch set written to " << target->string() << " (" << set.rows.size()
        << (set.rows.size() == 1 ? " row)\n" : " rows)\n");
  } catch (const PatchError& failure) {
    err << "Error: " << failure.what() << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// The folders the sets are looked for in: --patch-dir alone when given, so that a mistyped
// folder is reported rather than passed over.
std::vector<fs::path> set_folders(const CliRequest& request, const fs::path& program_folder) {
  if (request.patch_dir) return {fs::path(*request.patch_dir)};
  return patch_data_search(program_folder);
}

// The patch sets, or none after saying which is missing and how to make it.
std::optional<ReleaseSets> load_sets(const CliRequest& request, const fs::path& program_folder,
                                     std::ostream& err) {
  // Kept in a variable because a failure lists the same folders again in the hint.
  const std::vector<fs::path> folders = set_folders(request, program_folder);
  try {
    // Both calls belong inside the try: find_set_folder throws when there is no folder to look in,
    // load_release_sets when a set is missing or malformed.
    return load_release_sets(find_set_folder(folders));
  } catch (const PatchError& failure) {
    err << "Error: " << failure.what() << "\n" << patch_sets_hint(folders);
    return std::nullopt;
  }
}

}  // namespace

// Ends with a line break, so callers put their next line straight after it. It opens the help text
// and follows the message about a bad argument.
std::string synopsis_text() {
  return "Usage: exepatcher [--exe PATH] [--editor PATH] [--patch-dir DIR] [OPTIONS] "
         "[apply|detect|uninstall]\n"
         "       exepatcher make-set UNPATCHED PATCHED OUT\n"
         "       exepatcher --help\n";
}

// Limits, entry names, set file names and box defaults come from their constants. The defaults in
// brackets for year, speed, idle and window are written out, so they have to follow PatchOptions
// by hand.
std::string help_text() {
  std::ostringstream text;
  text << synopsis_text()
       << "\n"
          "Patches the game executable (Mg0102.exe) and, when asked, the database editor\n"
          "(Mg0102ed.exe). "
       << dialog_help_intro()
       << "\n"
          "Commands:\n"
          "  apply      write the patch with the options below (the dialog's OK). Before the\n"
          "             first patch the unpatched file is kept once beside it, as NAME.original\n"
          "             (the editor's too, when it is written); a later run never replaces it.\n"
          "             On an executable that is patched already, an option not given keeps\n"
          "             the value the executable holds (as detect reads it), the window too\n"
          "  detect     print the options the executable holds (the dialog's Detect), the window\n"
          "             size included (\"not known\" when its bytes match no size)\n"
          "  uninstall  remove everything the patch wrote; the editor's year goes back to 2001\n"
          "  make-set UNPATCHED PATCHED OUT\n"
          "             write to OUT the patch set that turns the file UNPATCHED into PATCHED;\n"
          "             an OUT without a folder (main.set) goes into the patch-data folder:\n"
          "             --patch-dir DIR, else your own (below)\n"
          "Both files are checked before either is written: the game executable must be the\n"
          "release the sets belong to, and the editor must hold the editor's year values.\n"
          "\n"
          "Files:\n"
          "  --exe PATH       the game executable (default: Mg0102.exe in the folder that the\n"
          "                   registry names)\n"
          "  --editor PATH    the database editor (default: Editor\\Mg0102ed.exe in that folder)\n"
          "  --patch-dir DIR  the folder of the patch sets: "
       << kMainSetFile << ", " << kHarderAiSetFile << ",\n"
       << "                   " << kStartYearSetFile << ", " << kResolutionSetFile << ", "
       << kWideScreenSetFile << ", " << kEditorProbeSetFile
       << ".\n"
          "                   Without it they are looked for in your own folder, "
       << user_folder_text()
       << ",\n"
          "                   then in the kit's installed data (patch-data beside the\n"
          "                   program's folder, or PREFIX/share/matchgrid-kit/patch-data).\n"
          "                   The sets come from the game's release, not from the kit: without\n"
          "                   them nothing can be patched or detected; make them with make-set.\n"
          "\n"
          "Options (the dialog's controls; in brackets the default for an executable not patched\n"
          "yet; on one patched already, an option not given keeps what the executable holds):\n"
          "  --start-year YEAR  1970 to 2047 (2010)\n"
          "  --speed NAME       "
       << entry_list(kGameSpeedNames)
       << " (x4)\n"
          "  --idle NAME        "
       << entry_list(kIdleNames)
       << " (desktop)\n"
          "  --window WxH       800x600 (the default, left as the executable has it), 1280x800,\n"
          "                     or any size from "
       << kMinWidth << "x" << kMinHeight << " to " << kMaxWidth << "x" << kMaxHeight
       << "; apply then names the\n"
          "                     three pictures the game loads for it (background, menubar,\n"
          "                     match menubar), which plateshop makes\n";
  for (const auto& box : kBoxOptions) {
    text << "  --" << box.name << ", --no-" << box.name << "  (" << (box.on ? "on" : "off")
         << ")\n";
  }
  text << "\n"
       << dialog_help_settings() << "\n"
       << "Exit codes:\n"
          "  0  done, or cancelled\n"
          "  1  a failure: a bad argument, no executable, missing patch sets, a file that is not\n"
          "     the release, a patch that could not be written\n";
  return text.str();
}

// Serves the commands and the windowed start-up alike. The folders are listed in search order.
// When the environment names no user folder, the advice points to --patch-dir, since a bare
// NAME.set then has nowhere else to go.
std::string patch_sets_hint(const std::vector<fs::path>& folders) {
  std::string looked;
  for (const fs::path& folder : folders) looked += "  " + folder.string() + "\n";
  const fs::path user = user_patch_data_folder();
  return "The patch sets were looked for in:\n" + looked +
         "They come from the game's release itself and are not part of the kit: make each with\n"
         "'exepatcher make-set UNPATCHED PATCHED NAME.set' from an unpatched and a patched copy\n"
         "of the executable; a bare NAME.set goes into " +
         (user.empty() ? std::string("the folder of --patch-dir DIR") : user.string()) +
         ",\nor give a folder of sets with --patch-dir DIR.\n";
}

// Reads the arguments from left to right and stops at the first fault, after the helper has
// printed what is wrong and this function has added the synopsis. No command word leaves kNone, on
// which main opens the dialog.
std::optional<CliRequest> parse_command_line(const std::vector<std::string>& args,
                                             std::ostream& err) {
  CliRequest request;
  bool options_end = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the double dash marks an option. "-h" is treated as a word and reported as an unknown
    // command.
    const bool is_option = !options_end && arg.size() > 2 && arg.rfind("--", 0) == 0;
    // After a bare "--" everything is a word, so make-set can take files whose names begin with
    // two dashes.
    if (!options_end && arg == "--") {
      options_end = true;
      continue;
    }
    const bool ok = is_option ? store_option(request, args, i, err) : store_word(request, arg, err);
    if (!ok) {
      err << synopsis_text() << "'exepatcher --help' lists every option.\n";
      return std::nullopt;
    }
    // Help ends the parsing at once, so a fault further right is not reported. A fault to its left
    // has already ended the run.
    if (request.command == CliCommand::kHelp) return request;
  }
  return request;
}

// Touches only the controls that the request names; the rest keep what on_init gave them, so it
// has to run after that. Speed and idle are passed as entry indexes, which is why their name lists
// follow the order of the dialog's entries.
void preset_controls(const CliRequest& request, PatcherDialog& dialog, DialogControls& controls) {
  if (request.start_year) controls.set_up_down_position(kIdStartYearUpDown, *request.start_year);
  if (request.speed) controls.set_combo_selection(kIdSpeed, static_cast<int>(*request.speed));
  if (request.idle) controls.set_combo_selection(kIdIdle, *request.idle);
  // Goes through the dialog because the entries of this combo are indexes into the dialog's own
  // list of sizes, not fixed numbers.
  if (request.window) dialog.select_window(controls, request.window->first, request.window->second);
  for (const auto& [id, checked] : request.boxes) controls.set_checked(id, checked);
}

void PrintingUi::message(std::string_view title, std::string_view text, MessageIcon icon) {
  // Either sign is enough: a message titled "Error" counts even with another icon. The count
  // decides the exit code in run_flow.
  const bool is_error = icon == MessageIcon::kError || title == "Error";
  std::ostream& stream = is_error ? err_ : out_;
  if (is_error) {
    ++errors_;
    stream << "Error: ";
  }
  stream << text;
  if (text.empty() || text.back() != '\n') stream << "\n";
  // Flushed each time so that lines sent to the two streams appear in the order they were written
  // when both go to one terminal.
  stream.flush();
}

// Prints the question and answers yes without waiting for input, so a flow that asks for
// confirmation runs to its end from a script.
bool PrintingUi::confirm(std::string_view title, std::string_view text) {
  message(title, text, MessageIcon::kQuestion);
  return true;
}

fs::path find_set_folder(const std::vector<fs::path>& folders) {
  // The fallback to front() at the end needs at least one folder.
  if (folders.empty()) throw PatchError(std::string(kUserFolderUnknown));
  for (const fs::path& folder : folders) {
    std::error_code error;
    // main.set alone decides. A folder that has it but lacks another set is still chosen, and
    // load_release_sets then reports the missing file; later folders are not used to fill the gap.
    // With the error code, a folder that cannot be examined counts as one without the set.
    if (fs::is_regular_file(folder / kMainSetFile, error)) return folder;
  }
  // The first folder's missing set is what the message names.
  return folders.front();
}

// Gives the windowed start-up the same search as the commands, --patch-dir included.
std::vector<fs::path> patch_data_folders(const CliRequest& request,
                                         const fs::path& program_folder) {
  return set_folders(request, program_folder);
}

int run_command(const CliRequest& request, const fs::path& program_folder, const fs::path& prefix,
                std::ostream& out, std::ostream& err) {
  // Help and make-set are answered before anything is loaded, because they need neither the patch
  // sets nor a game executable. make-set in particular has to work while no sets exist yet.
  if (request.command == CliCommand::kHelp) {
    out << help_text();
    return kExitOk;
  }
  if (request.command == CliCommand::kMakeSet) return run_make_set(request, out, err);
  const auto sets = load_sets(request, program_folder, err);
  if (!sets) return kExitFailed;
  PatcherState state;
  // The registry is searched only when at least one path was not given. With both on the command
  // line, found stays empty and is not needed.
  const bool need_registry = !request.executable || !request.editor;
  const GamePaths found = need_registry ? find_game_paths(prefix) : GamePaths{};
  // A path from the command line wins over the registry's, and an empty path stands for none at
  // all. Only the executable is required here; an empty editor path is passed on to the dialog.
  state.executable_path = request.executable.value_or(found.executable.value_or(""));
  state.editor_path = request.editor.value_or(found.editor.value_or(""));
  if (state.executable_path.empty()) {
    err << "Error: " << kMsgNoFile << "\n" << no_executable_hint(prefix, found.key_found);
    return kExitFailed;
  }
  return run_flow(request, state, sets.value(), out, err);
}

// key_found separates two cases that need different action from the user: a key that leads to no
// game, and no key at all. The advice to use --exe follows in both.
std::string no_executable_hint(const fs::path& prefix, bool key_found) {
  const std::string registry = registry_places(prefix);
  const std::string found =
      key_found ? "The game's key in " + registry + " names no folder that holds the game"
                : "The game's key is in neither " + registry;
  return found + ".\nGive the executable with --exe PATH" + registry_choice_hint() + ".\n";
}

// Reports what the controls hold and reads nothing from the executable, so it shows detected
// values only after press_detect has filled them in, as run_flow makes sure.
std::string describe_controls(const PatcherDialog& dialog, const ControlStore& controls,
                              const PatcherState& state) {
  std::ostringstream text;
  // Below 0 means that no entry is selected. The executable can hold a fourth idle value,
  // kIdleFourth, for which the dialog has no entry.
  const int idle = controls.combo_selection(kIdIdle);
  // The test for a negative value further down must stay ahead of the lookup, since this number
  // indexes sizes directly.
  const int window = controls.combo_selection(kIdWindow);
  const auto& sizes = dialog.window_sizes();
  text << "Executable to patch: " << state.executable_path << "\n"
       << "Game start year: " << controls.up_down_position(kIdStartYearUpDown) << "\n"
       << "Disable unprotected contracts: " << on_off(controls.checked(kIdUnprotectedContracts))
       << "\n"
       << "Game speed: " << controls.text(kIdSpeed) << "\n"
       << "Enable harder AI tactics: " << on_off(controls.checked(kIdHarderAi)) << "\n"
       << "Idle sensitivity: " << (idle < 0 ? "(not listed)" : controls.text(kIdIdle)) << "\n"
       << "Enable coloured attributes: " << on_off(controls.checked(kIdColouredAttributes)) << "\n"
       << "Hide non-public bids: " << on_off(controls.checked(kIdHideBids)) << "\n"
       << "Window: "
       << (window < 0 ? std::string("not known")
                      : window_entry_text(sizes[window].first, sizes[window].second))
       << "\n"
       << "Patch editor year: " << on_off(controls.checked(kIdEditorYear)) << "\n";
  return text.str();
}

}  // namespace exepatcher
