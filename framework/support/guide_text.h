#pragma once
// Guide texts: the plain text files that the help and history viewers show. A few brace tags
// mark them up: "{title: ...}" names the guide, "{section: ...}" starts a section, and
// "{pic: ...}" names the region picture that goes with the paragraphs after it in its section.
// Paragraphs are separated by empty lines; a tag counts as one only where a paragraph may begin
// (after an empty line or directly after another tag). This unit reads the text and nothing
// else: it knows no screens, and of files only how to open one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Longer keywords, picture names, section names and titles are cut to these lengths.
constexpr std::size_t guide_keyword_limit = 31;
constexpr std::size_t guide_picture_name_limit = 31;
constexpr std::size_t guide_section_name_limit = 100;
constexpr std::size_t guide_title_limit = 100;

// The picture of a paragraph before any "pic:" tag of its section.
constexpr int32_t guide_no_picture = -1;

struct GuideParagraph {
  std::string text;                    // its lines joined by single blanks
  int32_t picture = guide_no_picture;  // index into GuideText::pictures
};

struct GuideSection {
  std::string name;  // as written in its tag, the blank after the keyword included
  std::vector<GuideParagraph> paragraphs;
};

struct GuideText {
  std::string title;  // empty when the text has no title tag
  std::vector<GuideSection> sections;
  std::vector<std::string> pictures;  // in the order of their tags, blanks dropped
};

// Why a guide could not be read. Running out of memory is told by what was being added.
enum class GuideFailure {
  none,
  cannot_open,
  no_memory_for_section,
  no_memory_for_picture,
  no_memory_for_paragraph,
  no_memory_for_line,
};

struct GuideReading {
  GuideText guide;  // empty after a failure: nothing half read is handed out
  GuideFailure failure = GuideFailure::none;
};

// Reads a guide from its text; a line end is "\n" or "\r\n".
GuideReading read_guide(std::string_view text);

// Reads the guide file at `path` (found without regard to case).
GuideReading read_guide_file(const char* path);

// The English text that tells the player of a failure; "" for none.
const char* guide_failure_text(GuideFailure failure);
