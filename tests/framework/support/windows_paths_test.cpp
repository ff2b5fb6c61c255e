#include "framework/support/windows_paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace fs = std::filesystem;

namespace {

using WindowsPathsTest = SupportTest;
using Names = std::vector<std::string>;

TEST(WindowsPaths, BackslashesBecomeNativeSeparators) {
  EXPECT_EQ(to_native_path("data\\pictures\\a.rgn"), "data/pictures/a.rgn");
  // Separators are replaced one for one: doubled ones are not merged, and a trailing one stays.
  EXPECT_EQ(to_native_path("\\\\mixed/path\\"), "//mixed/path/");
  EXPECT_EQ(to_native_path(""), "");
}

TEST(WindowsPaths, WildcardsMatchWithoutCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // The pattern must cover the whole name. A star may stand for nothing, as in "msg.out", while a
  // question mark needs exactly one character. In "aXbYbZc" a star has to run past a "b" for the
  // final "c" to meet the end.
  const Case cases[] = {
      {"msg*.out", "msg.out", true},
      {"msg*.out", "MSG0007.OUT", true},
      {"msg*.out", "msg0007.outx", false},
      {"msg*.out", "xmsg.out", false},
      {"*.bmp", ".bmp", true},
      {"*.BMP", "photo.bmp.bmp", true},
      {"?.bmp", "a.bmp", true},
      {"?.bmp", ".bmp", false},
      {"?.bmp", "ab.bmp", false},
      {"*", "", true},
      {"", "", true},
      {"", "a", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"**x", "x", true},
      {"\xC9t\xE9", "\xC9t\xE9", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(matches_wildcard(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
  // Backtracking stays linear: this would take ages with naive recursion.
  EXPECT_FALSE(matches_wildcard(std::string(40, '*') + "b", std::string(5000, 'a')));
}

TEST_F(WindowsPathsTest, FindsExistingPathComponentByComponent) {
  fs::create_directories("Data/Pictures");
  write_file("Data/Pictures/DEFAULT_PIC.RGN", "x");
  // Two names that differ only in case, so the lookup has to choose between them.
  write_file("Data/readme.txt", "lower");
  write_file("Data/README.TXT", "upper");

  EXPECT_EQ(find_existing_path("data\\pictures\\default_pic.rgn"), "Data/Pictures/DEFAULT_PIC.RGN");
  // The exact name wins. The next request matches neither file exactly, and capitals come before
  // small letters in byte order.
  EXPECT_EQ(find_existing_path("Data/README.TXT"), "Data/README.TXT");
  EXPECT_EQ(find_existing_path("Data/Readme.txt"), "Data/README.TXT");  // smallest in byte order
  EXPECT_EQ(find_existing_path("DATA/pictures/"), "Data/Pictures/");
  // The dot components are kept as written; only real names take the spelling on disk.
  EXPECT_EQ(find_existing_path("data/./PICTURES/../readme.txt"), "Data/./Pictures/../readme.txt");
  EXPECT_EQ(find_existing_path("data/missing.txt"), std::nullopt);
  // A file cannot be passed through like a folder, whether a name or just a separator follows it.
  EXPECT_EQ(find_existing_path("data/readme.txt/x"), std::nullopt);
  EXPECT_EQ(find_existing_path("data/readme.txt/"), std::nullopt);
  EXPECT_EQ(find_existing_path(""), std::nullopt);
  const std::string absolute = (fs::current_path() / "DATA" / "readme.TXT").string();
  EXPECT_EQ(find_existing_path(absolute), (fs::current_path() / "Data" / "README.TXT").string());
}

TEST_F(WindowsPathsTest, AFileIsNamedAsItsFolderListsIt) {
  fs::create_directories("Leagues");
  write_file("Leagues/England.league", "x");
  write_file("Leagues/france.league", "lower");
  write_file("Leagues/France.league", "upper");
  EXPECT_EQ(name_as_listed("Leagues/england.league"), "England.league");
  EXPECT_EQ(name_as_listed("Leagues/france.league"), "france.league");  // the exact name wins
  EXPECT_EQ(name_as_listed("Leagues/missing.league"), "missing.league");
  fs::current_path("Leagues");
  EXPECT_EQ(name_as_listed("ENGLAND.LEAGUE"), "England.league");
}

TEST_F(WindowsPathsTest, ReadModesOpenTheFileWhateverItsCase) {
  fs::create_directory("Data");
  write_file("Data/Language.LDB", "ldb");
  FILE* file = open_file("DATA\\language.ldb", "rb");
  ASSERT_NE(file, nullptr);
  // One byte more than the file holds, so the zero left at the end terminates the text for the
  // comparison.
  char bytes[4] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof(bytes), file), 3u);
  EXPECT_STREQ(bytes, "ldb");
  std::fclose(file);

  EXPECT_EQ(open_file("Data/missing.ldb", "rb"), nullptr);
  // A folder is refused even for reading, and a null name or an empty mode gives null as well.
  EXPECT_EQ(open_file("data", "rb"), nullptr);
  EXPECT_EQ(open_file(nullptr, "rb"), nullptr);
  EXPECT_EQ(open_file("Data/Language.LDB", ""), nullptr);
}

TEST_F(WindowsPathsTest, WriteModesNeverCreateASecondNameDifferingInCase) {
  fs::create_directory("Logs");
  write_file("Logs/Notes.TXT", "old\n");

  for (const char* mode : {"w", "a+"}) {
    FILE* file = open_file("logs/notes.txt", mode);
    ASSERT_NE(file, nullptr) << mode;
    // Writes the mode itself, so the content records what happened: "w" empties the old text and
    // "a+" adds to it, giving "wa+".
    std::fputs(mode, file);
    std::fclose(file);
  }
  // The folder takes its existing spelling, while the new file keeps the case it was asked for.
  FILE* created = open_file("LOGS\\New.txt", "wb");
  ASSERT_NE(created, nullptr);
  std::fclose(created);

  EXPECT_EQ(names_in("."), Names{"Logs"});
  EXPECT_EQ(names_in("Logs"), (Names{"New.txt", "Notes.TXT"}));
  EXPECT_EQ(read_file("Logs/Notes.TXT"), "wa+");
  EXPECT_EQ(open_file("Logs", "w"), nullptr);
}

TEST_F(WindowsPathsTest, RemoveAndRenameFollowTheSameNames) {
  fs::create_directory("Logs");
  write_file("Logs/MSG.OUT", "current");
  write_file("Logs/Msg0000.Out", "stale");

  // The target exists in another case. Its content is replaced and its spelling on disk stays, so
  // no second name appears.
  EXPECT_TRUE(rename_file("logs\\msg.out", "logs\\msg0000.out"));
  EXPECT_EQ(names_in("Logs"), Names{"Msg0000.Out"});
  EXPECT_EQ(read_file("Logs/Msg0000.Out"), "current");
  // The source was moved away above, so there is nothing left to rename.
  EXPECT_FALSE(rename_file("logs/msg.out", "logs/msg0001.out"));

  // The folder is found but not removed, since only files may go; the second removal of the file
  // below fails because it is already gone.
  EXPECT_FALSE(remove_file("logs"));
  EXPECT_TRUE(remove_file("LOGS/MSG0000.OUT"));
  EXPECT_FALSE(remove_file("LOGS/MSG0000.OUT"));
  EXPECT_TRUE(names_in("Logs").empty());
}

}  // namespace
