#include "framework/support/data_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support_fixture.h"

namespace {

using DataPathsTest = SupportTest;

TEST_F(DataPathsTest, SettingsWithoutEnvironmentTakeTheirDefaults) {
  struct Case {
    const char* setting;
    const char* folder;
  };
  const Case cases[] = {
      {"BF_DATA", "data"},
      {"MG3_DATA", "data"},
      {"MG3_TEMP", ""},
      {"MG3_DEBUG", ""},
      {"MG3_PREFS", ""},
      {"MG3_TACTICS", "data"},
      {"MG3_TRAINING", "training"},
      {"MG3_HISTORY", "history"},
      {"MG3_PICTURES", "pictures"},
      {"MG3_SOUNDS", "sounds"},
      {"MG3_HELP", "help"},
      {"MG3_QSTART", "qstart"},
      {"mg3_help", "help"},
      {"Mg3_Pictures", "pictures"},
  };
  for (const Case& c : cases) {
    const char* folder = get_setting_folder(c.setting);
    ASSERT_NE(folder, nullptr) << c.setting;
    EXPECT_STREQ(folder, c.folder) << c.setting;
  }
  EXPECT_EQ(get_setting_folder("MG3_NOTHING"), nullptr);
  EXPECT_EQ(get_setting_folder(nullptr), nullptr);
}

TEST_F(DataPathsTest, EnvironmentWinsEvenWhenEmpty) {
  set_env("MG3_PICTURES", "");
  set_env("MG3_DATA", "/opt/game/data");
  EXPECT_STREQ(make_path("MG3_PICTURES", "a.bmp"), "a.bmp");
  EXPECT_STREQ(make_path("MG3_DATA", "language.ldb"), "/opt/game/data/language.ldb");
  // Windows finds the variable whatever case the setting is asked in.
  EXPECT_STREQ(get_setting_folder("mg3_data"), "/opt/game/data");
}

TEST_F(DataPathsTest, IgnoreEnvInAnyCaseRestoresTheDefaults) {
  set_env("MG3_DATA", "/opt/game/data");
  set_env("MG3_DEBUG", "logs");
  for (const char* command_line : {"-ignoreenv", "-b pics -IgnoreEnv", "x-IGNOREENVx"}) {
    keep_command_line(command_line);
    EXPECT_STREQ(make_path("MG3_DATA", "language.ldb"), "data/language.ldb") << command_line;
    EXPECT_STREQ(make_path("MG3_DEBUG", ""), "") << command_line;
  }
  keep_command_line("-ignore env");
  EXPECT_STREQ(make_path("MG3_DATA", "language.ldb"), "/opt/game/data/language.ldb");
}

TEST_F(DataPathsTest, JoinsFolderAndNameWithTheNativeSeparator) {
  EXPECT_STREQ(make_path("MG3_DATA", "language.ldb"), "data/language.ldb");
  EXPECT_STREQ(make_path("mg3_help", "help.rgn"), "help/help.rgn");
  EXPECT_STREQ(make_path("MG3_DEBUG", ""), "");
  EXPECT_STREQ(make_path("MG3_TEMP", "~BG.RGN"), "~BG.RGN");
  EXPECT_STREQ(make_path("NOT_A_SETTING", "a.bmp"), "a.bmp");
  EXPECT_STREQ(make_path(nullptr, nullptr), "");
  set_env("MG3_DEBUG", "logs");
  EXPECT_STREQ(make_path("MG3_DEBUG", ""), "logs/");
}

TEST_F(DataPathsTest, ABuiltInFolderMissingHereIsTakenFromTheInstalledData) {
  namespace fs = std::filesystem;
  const fs::path beside = fs::absolute("kit");
  const fs::path share = fs::absolute("kit/share/matchgrid-kit");
  fs::create_directories(beside / "help");
  fs::create_directories(share / "data");
  fs::create_directories(share / "help");
  fs::create_directories("work");
  fs::current_path("work");
  set_installed_data_folders({beside.string(), share.string()});

  // The first installed folder that holds it; none for a folder that no installation holds, and
  // never for the settings whose folder is the current one, where the program writes.
  EXPECT_EQ(get_setting_folder("MG3_DATA"), (share / "data").string());
  EXPECT_EQ(make_path("BF_DATA", "arial_14.fnt"), (share / "data/arial_14.fnt").string());
  EXPECT_EQ(get_setting_folder("mg3_help"), (beside / "help").string());
  EXPECT_STREQ(get_setting_folder("MG3_HISTORY"), "history");
  EXPECT_STREQ(make_path("MG3_DEBUG", ""), "");
  EXPECT_STREQ(get_setting_folder("MG3_TEMP"), "");

  // A folder of the player's own goes first, found as the game would find it, whatever its case.
  fs::create_directory("Data");
  EXPECT_STREQ(get_setting_folder("MG3_DATA"), "data");
  // The environment is the player's word, even for a folder that does not exist.
  set_env("MG3_HELP", "nowhere");
  EXPECT_STREQ(get_setting_folder("MG3_HELP"), "nowhere");
  // Without the environment, the built-in folders fall back as before.
  keep_command_line("-IGNOREENV");
  EXPECT_EQ(get_setting_folder("MG3_HELP"), (beside / "help").string());
}

TEST_F(DataPathsTest, TheInstalledDataLiesBesideTheProgramsFolderAndInTheShareFolder) {
  EXPECT_EQ(installed_data_folders("/opt/kit/bin"),
            (std::vector<std::string>{"/opt/kit", "/opt/kit/share/matchgrid-kit"}));
  EXPECT_TRUE(installed_data_folders("").empty());
}

TEST_F(DataPathsTest, ResultLivesInOneSharedBuffer) {
  const char* first = make_path("MG3_DATA", "a");
  const char* second = make_path("MG3_HELP", "b");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(first, "help/b");
}

// `count` characters cycling through the alphabet, with a blank after every `blank_every`
// characters when that is not zero.
std::string make_name(std::size_t count, std::size_t blank_every) {
  std::string name;
  for (std::size_t i = 0; name.size() < count; ++i) {
    name += static_cast<char>('a' + i % 26);
    if (blank_every != 0 && (i + 1) % blank_every == 0 && name.size() < count) name += ' ';
  }
  return name;
}

std::string without_blanks(std::string name) {
  std::erase(name, ' ');
  return name;
}

TEST_F(DataPathsTest, LongFileNamesAreShortened) {
  // 255 characters are kept whole, blanks included.
  const std::string fits = make_name(255, 10);
  EXPECT_EQ(make_path("MG3_TEMP", fits.c_str()), fits);

  // One more and the blanks go; what is left fits.
  const std::string blanks_go = make_name(256, 10);
  EXPECT_EQ(make_path("MG3_TEMP", blanks_go.c_str()), without_blanks(blanks_go));

  // 300 characters with 280 that are not blanks: the head of the compacted name, then the tail
  // of the full one, blank included.
  std::string long_name;
  for (int group = 0; group < 19; ++group) long_name += "abcdefghijklmn ";
  long_name += "abcdefghij .rgn";
  ASSERT_EQ(long_name.size(), 300u);
  ASSERT_EQ(without_blanks(long_name).size(), 280u);
  const std::string expected = without_blanks(long_name).substr(0, 247) + "hij .rgn";
  EXPECT_EQ(make_path("MG3_TEMP", long_name.c_str()), expected);
  EXPECT_EQ(std::string(make_path("MG3_DATA", long_name.c_str())), "data/" + expected);
  EXPECT_EQ(expected.size(), 255u);
}

TEST_F(DataPathsTest, FolderTooLongForTheBufferIsCutInside) {
  const std::string folder(6000, 'f');
  set_env("MG3_DATA", folder);
  const std::string name(255, 'n');
  const std::string result = make_path("MG3_DATA", name.c_str());
  EXPECT_EQ(result.size(), make_path_capacity - 1);
  EXPECT_EQ(result, folder.substr(0, make_path_capacity - 1));

  // The longest folder that fits is joined whole.
  const std::string longest(max_folder_length, 'g');
  set_env("MG3_DATA", longest);
  EXPECT_EQ(make_path("MG3_DATA", name.c_str()), longest + "/" + name);
}

}  // namespace
