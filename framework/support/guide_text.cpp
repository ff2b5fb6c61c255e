#include "framework/support/guide_text.h"

#include <cstdio>
#include <new>
#include <utility>

#include "base/ascii_case.h"
#include "framework/support/windows_paths.h"

namespace {

// The characters of a guide one at a time, "\r\n" read as "\n" (the files come from Windows),
// with room to give one back.
class GuideCharacters {
 public:
  explicit GuideCharacters(std::string_view text) : text_(text) {}
  explicit GuideCharacters(FILE* file) : file_(file) {}

  int next() {
    if (given_back_ != EOF) return std::exchange(given_back_, EOF);
    const int c = raw();
    if (c != '\r') return c;
    const int after = raw();
    if (after == '\n') return '\n';
    unread(after);
    return c;
  }
  void give_back(int c) { given_back_ = c; }

 private:
  int raw() {
    if (file_) return std::getc(file_);
    return position_ < text_.size() ? static_cast<unsigned char>(text_[position_++]) : EOF;
  }
  void unread(int c) {
    if (c == EOF) return;
    if (file_) {
      std::ungetc(c, file_);
    } else {
      --position_;
    }
  }

  std::string_view text_;
  std::size_t position_ = 0;
  FILE* file_ = nullptr;
  int given_back_ = EOF;
};

bool is_white_space(int c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Thrown inside the reader when memory runs out, carrying what was being added.
struct ReadingStopped {
  GuideFailure failure;
};

template <typename Grow>
void grow(GuideFailure failure, Grow grow_it) {
  try {
    grow_it();
  } catch (const std::bad_alloc&) {
    throw ReadingStopped{failure};
  }
}

// A text of at most N characters that never allocates: a longer one keeps its first N.
template <std::size_t N>
class BoundedText {
 public:
  void add(int c) {
    if (length_ < N) characters_[length_++] = static_cast<char>(c);
  }
  std::string_view view() const { return {characters_, length_}; }

 private:
  char characters_[N] = {};
  std::size_t length_ = 0;
};

class GuideReader {
 public:
  GuideReader(GuideCharacters& in, GuideText& guide) : in_(in), guide_(guide) {}

  void read() {
    for (int c = skip_white_space(); c != EOF; c = skip_white_space()) {
      if (c == '{') {
        read_tag();
      } else {
        read_paragraph(c);
      }
    }
  }

 private:
  int skip_white_space() {
    int c = in_.next();
    while (is_white_space(c)) c = in_.next();
    return c;
  }

  // After the opening brace: the keyword, then what the keyword asks for.
  void read_tag() {
    int c = skip_white_space();
    BoundedText<guide_keyword_limit> keyword;
    for (; c != EOF && !is_white_space(c); c = in_.next()) keyword.add(c);
    // A keyword ends at white space, so a closing brace written against it belongs to it:
    // such a tag is unknown and its skipping runs on to the next closing brace.
    if (equal_ignoring_case(keyword.view(), "title:")) {
      c = read_title(c);
    } else if (equal_ignoring_case(keyword.view(), "section:")) {
      c = read_section(c);
    } else if (equal_ignoring_case(keyword.view(), "pic:")) {
      c = read_picture(c);
    } else {
      while (c != '}' && c != EOF) c = in_.next();
    }
    if (c == EOF) return;
    // The character after the tag is normally its line end; a tag may follow at once.
    c = in_.next();
    if (c == '{') in_.give_back(c);
  }

  // Each takes the character after the keyword and returns the closing brace, or EOF.
  int read_title(int c) {
    while (is_white_space(c)) c = in_.next();
    BoundedText<guide_title_limit> title;
    for (; c != '}' && c != EOF; c = in_.next()) title.add(c);
    grow(GuideFailure::no_memory_for_line, [&] { guide_.title = title.view(); });
    return c;
  }

  int read_section(int c) {
    BoundedText<guide_section_name_limit> name;
    for (; c != '}' && c != EOF; c = in_.next()) name.add(c);
    grow(GuideFailure::no_memory_for_section, [&] {
      guide_.sections.push_back(GuideSection{std::string(name.view()), {}});
    });
    picture_ = guide_no_picture;
    return c;
  }

  int read_picture(int c) {
    BoundedText<guide_picture_name_limit> name;
    for (; c != '}' && c != EOF; c = in_.next()) {
      if (!is_white_space(c)) name.add(c);
    }
    grow(GuideFailure::no_memory_for_picture, [&] { guide_.pictures.emplace_back(name.view()); });
    picture_ = static_cast<int32_t>(guide_.pictures.size() - 1);
    return c;
  }

  // From its first character to an empty line or the end. A single line end joins the next
  // line with one blank, the blanks and tabs that start that line dropped.
  void read_paragraph(int first) {
    const bool kept = !guide_.sections.empty();  // text before the first section is ignored
    std::string text;
    auto add = [&](int c) {
      if (kept) grow(GuideFailure::no_memory_for_line, [&] { text += static_cast<char>(c); });
    };
    add(first);
    for (int c = in_.next(); c != EOF; c = in_.next()) {
      if (c != '\n') {
        add(c);
        continue;
      }
      c = in_.next();
      while (c == ' ' || c == '\t') c = in_.next();
      if (c == '\n' || c == EOF) break;
      add(' ');
      in_.give_back(c);
    }
    if (!kept) return;
    grow(GuideFailure::no_memory_for_paragraph, [&] {
      guide_.sections.back().paragraphs.push_back(GuideParagraph{std::move(text), picture_});
    });
  }

  GuideCharacters& in_;
  GuideText& guide_;
  int32_t picture_ = guide_no_picture;
};

GuideReading read_from(GuideCharacters& in) {
  GuideReading reading;
  try {
    GuideReader(in, reading.guide).read();
  } catch (const ReadingStopped& stopped) {
    reading.guide = GuideText{};
    reading.failure = stopped.failure;
  }
  return reading;
}

}  // namespace

GuideReading read_guide(std::string_view text) {
  GuideCharacters in(text);
  return read_from(in);
}

GuideReading read_guide_file(const char* path) {
  FILE* file = open_file(path, "rb");
  if (!file) {
    GuideReading reading;
    reading.failure = GuideFailure::cannot_open;
    return reading;
  }
  GuideCharacters in(file);
  GuideReading reading = read_from(in);
  std::fclose(file);
  return reading;
}

const char* guide_failure_text(GuideFailure failure) {
  switch (failure) {
    case GuideFailure::none: return "";
    case GuideFailure::cannot_open: return "Unable to open history file";
    case GuideFailure::no_memory_for_section:
      return "Unable to allocate memory for history section";
    case GuideFailure::no_memory_for_picture:
      return "Unable to allocate memory for history picture";
    case GuideFailure::no_memory_for_paragraph:
      return "Unable to allocate memory for history paragraph";
    case GuideFailure::no_memory_for_line: return "Unable to allocate memory for history line";
  }
  return "";
}
