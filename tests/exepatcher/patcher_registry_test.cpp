// The registry of a Wine prefix: .reg parsing, the two roots, and mapping paths through dosdevices.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "exepatcher/registry.h"
#include "tests/common/test_environment.h"

namespace {

namespace fs = std::filesystem;
using exepatcher::find_game_paths;
using exepatcher::find_install_folder;
using exepatcher::map_windows_path;
using exepatcher::read_reg_string;
using testing_support::ScopedEnvironment;
using testing_support::ScratchFolder;
using testing_support::write_file;

// The path as a caller passes it: single backslashes once C++ has read the literal, and no hive
// name in front. The .reg text doubles each backslash, so a lookup has to bridge the two
// spellings.
const std::string kKey = "Software\\Brightfold Ltd\\Matchgrid 01-02";

// A .reg file as Wine writes one, with the game's key holding `body`.
std::string reg_file(const std::string& key_line, const std::string& body) {
  // The wanted key stands between two others, and the one before it has its own "Location" of
  // C:\Wrong. A reader that searched for the value without tracking key headers would return that
  // one. The header arrives without its timestamp, which is added here, and the body needs no line
  // end of its own.
  return "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n"
         "[Software\\\\Other] 1700000000\n#time=1d9\n\"Location\"=\"C:\\\\Wrong\"\n\n" +
         key_line + " 1700000001\n#time=1da\n" + body + "\n[Software\\\\Zzz] 1700000002\n";
}

// One .reg text and what a lookup of "Location" under kKey must give.
struct RegCase {
  const char* name;
  std::string text;
  // Separate from the value: a key that exists without a readable string gives true here and no
  // value, while an absent key gives false.
  bool key_found;
  std::optional<std::string> value;
};

TEST(RegistryRead, TableOfRegFiles) {
  const std::string key_line = "[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02]";
  // Strings come back with one byte per character: the escape \x00e9 and the UTF-8 bytes C3 A9
  // both become the single byte E9. Values of other types and strings without a closing quote
  // count as no value, but the key is still reported as found. A parent key or a subkey is no
  // match.
  const RegCase cases[] = {
      {"plain", reg_file(key_line, "\"Location\"=\"C:\\\\Games\\\\MG0102\""), true,
       "C:\\Games\\MG0102"},
      {"value name in other case", reg_file(key_line, "\"location\"=\"D:\\\\MG\""), true, "D:\\MG"},
      {"key in other case",
       reg_file("[software\\\\BRIGHTFOLD LTD\\\\matchgrid 01-02]", "\"Location\"=\"C:\\\\x\""),
       true, "C:\\x"},
      {"32-bit view of a 64-bit prefix",
       reg_file("[Software\\\\Wow6432Node\\\\Brightfold Ltd\\\\Matchgrid 01-02]",
                "\"Location\"=\"C:\\\\w\""),
       true, "C:\\w"},
      {"escapes", reg_file(key_line, "\"Location\"=\"C:\\\\Caf\\x00e9 \\\"q\\\"\\t\""), true,
       "C:\\Caf\xE9 \"q\"\t"},
      {"utf-8 byte sequence", reg_file(key_line, "\"Location\"=\"C:\\\\Caf\xC3\xA9\""), true,
       "C:\\Caf\xE9"},
      {"expandable string", reg_file(key_line, "\"Location\"=str(2):\"C:\\\\e\""), true, "C:\\e"},
      {"value missing", reg_file(key_line, "\"Other\"=\"C:\\\\o\""), true, std::nullopt},
      {"value of another type", reg_file(key_line, "\"Location\"=dword:00000001"), true,
       std::nullopt},
      {"hex value over lines", reg_file(key_line, "\"Location\"=hex:43,3a,\\\n  5c,00"), true,
       std::nullopt},
      {"unterminated string", reg_file(key_line, "\"Location\"=\"C:\\\\abc"), true, std::nullopt},
      {"key absent", reg_file("[Software\\\\Brightfold Ltd]", "\"Location\"=\"C:\\\\n\""), false,
       std::nullopt},
      {"subkey is not the key",
       reg_file("[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02\\\\Sub]",
                "\"Location\"=\"C:\\\\s\""),
       false, std::nullopt},
      {"empty file", "", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto found = read_reg_string(c.text, kKey, "Location");
    EXPECT_EQ(found.key_found, c.key_found);
    EXPECT_EQ(found.value, c.value);
  }
}

// The next key header ends the search. "Location" here belongs to Software\Next, so taking it
// would give C:\next for a key that has only "Other".
TEST(RegistryRead, ValueAfterTheKeyEndsIsNotTaken) {
  const std::string text =
      "[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02] 1\n\"Other\"=\"x\"\n"
      "[Software\\\\Next] 2\n\"Location\"=\"C:\\\\next\"\n";
  const auto found = read_reg_string(text, kKey, "Location");
  EXPECT_TRUE(found.key_found);
  EXPECT_FALSE(found.value.has_value());
}

TEST(RegistryRead, CrLfLinesAreRead) {
  // The carriage return must neither hinder the match of the key header nor end up at the end of
  // the value.
  const std::string text =
      "WINE REGISTRY Version 2\r\n[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02] 1\r\n"
      "\"Location\"=\"C:\\\\crlf\"\r\n";
  EXPECT_EQ(read_reg_string(text, kKey, "Location").value, "C:\\crlf");
}

// A prefix folder with the two hives as given (absent when empty).
fs::path make_prefix(const fs::path& at, const std::string& system, const std::string& user) {
  fs::create_directories(at / "drive_c");
  fs::create_directories(at / "dosdevices");
  // The link target is relative, so it is resolved from within dosdevices and leads to the drive_c
  // beside it, wherever the prefix lies.
  fs::create_directory_symlink("../drive_c", at / "dosdevices" / "c:");
  // An empty string leaves the hive file out altogether instead of writing an empty one.
  if (!system.empty()) write_file(at / "system.reg", system);
  if (!user.empty()) write_file(at / "user.reg", user);
  return at;
}

// The same key as kKey, spelled as a header in the file: in brackets, backslashes doubled, without
// the timestamp that reg_file adds.
const std::string kKeyLine = "[Software\\\\Brightfold Ltd\\\\Matchgrid 01-02]";

TEST(RegistryLookup, LocalMachineComesFirst) {
  ScratchFolder scratch;
  const auto prefix =
      make_prefix(scratch.path() / "p", reg_file(kKeyLine, "\"Location\"=\"C:\\\\sys\""),
                  reg_file(kKeyLine, "\"Location\"=\"C:\\\\usr\""));
  const auto found = find_install_folder(prefix);
  EXPECT_TRUE(found.key_found);
  EXPECT_EQ(found.folder, "C:\\sys");
}

TEST(RegistryLookup, CurrentUserWhenLocalMachineHasNoKey) {
  ScratchFolder scratch;
  // system.reg exists and can be read but lacks the key; only then does the search go on to
  // user.reg.
  const auto prefix = make_prefix(scratch.path() / "p", reg_file("[Software\\\\Else]", ""),
                                  reg_file(kKeyLine, "\"Location\"=\"C:\\\\usr\""));
  EXPECT_EQ(find_install_folder(prefix).folder, "C:\\usr");
}

TEST(RegistryLookup, KeyWithoutReadableValueIsNotLookedForFurther) {
  ScratchFolder scratch;
  const auto prefix = make_prefix(scratch.path() / "p", reg_file(kKeyLine, "\"Other\"=\"x\""),
                                  reg_file(kKeyLine, "\"Location\"=\"C:\\\\usr\""));
  const auto found = find_install_folder(prefix);
  EXPECT_TRUE(found.key_found);
  EXPECT_FALSE(found.folder.has_value());
}

TEST(RegistryLookup, ValueMustFitItsBuffer) {
  ScratchFolder scratch;
  // The longest value that is accepted: 2 + 508 = 510 characters. One more makes 511, and the
  // folder is then left out rather than cut short, with the key still reported as found.
  const std::string fits = "C:" + std::string(508, 'a');  // 510 characters and the zero
  const std::string too_long = fits + "b";
  for (const auto& [value, readable] : {std::pair{fits, true}, std::pair{too_long, false}}) {
    // Each round gets a prefix named after the length, 510 or 511, because make_prefix cannot
    // create its c: link a second time in the same folder.
    const auto prefix = make_prefix(scratch.path() / std::to_string(value.size()),
                                    reg_file(kKeyLine, "\"Location\"=\"" + value + "\""), "");
    const auto found = find_install_folder(prefix);
    EXPECT_TRUE(found.key_found);
    EXPECT_EQ(found.folder.has_value(), readable) << value.size();
  }
}

// A prefix that does not exist is an ordinary "not found" result, not an error thrown at the
// caller.
TEST(RegistryLookup, NoPrefixFindsNothing) {
  ScratchFolder scratch;
  const auto found = find_install_folder(scratch.path() / "missing");
  EXPECT_FALSE(found.key_found);
  EXPECT_FALSE(found.folder.has_value());
}

TEST(RegistryPrefix, FromEnvironment) {
  ScopedEnvironment environment;
  environment.set("HOME", "/home/someone");
  environment.set("WINEPREFIX", "/games/prefix");
  EXPECT_EQ(exepatcher::wine_prefix(), fs::path("/games/prefix"));
  // An empty WINEPREFIX counts as not set, so it gives the same .wine folder under HOME as
  // removing the variable does.
  environment.set("WINEPREFIX", "");
  EXPECT_EQ(exepatcher::wine_prefix(), fs::path("/home/someone/.wine"));
  environment.set("WINEPREFIX", std::nullopt);
  EXPECT_EQ(exepatcher::wine_prefix(), fs::path("/home/someone/.wine"));
}

TEST(RegistryMapping, PathsThroughDosdevices) {
  ScratchFolder scratch;
  const auto prefix = make_prefix(scratch.path() / "p", "", "");
  fs::create_directories(prefix / "drive_c" / "Games" / "MG0102" / "Editor");
  // The case of the name on disk differs from the one asked for below; the mapped path must carry
  // the spelling on disk.
  write_file(prefix / "drive_c" / "Games" / "MG0102" / "mg0102.EXE", "x");
  fs::create_directories(scratch.path() / "d-drive" / "Stuff");
  fs::create_directory_symlink(scratch.path() / "d-drive", prefix / "dosdevices" / "d:");
  // Expected paths go through the link without resolving it, since fs::path compares the text of
  // paths and not the folders they lead to.
  const fs::path c = prefix / "dosdevices" / "c:";
  const fs::path d = prefix / "dosdevices" / "d:";
  // No native path means that the Windows path cannot be mapped: network, relative and empty
  // paths. Empty and "." parts drop out, and ".." removes the part before it but never climbs
  // above the drive. Parts that are not on disk keep the spelling given, and a drive without a
  // link still maps, with its letter in lower case.
  struct Case {
    const char* windows;
    std::optional<fs::path> native;
  } cases[] = {
      {"C:\\Games\\MG0102\\Mg0102.exe", c / "Games" / "MG0102" / "mg0102.EXE"},
      {"c:\\GAMES\\mg0102\\editor", c / "Games" / "MG0102" / "Editor"},
      {"C:/Games/MG0102/", c / "Games" / "MG0102"},
      {"C:\\Games\\\\.\\MG0102\\..\\MG0102", c / "Games" / "MG0102"},
      {"C:\\..\\..\\Games", c / "Games"},
      {"C:\\Games\\Missing\\Mg0102.exe", c / "Games" / "Missing" / "Mg0102.exe"},
      {"D:\\stuff", d / "Stuff"},
      {"E:\\x", prefix / "dosdevices" / "e:" / "x"},
      {"\\\\server\\share\\x", std::nullopt},
      {"Games\\x", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.windows);
    EXPECT_EQ(map_windows_path(prefix, test.windows), test.native);
  }
}

TEST(RegistryMapping, DriveCWithoutDeviceLink) {
  ScratchFolder scratch;
  // This prefix has no dosdevices folder, so drive C has to fall back to drive_c itself, still
  // matching names without regard to case.
  const fs::path prefix = scratch.path() / "bare";
  fs::create_directories(prefix / "drive_c" / "MG");
  EXPECT_EQ(map_windows_path(prefix, "C:\\mg"), prefix / "drive_c" / "MG");
}

TEST(RegistryGamePaths, BothExecutablesInTheInstallFolder) {
  ScratchFolder scratch;
  const auto prefix = make_prefix(scratch.path() / "p",
                                  reg_file(kKeyLine, "\"Location\"=\"C:\\\\Games\\\\MG0102\""), "");
  // The folders are lower case on disk while the registry says C:\Games\MG0102, so the results
  // must show the disk's spelling.
  fs::create_directories(prefix / "drive_c" / "games" / "mg0102" / "editor");
  write_file(prefix / "drive_c" / "games" / "mg0102" / "MG0102.EXE", "x");
  const auto paths = find_game_paths(prefix);
  const fs::path folder = prefix / "dosdevices" / "c:" / "games" / "mg0102";
  EXPECT_TRUE(paths.key_found);
  EXPECT_EQ(paths.executable, (folder / "MG0102.EXE").string());
  // No editor file was created: its path is still returned, with the default file name, whereas
  // the game's executable above takes its name from the disk.
  EXPECT_EQ(paths.editor, (folder / "editor" / "Mg0102ed.exe").string());
}

// Once unescaped, the value is \\server\mg, a network path that no drive letter covers. The key is
// still reported, so a caller can tell this from a game that is not registered.
TEST(RegistryGamePaths, UnmappableFolderLeavesOnlyTheKey) {
  ScratchFolder scratch;
  const auto prefix = make_prefix(scratch.path() / "p",
                                  reg_file(kKeyLine, "\"Location\"=\"\\\\\\\\server\\\\mg\""), "");
  const auto paths = find_game_paths(prefix);
  EXPECT_TRUE(paths.key_found);
  EXPECT_FALSE(paths.executable.has_value());
  EXPECT_FALSE(paths.editor.has_value());
}

}  // namespace

namespace {

TEST(RegistryPlaces, MessagesNameBothHiveFilesAndTheSetting) {
  EXPECT_EQ(exepatcher::registry_places("/p"), "/p/system.reg and /p/user.reg");
  // The hint begins with a comma because it continues a sentence.
  EXPECT_EQ(exepatcher::registry_choice_hint(), ", or the Wine prefix with WINEPREFIX");
}

}  // namespace
