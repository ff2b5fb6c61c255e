// The editor as a batch converter, run as a user runs it: a switch and a folder on the command
// line, on the null video back end, where every box goes to standard error.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "framework/graphics/region_file.h"
#include "plateshop/command_line.h"
#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tests/framework/graphics/bitmap_builder.h"
#include "tests/plateshop/editor_run_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::names_in;
using testing_support::read_file;
using testing_support::run_program;
using testing_support::write_file;

const std::string usage_tail =
    "\n\nUSAGE:\nplateshop.exe [{-hy|-hp|-b|-m} <path>]\n\n-h = Convert to history files\n"
    "-b = Convert to background files\n-m = Convert to menubar files\n";

// A box with a fixed text on standard error, after the log line that names its file and says
// why ("ERROR 'plateshop'(LINE): TEXT"); LINE stands for any source line.
std::string explained(const std::string& detail, const std::string& box) {
  return "ERROR 'plateshop'(LINE): " + detail + "\n" + box + "\n";
}

// Standard error with the source lines of the log lines replaced by LINE.
std::string without_lines(const std::string& text) {
  return std::regex_replace(
      text, std::regex("^(ERROR '[a-z]+')\\([0-9]+\\)", std::regex::multiline), "$1(LINE)");
}

std::string missing_input(const std::string& name) {
  return explained("copy_file() : unable to open \"" + name + "\": it does not exist",
                   "Error: Unable to open input file");
}

struct Buffer {
  const char* name;
  const char* backup;
};
const Buffer buffers[] = {{"~BG.RGN", "~bgback.tmp"},
                          {"~MB.MBR", "~mbback.tmp"},
                          {"~HIS.HSR", "~hisback.tmp"},
                          {"~HELP.RGN", "~helpback.tmp"}};

class BatchRun : public EditorRunTest {
 protected:
  void SetUp() override {
    EditorRunTest::SetUp();
    // Should the editor ever open instead of converting, this ends it rather than the test
    // waiting for ever.
    write_file("input.txt", "key 27\n");
    environment_.set("PLATESHOP_INPUT", "input.txt");
  }

  static testing_support::ProgramRun run(const std::vector<std::string>& arguments) {
    return run_program(PLATESHOP_BINARY, arguments);
  }

  // Buffers as the editor left them, each with bytes of its own.
  static void write_buffers() {
    for (const Buffer& buffer : buffers)
      write_file(buffer.name, std::string("picture in ") + buffer.name + std::string(3000, '#'));
  }

  static void expect_buffers_unchanged() {
    for (const Buffer& buffer : buffers)
      EXPECT_EQ(read_file(buffer.name),
                std::string("picture in ") + buffer.name + std::string(3000, '#'))
          << buffer.name;
  }

  static void write_bitmap(const fs::path& path, int width, int height) {
    write_file(path, TestBitmap{.width = width, .height = height}.bytes());
  }

  static RegionHeader header_of(const fs::path& path) {
    const std::string bytes = read_file(path);
    std::array<uint8_t, region_header_size> header{};
    if (bytes.size() >= header.size()) std::copy_n(bytes.begin(), header.size(), header.begin());
    return decode_region_header(header);
  }

  static std::string converted(int count) {
    return "Plateshop: " + std::to_string(count) + " files have been converted\n";
  }
};

TEST_F(BatchRun, EveryBitmapOfTheFolderIsConvertedAndTheBuffersArePutBack) {
  write_buffers();
  fs::create_directories("pics/sub.bmp");  // a folder is no bitmap
  write_bitmap("pics/a.bmp", 640, 480);
  write_bitmap("pics/B.BMP", 1280, 800);
  write_bitmap("pics/c.Bmp", 90, 600);
  write_file("pics/notes.txt", "not a picture");

  const auto result = run({"-b", "pics"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(3));
  EXPECT_EQ(names_in("pics"), (std::vector<std::string>{"B.BMP", "B.RGN", "a.RGN", "a.bmp", "c.Bmp",
                                                        "c.RGN", "notes.txt", "sub.bmp"}));
  for (const char* output : {"pics/a.RGN", "pics/B.RGN", "pics/c.RGN"}) {
    SCOPED_TRACE(output);
    const RegionHeader header = header_of(output);
    EXPECT_EQ(header.width, 1280);
    EXPECT_EQ(header.height, 800);
    EXPECT_EQ(fs::file_size(output), 48u + 1280u * 800u * 2u);
  }
  EXPECT_NE(read_file("pics/a.RGN"), read_file("pics/B.RGN"));
  expect_buffers_unchanged();
  // Nothing is left that a later run could take for the buffers of a run cut short.
  for (const Buffer& buffer : buffers) EXPECT_FALSE(fs::exists(buffer.backup)) << buffer.backup;
}

TEST_F(BatchRun, EachSwitchWritesItsKindOfPicture) {
  struct Case {
    const char* switch_text;
    const char* output;
    int width;
    int height;
  };
  const Case cases[] = {
      {"-hp", "help/pic.RGN", 401, 301},
      {"-hy", "history/pic.HSR", 258, 336},
      {"-m", "menubar/pic.MBR", 122, 800},
  };
  write_buffers();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switch_text);
    const fs::path folder = fs::path(c.output).parent_path();
    fs::create_directory(folder);
    write_bitmap(folder / "pic.bmp", 300, 300);
    const auto result = run({c.switch_text, folder.string()});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.error_output, converted(1));
    const RegionHeader header = header_of(c.output);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(fs::file_size(c.output), 48u + 2u * c.width * c.height);
  }
  expect_buffers_unchanged();
}

TEST_F(BatchRun, AWrongCommandLineShowsTheUsageAndFails) {
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 10, 10);
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  const Case cases[] = {
      {{"-B", "pics"}, "Unknown argument"},
      {{"-h", "pics"}, "Unknown argument"},
      {{"--version"}, "Invalid number of arguments"},
      {{"-b"}, "Invalid number of arguments"},
      {{"-b", "pics", "pics"}, "Invalid number of arguments"},
      {{"-b", "pics", "-ignoreenv", "x"}, "Invalid number of arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.error_output, std::string("Plateshop: ") + c.reason + usage_tail);
  }
  EXPECT_EQ(names_in("pics"), std::vector<std::string>{"a.bmp"});
  EXPECT_FALSE(fs::exists("~BG.RGN"));
  EXPECT_FALSE(fs::exists("~bgback.tmp"));
}

TEST_F(BatchRun, AFolderWithoutBitmapsConvertsNothing) {
  write_buffers();
  fs::create_directory("empty");
  const auto result = run({"-b", "empty"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(0));
  EXPECT_TRUE(names_in("empty").empty());
  expect_buffers_unchanged();
}

TEST_F(BatchRun, WhatAKilledRunLeftHalfWrittenIsRemovedByTheNext) {
  write_buffers();
  fs::create_directory("empty");
  for (const char* name : {".plateshop-0123abcd.tmp", ".hollinify-0123abcd.tmp"}) {
    write_file(name, "half a picture");
    fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  }
  EXPECT_EQ(run({"-b", "empty"}).exit_code, 0);
  EXPECT_FALSE(fs::exists(".plateshop-0123abcd.tmp"));
  EXPECT_TRUE(fs::exists(".hollinify-0123abcd.tmp"));  // another program's
}

TEST_F(BatchRun, ABackupLeftAsASecondNameOfItsBufferIsRemovedAndTheBufferKept) {
  write_buffers();
  // A run cut short before it replaced anything: each backup is the buffer's own file.
  for (const Buffer& buffer : buffers) fs::create_hard_link(buffer.name, buffer.backup);
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 20, 20);

  const auto result = run({"-b", "pics"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(1));
  expect_buffers_unchanged();
  for (const Buffer& buffer : buffers) {
    EXPECT_FALSE(fs::exists(buffer.backup)) << buffer.backup;
    EXPECT_EQ(fs::hard_link_count(buffer.name), 1u) << buffer.name;
  }
  EXPECT_EQ(read_file("msg.out").find("is put back from"), std::string::npos);
}

TEST_F(BatchRun, AFolderWithABlankInItsNameIsOneArgument) {
  write_buffers();
  fs::create_directory("My Pictures");
  write_bitmap("My Pictures/a.bmp", 20, 20);
  const auto result = run({"-hy", "My Pictures"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(1));
  EXPECT_EQ(header_of("My Pictures/a.HSR").width, 258);
  expect_buffers_unchanged();
}

TEST(WindowsCommandLine, IsSplitAtBlanksWithoutQuoting) {
  EXPECT_EQ(split_command_line("  -b   my\\pics  "), (std::vector<std::string>{"-b", "my\\pics"}));
  EXPECT_EQ(split_command_line("-b \"My Pictures\""),
            (std::vector<std::string>{"-b", "\"My", "Pictures\""}));
  EXPECT_TRUE(split_command_line("   ").empty());
  EXPECT_TRUE(split_command_line("").empty());
}

TEST_F(BatchRun, AMissingFolderIsNamedAndFails) {
  write_buffers();
  write_file("file.bmp", "a file");
  for (const char* folder : {"nowhere", "file.bmp"}) {
    SCOPED_TRACE(folder);
    const auto result = run({"-b", folder});
    EXPECT_EQ(result.exit_code, 1);
    const std::string why = fs::exists(folder) ? "it is not a folder" : "it does not exist";
    EXPECT_EQ(without_lines(result.error_output),
              "ERROR 'plateshop'(LINE): process_command_line() : unable to convert the bitmaps "
              "of the folder \"" +
                  std::string(folder) + "\": " + why + "\n" + converted(0));
  }
  expect_buffers_unchanged();
  for (const Buffer& buffer : buffers) EXPECT_FALSE(fs::exists(buffer.backup)) << buffer.backup;
}

TEST_F(BatchRun, InAFreshFolderTheMissingBuffersAreShownBeforeAndAfter) {
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 20, 20);
  const auto result = run({"-hy", "pics"});
  std::string expected;
  for (const Buffer& buffer : buffers) expected += missing_input(buffer.name);
  for (const Buffer& buffer : buffers) expected += missing_input(buffer.backup);
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(without_lines(result.error_output), expected + converted(1));
  EXPECT_EQ(header_of("pics/a.HSR").width, 258);
  // The buffer that the conversion made stays; no backup was made.
  EXPECT_EQ(read_file("~HIS.HSR"), read_file("pics/a.HSR"));
  for (const Buffer& buffer : buffers) EXPECT_FALSE(fs::exists(buffer.backup)) << buffer.backup;
}

TEST_F(BatchRun, ABitmapThatCannotBeConvertedWritesNothing) {
  write_buffers();
  fs::create_directory("pics");
  write_bitmap("pics/good.bmp", 30, 30);
  write_file("pics/bad.bmp", "BM, then nothing");
  write_file("pics/bad.RGN", "an earlier picture");
  // Read the Windows way, this name leads out of the folder, to a bitmap that is there too.
  write_bitmap("pics/..\\escaped.bmp", 30, 30);
  write_bitmap("escaped.bmp", 30, 30);

  const auto result = run({"-b", "pics"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(without_lines(result.error_output),
            "Error: Skipped \"..\\escaped.bmp\": a backslash in a file name would be read as a "
            "folder\n" +
                explained("convert_bitmap() : unable to load bitmap \"pics/bad.bmp\": "
                          "load_bitmap() : unable to read info header",
                          "Error: Unable to load bitmap") +
                converted(1));
  EXPECT_EQ(read_file("pics/bad.RGN"), "an earlier picture");
  EXPECT_TRUE(fs::exists("pics/good.RGN"));
  EXPECT_FALSE(fs::exists("escaped.RGN"));
  EXPECT_FALSE(fs::exists("pics/..\\escaped.RGN"));
  expect_buffers_unchanged();
}

TEST_F(BatchRun, APictureThatCannotBeWrittenIsNamedAndTheOthersAreWritten) {
  write_buffers();
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 30, 30);
  write_bitmap("pics/b.bmp", 40, 40);
  fs::create_directory("pics/a.RGN");  // in the way of a's picture
  const auto result = run({"-b", "pics"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(without_lines(result.error_output),
            explained("write_picture() : unable to write \"pics/a.RGN\": it is a folder",
                      "Error: Unable to open output file") +
                converted(1));
  EXPECT_TRUE(fs::is_empty("pics/a.RGN"));
  EXPECT_EQ(header_of("pics/b.RGN").width, 1280);
  // Nothing half-made is left beside the pictures.
  EXPECT_EQ(names_in("pics"), (std::vector<std::string>{"a.RGN", "a.bmp", "b.RGN", "b.bmp"}));
  expect_buffers_unchanged();
}

TEST_F(BatchRun, AReadOnlyPictureIsKeptWithTheReasonAndALinkedOneIsWrittenBehindItsLink) {
  write_buffers();
  fs::create_directories("pics");
  fs::create_directories("kept");
  write_bitmap("pics/a.bmp", 30, 30);
  write_bitmap("pics/b.bmp", 40, 40);
  write_file("pics/a.RGN", "a picture the player keeps");
  fs::permissions("pics/a.RGN", fs::perms::owner_read | fs::perms::group_read);
  write_file("kept/b.RGN", "an earlier picture");
  fs::create_symlink("../kept/b.RGN", "pics/b.RGN");
  const auto result = run({"-b", "pics"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(without_lines(result.error_output),
            explained("write_picture() : unable to write \"pics/a.RGN\": the file is read-only",
                      "Error: Unable to open output file") +
                converted(1));
  EXPECT_EQ(read_file("pics/a.RGN"), "a picture the player keeps");
  EXPECT_TRUE(fs::is_symlink("pics/b.RGN"));
  EXPECT_EQ(header_of("kept/b.RGN").width, 1280);
  EXPECT_EQ(names_in("pics"), (std::vector<std::string>{"a.RGN", "a.bmp", "b.RGN", "b.bmp"}));
  EXPECT_EQ(names_in("kept"), std::vector<std::string>{"b.RGN"});
  expect_buffers_unchanged();
}

TEST_F(BatchRun, TheFolderSettingsSwitchMayStandBesideTheBatchSwitch) {
  // With it the data folders are the defaults below the current folder, whatever the
  // environment says.
  environment_.set("BF_DATA", "nowhere");
  environment_.set("MG3_DATA", "nowhere");
  fs::create_directory_symlink(KIT_DATA_DIR, "data");
  write_buffers();
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 30, 30);
  const auto result = run({"-ignoreenv", "-m", "pics"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(1));
  EXPECT_EQ(header_of("pics/a.MBR").width, 122);
}

TEST_F(BatchRun, ABitmapLargerThanTheScreenIsCutNotLeftBlack) {
  write_buffers();
  fs::create_directory("pics");
  write_bitmap("pics/wallpaper.bmp", 1920, 1080);
  write_bitmap("pics/same.bmp", 1280, 800);  // the wallpaper's top-left corner
  const auto result = run({"-b", "pics"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(2));
  const std::string wallpaper = read_file("pics/wallpaper.RGN");
  EXPECT_EQ(wallpaper.size(), 48u + 1280u * 800u * 2u);
  EXPECT_EQ(wallpaper, read_file("pics/same.RGN"));
}

// What a run that was cut short leaves: each buffer holds the last converted picture, and the
// backup of each buffer it had reached holds the player's own picture.
class InterruptedBatchRun : public BatchRun {
 protected:
  void SetUp() override {
    BatchRun::SetUp();
    write_buffers();
    for (const Buffer& buffer : buffers) players_[buffer.name] = read_file(buffer.name);
    // Cut after the background and the menubar were converted through...
    for (const char* name : {"~BG.RGN", "~MB.MBR"}) {
      write_file(backup_of(name), players_[name]);
      write_file(name, "a converted picture");
    }
    // ... with the history buffer backed up but not yet converted into, and the help buffer
    // not yet reached.
    write_file("~hisback.tmp", players_["~HIS.HSR"]);
    fs::create_directory("pics");
    write_bitmap("pics/a.bmp", 20, 20);
  }

  static std::string backup_of(const std::string& name) {
    for (const Buffer& buffer : buffers)
      if (name == buffer.name) return buffer.backup;
    return "";
  }

  void expect_players_buffers() {
    for (const Buffer& buffer : buffers) {
      EXPECT_EQ(read_file(buffer.name), players_[buffer.name]) << buffer.name;
      EXPECT_FALSE(fs::exists(buffer.backup)) << buffer.backup;
    }
  }

  std::map<std::string, std::string> players_;
};

TEST_F(InterruptedBatchRun, TheNextBatchRunPutsThePlayersBuffersBackFirst) {
  const auto result = run({"-m", "pics"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.error_output, converted(1));
  expect_players_buffers();
  EXPECT_EQ(header_of("pics/a.MBR").width, 122);
  const std::string log = read_file("msg.out");
  EXPECT_NE(log.find("~BG.RGN is put back from ~bgback.tmp, left by a batch run that was cut "
                     "short"),
            std::string::npos)
      << log;
}

TEST_F(InterruptedBatchRun, TheEditorPutsThemBackBeforeItShowsThem) {
  const auto editor = run({});  // the fixture's input ends it at once
  EXPECT_EQ(editor.exit_code, 0) << editor.error_output;
  expect_players_buffers();
  // A picture the player converts afterwards survives the next batch run.
  write_file("~BG.RGN", "converted later in the editor");
  players_["~BG.RGN"] = "converted later in the editor";
  EXPECT_EQ(run({"-b", "pics"}).exit_code, 0);
  expect_players_buffers();
}

TEST_F(InterruptedBatchRun, ABackupThatCannotBePutBackIsKeptAndNothingIsConverted) {
  fs::remove("~MB.MBR");
  fs::create_directory("~MB.MBR");  // in the way of the menubar's backup
  const auto result = run({"-m", "pics"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.error_output.find("Error: Unable to open output file\n"), std::string::npos)
      << result.error_output;
  EXPECT_EQ(read_file("~mbback.tmp"), players_["~MB.MBR"]);
  EXPECT_FALSE(fs::exists("pics/a.MBR"));
  // The buffers that could be put back are.
  EXPECT_EQ(read_file("~BG.RGN"), players_["~BG.RGN"]);
}

}  // namespace
