// The editor as a batch converter, run as a user runs it: a switch and a folder on the command
// line, on the null video back end, where every box goes to standard error.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/graphics/region_file.h"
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

const std::string open_input_failed = "Error: Unable to open input file\n";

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
  // The backups stay beside the buffers.
  for (const Buffer& buffer : buffers) EXPECT_EQ(read_file(buffer.backup), read_file(buffer.name));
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
    EXPECT_EQ(result.error_output, converted(1));
    const RegionHeader header = header_of(c.output);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    EXPECT_EQ(fs::file_size(c.output), 48u + 2u * c.width * c.height);
  }
  expect_buffers_unchanged();
}

TEST_F(BatchRun, AWrongCommandLineShowsTheUsage) {
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 10, 10);
  fs::create_directory("my pics");
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  const Case cases[] = {
      {{"-B", "pics"}, "Unknown argument"},
      {{"-h", "pics"}, "Unknown argument"},
      {{"-b"}, "Invalid number of arguments"},
      {{"-b", "pics", "pics"}, "Invalid number of arguments"},
      // There is no quoting, so a folder whose name holds a blank cannot be given.
      {{"-b", "my pics"}, "Invalid number of arguments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto result = run(c.arguments);
    EXPECT_EQ(result.exit_code, 0);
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

TEST_F(BatchRun, InAFreshFolderTheMissingBuffersAreShownBeforeAndAfter) {
  fs::create_directory("pics");
  write_bitmap("pics/a.bmp", 20, 20);
  const auto result = run({"-hy", "pics"});
  std::string expected;
  for (int i = 0; i < 4; ++i) expected += open_input_failed;
  for (int i = 0; i < 4; ++i) expected += open_input_failed;
  EXPECT_EQ(result.error_output, expected + converted(1));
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
  EXPECT_EQ(result.error_output,
            "Error: Skipped \"..\\escaped.bmp\": a backslash in a file name would be read as a "
            "folder\n"
            "Error: Unable to load bitmap\n" +
                converted(1));
  EXPECT_EQ(read_file("pics/bad.RGN"), "an earlier picture");
  EXPECT_TRUE(fs::exists("pics/good.RGN"));
  EXPECT_FALSE(fs::exists("escaped.RGN"));
  EXPECT_FALSE(fs::exists("pics/..\\escaped.RGN"));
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

}  // namespace
