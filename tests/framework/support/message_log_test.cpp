/*
 * Checks the message log by reporting lines and reading back the files they leave. Every test
 * starts in an empty scratch folder with the log restarted, so its first report to the main log is
 * the one that clears old logs, and the count towards rotation starts afresh. Lines go to msg.out,
 * or to a log named in the call, in the current folder or the one set by MG3_DEBUG. After 10000
 * lines the next one for msg.out first moves that file to a numbered name. Lines that explain a
 * message box are also held in memory until they are taken.
 */
#include "framework/support/message_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/support/data_paths.h"
#include "support_fixture.h"

namespace fs = std::filesystem;

namespace {

using MessageLogTest = SupportTest;

TEST_F(MessageLogTest, EachSeverityHasItsLineFormat) {
  struct Case {
    int8_t severity;
    const char* line;
  };
  // Severities 0 to 2 have formats of their own; a value on either side of that range, here 3 and
  // -1, gets the question marks. The blank before the line end belongs to the format.
  const Case cases[] = {
      {0, "'a.cpp'(7): text \n"},        {1, "ERROR 'a.cpp'(7): text \n"},
      {2, "FATAL 'a.cpp'(7): text \n"},  {3, "????? 'a.cpp'(7): text \n"},
      {-1, "????? 'a.cpp'(7): text \n"},
  };
  // The five reports go to the same file, so the expected text grows along with it and the order
  // is checked as well.
  std::string expected;
  for (const Case& c : cases) {
    report_error("a.cpp", 7, "text", c.severity);
    expected += c.line;
  }
  EXPECT_EQ(read_file("msg.out"), expected);
}

TEST_F(MessageLogTest, FirstReportWipesOldLogsButNothingElse) {
  // The old logs include numbered ones and one in capitals, which must go although its case
  // differs.
  for (const char* old : {"msg.out", "msg0000.out", "msg0007.out", "MSG0001.OUT"}) {
    write_file(old, "old line\n");
  }
  // This name starts with "msg" and ends in ".out" like the old logs, but it is a folder and must
  // stay.
  fs::create_directory("msgfolder.out");
  write_file("message.txt", "kept\n");

  report_error("a.cpp", 1, "new", severity_note);

  EXPECT_EQ(names_in("."), (std::vector<std::string>{"message.txt", "msg.out", "msgfolder.out"}));
  EXPECT_EQ(read_file("msg.out"), "'a.cpp'(1): new \n");
}

TEST_F(MessageLogTest, LogNameAsFirstReportDoesNotWipe) {
  write_file("msg.out", "old line\n");
  write_file("msg0003.out", "old line\n");
  write_file("extra.log", "earlier\n");

  // A report to a named log is added to that file and does not use up the clearing: msg.out and
  // its numbered files stay until the first line meant for msg.out.
  report_error("a.cpp", 1, "aside", severity_note, "extra.log");
  EXPECT_EQ(read_file("msg.out"), "old line\n");
  EXPECT_TRUE(fs::exists("msg0003.out"));
  EXPECT_EQ(read_file("extra.log"), "earlier\n'a.cpp'(1): aside \n");

  report_error("a.cpp", 2, "main", severity_note);
  EXPECT_EQ(read_file("msg.out"), "'a.cpp'(2): main \n");
  EXPECT_FALSE(fs::exists("msg0003.out"));
  EXPECT_TRUE(fs::exists("extra.log"));
}

TEST_F(MessageLogTest, DebugFolderWithOrWithoutTrailingSeparator) {
  for (const char* folder : {"logs", "logs/", "logs\\"}) {
    SCOPED_TRACE(folder);
    fs::remove_all("logs");
    fs::create_directory("logs");
    set_env("MG3_DEBUG", folder);
    // Makes the next report the first one again, so that each spelling of the folder is tried from
    // the same state.
    restart_message_log();

    report_error("a.cpp", 3, "there", severity_error);
    report_error("a.cpp", 4, "aside", severity_note, "other.log");

    EXPECT_EQ(read_file("logs/msg.out"), "ERROR 'a.cpp'(3): there \n");
    EXPECT_EQ(read_file("logs/other.log"), "'a.cpp'(4): aside \n");
    // On Linux a backslash is an ordinary character in a name, so an unconverted "logs\\" would
    // leave a file beside the folder instead of in it.
    EXPECT_EQ(names_in("."), std::vector<std::string>{"logs"});
  }
}

TEST_F(MessageLogTest, TheLinesThatExplainABoxAreLoggedAndHandedOutOnce) {
  EXPECT_TRUE(last_report_text().empty());
  report_box_detail("a.cpp", 7, "copy() : unable to open \"x\": it does not exist", 1);
  report_error("b.cpp", 8, "a note", severity_note);
  report_box_detail("a.cpp", 9, "second", 0);
  EXPECT_EQ(read_file("msg.out"),
            "ERROR 'a.cpp'(7): copy() : unable to open \"x\": it does not exist \n"
            "'b.cpp'(8): a note \n'a.cpp'(9): second \n");
  // Only the two box lines come back, in order; the note reported between them is in the log
  // alone. They carry the severity prefix but not the blank and line end of the log.
  EXPECT_EQ(take_box_details(),
            (std::vector<std::string>{
                "ERROR 'a.cpp'(7): copy() : unable to open \"x\": it does not exist",
                "'a.cpp'(9): second"}));
  EXPECT_TRUE(take_box_details().empty());
  // Taking the details does not clear the last text, which is kept bare, without prefix, file or
  // line number.
  EXPECT_EQ(last_report_text(), "second");

  // The box still learns why when the log cannot be written.
  set_env("MG3_DEBUG", "missing");
  report_box_detail("a.cpp", 1, "kept", 1);
  EXPECT_EQ(take_box_details(), std::vector<std::string>{"ERROR 'a.cpp'(1): kept"});
}

TEST_F(MessageLogTest, MissingDebugFolderDropsTheLine) {
  set_env("MG3_DEBUG", "missing");
  report_error("a.cpp", 1, "lost", severity_note);
  // The missing folder is not created, and the line does not fall back to the current folder.
  EXPECT_TRUE(names_in(".").empty());
}

TEST_F(MessageLogTest, OverlongLineIsCutAndStillEndsTheLine) {
  const std::string text(1000, 'x');
  report_error("a.cpp", 1, text.c_str(), severity_note);
  // This line lands on its own only if the cut one before it kept its line end.
  report_error("a.cpp", 2, "next", severity_note);

  const std::vector<std::string> lines = read_lines("msg.out");
  ASSERT_EQ(lines.size(), 2u);
  // The prefix "'a.cpp'(1): " takes 12 characters, so 486 are left before the line end: 12 + 486 +
  // 1 = 499.
  EXPECT_EQ(lines[0].size() + 1, 499u);  // 500 characters of room, terminating zero included
  EXPECT_EQ(lines[0].substr(0, 13), "'a.cpp'(1): x");
  EXPECT_EQ(lines[1], "'a.cpp'(2): next ");
}

// Writes `count` notes numbered from `first` to msg.out.
void write_notes(int first, int count) {
  for (int i = first; i < first + count; ++i) report_error("a.cpp", i, "n", severity_note);
}

TEST_F(MessageLogTest, RotatesAfterTenThousandLinesInTheDebugFolder) {
  fs::create_directory("logs");
  set_env("MG3_DEBUG", "logs");

  write_notes(1, 10000);
  EXPECT_EQ(read_lines("logs/msg.out").size(), 10000u);
  EXPECT_FALSE(fs::exists("logs/msg0000.out"));

  report_error("a.cpp", 10001, "rotated", severity_note);
  const std::vector<std::string> old_lines = read_lines("logs/msg0000.out");
  ASSERT_EQ(old_lines.size(), 10000u);
  EXPECT_EQ(old_lines.back(), "'a.cpp'(10000): n ");
  EXPECT_EQ(read_file("logs/msg.out"), "'a.cpp'(10001): rotated \n");

  write_notes(10002, 9999);
  report_error("a.cpp", 20001, "again", severity_note);
  EXPECT_EQ(read_lines("logs/msg0001.out").size(), 10000u);
  EXPECT_EQ(names_in("logs"), (std::vector<std::string>{"msg.out", "msg0000.out", "msg0001.out"}));
  EXPECT_EQ(names_in("."), std::vector<std::string>{"logs"});
}

TEST_F(MessageLogTest, LinesOfOtherLogsCountTowardsRotation) {
  write_notes(1, 9999);
  // The line goes elsewhere but still counts: 9999 + 1 reaches 10000, and the next report rotates
  // a msg.out of only 9999 lines.
  report_error("a.cpp", 10000, "aside", severity_note, "other.log");
  report_error("a.cpp", 10001, "rotated", severity_note);

  EXPECT_EQ(read_lines("msg0000.out").size(), 9999u);
  EXPECT_EQ(read_file("msg.out"), "'a.cpp'(10001): rotated \n");
}

TEST_F(MessageLogTest, RotationReplacesANumberedFileLeftOver) {
  write_notes(1, 10000);
  // Written after the notes, because the first of them would have cleared it away.
  write_file("msg0000.out", "stale\n");

  report_error("a.cpp", 10001, "rotated", severity_note);

  EXPECT_EQ(read_lines("msg0000.out").size(), 10000u);
  EXPECT_EQ(read_file("msg.out"), "'a.cpp'(10001): rotated \n");
}

TEST_F(MessageLogTest, RotationThatCannotRenameKeepsTheLines) {
  write_notes(1, 10000);
  // A folder that is not empty can be neither replaced by a rename nor removed like a file, so the
  // move must fail.
  fs::create_directories("msg0000.out/blocker");

  report_error("a.cpp", 10001, "kept", severity_note);
  const std::vector<std::string> lines = read_lines("msg.out");
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines.front(), "'a.cpp'(1): n ");
  EXPECT_EQ(lines.back(), "'a.cpp'(10001): kept ");

  // The number has advanced: the next rotation takes msg0001.out.
  write_notes(10002, 9999);
  // The failed move also started the count anew: 10001 and the 9999 notes after it make 10000. The
  // file then holds 10001 + 9999 = 20000 lines when it is moved.
  report_error("a.cpp", 20001, "rotated", severity_note);
  EXPECT_EQ(read_lines("msg0001.out").size(), 20000u);
  EXPECT_EQ(read_file("msg.out"), "'a.cpp'(20001): rotated \n");
}

}  // namespace

namespace {

TEST_F(MessageLogTest, ReportingLeavesACallersJoinedPathAlone) {
  set_env("MG3_DEBUG", "logs");
  fs::create_directory("logs");
  // The result is a plain pointer that the caller does not own. The report below has to join a
  // folder and a file name itself, and must not overwrite this text while doing so.
  const char* path = make_path("MG3_PICTURES", "a.bmp");
  report_error("a.cpp", 1, "note", severity_note);
  EXPECT_STREQ(path, "pictures/a.bmp");
  EXPECT_EQ(read_file("logs/msg.out"), "'a.cpp'(1): note \n");
}

}  // namespace
