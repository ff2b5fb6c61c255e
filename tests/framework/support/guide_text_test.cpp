// Guide texts: how the brace tags, paragraphs and line ends of a guide are read.

#include "framework/support/guide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/test_environment.h"

namespace {

// A guide written out line by line: "title Our Club", "section  Early Years" (the name follows
// one blank), "  0 text" (a paragraph with its picture number), "pictures a.hsr b.hsr".
std::vector<std::string> outline(const GuideText& guide) {
  // A guide without a title still gives this line, as "title " with nothing after the blank, which
  // is what the "no title" case expects.
  std::vector<std::string> lines{"title " + guide.title};
  for (const GuideSection& section : guide.sections) {
    // A section name keeps the blank after its colon, so "{section: S}" shows as "section  S" with
    // two blanks, while a title loses its leading blanks and "{title:   Two}" shows as "title
    // Two".
    lines.push_back("section " + section.name);
    // A paragraph before the section's first picture tag has the number -1. A section without
    // paragraphs leaves just its own line.
    for (const GuideParagraph& paragraph : section.paragraphs)
      lines.push_back("  " + std::to_string(paragraph.picture) + " " + paragraph.text);
  }
  // The names share one closing line in list order, and a paragraph's number counts from 0 along
  // it. With "pictures a.hsr b.hsr", the line "  1 z" belongs to b.hsr. Without pictures the line
  // is the bare word.
  std::string pictures = "pictures";
  for (const std::string& picture : guide.pictures) pictures += " " + picture;
  lines.push_back(pictures);
  return lines;
}

// One guide text with the outline it must give. The name is printed when a check fails, so it says
// which rule of the format broke.
struct FormatCase {
  const char* name;
  std::string text;
  std::vector<std::string> expected;
};

// Builds the overlong names, whose cut ends can then be checked to the exact character.
std::string long_run(std::size_t length, char c) {
  return std::string(length, c);
}

// The expected lines are what outline() makes of the reading, so a wrong picture number or a
// paragraph in the wrong section shows up too. In the case with "{section:A}", the line "lost" and
// the picture tag both vanish, and "kept" lands in section Z with -1. In the overlong case a title
// keeps 100 characters, a section name also 100 (its leading blank and 99 letters) and a picture
// name 31. The last title there runs into its keyword, so it is unknown and the earlier title
// stays.
const FormatCase format_cases[] = {
    {"the example of a club history",
     "{title: Our Club}\n\n{section: Early Years}\n{pic: ground.hsr}\nFounded by workers\n"
     "of the mill.\n\nWon the cup.\n",
     {"title Our Club", "section  Early Years", "  0 Founded by workers of the mill.",
      "  0 Won the cup.", "pictures ground.hsr"}},
    {"a section keyword written against its name is unknown and skips to the next brace",
     "{title: T}\n{section: Z}\n{section:A}\nlost\n\n{pic: p.hsr}\nkept\n",
     {"title T", "section  Z", "  -1 kept", "pictures"}},
    {"blanks inside a picture name are dropped",
     "{title: T}\n{section: S}\n{pic:  my pic.hsr }\ntext\n",
     {"title T", "section  S", "  0 text", "pictures mypic.hsr"}},
    {"a single line end joins two lines with one blank, the next line's indent dropped",
     "{title: T}\n{section: S}\nfirst line\n  \tsecond line\n",
     {"title T", "section  S", "  -1 first line second line", "pictures"}},
    {"a line of blanks and tabs ends a paragraph",
     "{title: T}\n{section: S}\none\n \t \ntwo\n",
     {"title T", "section  S", "  -1 one", "  -1 two", "pictures"}},
    {"a tag directly under a line of text is text",
     "{title: T}\n{section: S}\nline\n{pic: x.hsr}\n\nsee {this} too\n",
     {"title T", "section  S", "  -1 line {pic: x.hsr}", "  -1 see {this} too", "pictures"}},
    {"the character after a closing brace is dropped unless it opens a tag",
     "{title: T}{section: S}{pic: a.hsr}text\n",
     {"title T", "section  S", "  0 ext", "pictures a.hsr"}},
    {"a later title replaces an earlier one",
     "{title: One}\n{title:   Two}\n",
     {"title Two", "pictures"}},
    {"text before the first section is ignored",
     "{title: T}\nignored\nstill ignored\n\n{section: S}\nkept\n",
     {"title T", "section  S", "  -1 kept", "pictures"}},
    {"a section starts again without a picture",
     "{title: T}\n{section: A}\n{pic: a.hsr}\nx\n\n{section: B}\ny\n\n{pic: b.hsr}\nz\n",
     {"title T", "section  A", "  0 x", "section  B", "  -1 y", "  1 z", "pictures a.hsr b.hsr"}},
    {"keywords ignore case and may follow white space",
     "{ TITLE: T}\n{\tSection: S}\n{PIC: p.hsr}\nx\n",
     {"title T", "section  S", "  0 x", "pictures p.hsr"}},
    {"Windows line ends read as one line end",
     "{title: T}\r\n{section: S}\r\na\r\nb\r\n\r\nc\r\n",
     {"title T", "section  S", "  -1 a b", "  -1 c", "pictures"}},
    {"a title may run over lines", "{title:\nOur\nClub}\n", {"title Our\nClub", "pictures"}},
    {"a title without a section", "{title: Only a title}\n", {"title Only a title", "pictures"}},
    {"a section without paragraphs",
     "{title: T}\n{section: Empty}\n{section: Full}\nx\n",
     {"title T", "section  Empty", "section  Full", "  -1 x", "pictures"}},
    {"no title", "{section: S}\nx\n", {"title ", "section  S", "  -1 x", "pictures"}},
    {"a tag cut short by the end",
     "{title: T}\n{section: S}\nx\n\n{pic: cut",
     {"title T", "section  S", "  -1 x", "pictures cut"}},
    {"overlong names and titles are cut",
     "{title: " + long_run(150, 't') + "}\n{section: " + long_run(150, 's') +
         "}\n{pic: " + long_run(40, 'p') + "}\nx\n\n{title:" + long_run(40, 'k') + " ignored}\n",
     {"title " + long_run(100, 't'), "section  " + long_run(99, 's'), "  0 x",
      "pictures " + long_run(31, 'p')}},
    {"an overlong keyword is unknown even when it starts like one",
     "{title: T}\n{section: S}\n{pic:" + long_run(40, 'a') + " x.hsr}\ntext\n",
     {"title T", "section  S", "  -1 text", "pictures"}},
};

TEST(GuideText, ReadsEachCaseOfTheFormat) {
  for (const FormatCase& each : format_cases) {
    const GuideReading reading = read_guide(each.text);
    // Malformed tags and missing parts are no failure: the reader returns what it could make out,
    // and the outline shows what was dropped. These checks do not stop the loop, so one run
    // reports all the cases that differ.
    EXPECT_EQ(reading.failure, GuideFailure::none) << each.name;
    EXPECT_EQ(outline(reading.guide), each.expected) << each.name;
  }
}

// The name on disk and the name asked for differ in case throughout, so a plain open would miss
// the file on a file system that tells case apart. The scratch folder must exist first, since both
// names are relative.
TEST(GuideText, ReadsAFileFoundWithoutRegardToCase) {
  testing_support::ScratchFolder folder;
  testing_support::write_file("GUIDE.HIS", "{title: T}\r\n{section: S}\r\nx\r\n");
  const GuideReading reading = read_guide_file("guide.his");
  EXPECT_EQ(reading.failure, GuideFailure::none);
  // The text was written with Windows line ends; a carriage return left over would show up in "
  // -1 x".
  EXPECT_EQ(outline(reading.guide),
            (std::vector<std::string>{"title T", "section  S", "  -1 x", "pictures"}));
}

// Three ways to have no readable file: a name that is not there, a folder and an empty name. The
// folder needs care because on Linux fopen succeeds on a folder for reading, and just the reads
// fail.
TEST(GuideText, AMissingFileOrAFolderCannotBeOpened) {
  testing_support::ScratchFolder folder;
  std::filesystem::create_directory("folder.his");
  for (const char* path : {"missing.his", "folder.his", ""}) {
    const GuideReading reading = read_guide_file(path);
    EXPECT_EQ(reading.failure, GuideFailure::cannot_open) << path;
    EXPECT_STREQ(guide_failure_text(reading.failure), "Unable to open history file");
  }
}

}  // namespace
