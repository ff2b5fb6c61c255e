/*
 * Parses .po text into entries and writes texts back in .po syntax, converting between the file's
 * UTF-8 and the Windows-1252 of the database on the way. The reader works line by line and gathers
 * one entry at a time; a new msgid, a comment after a msgstr or the end of the file completes it.
 * Faults inside a string are reported and reading goes on, while a broken structure stops it. The
 * writer escapes quotes, backslashes and control characters in forms that the reader decodes.
 */
#include "tools/ldbmake/po_file.h"

#include <cstdint>
#include <cstdio>

#include "base/ascii_case.h"
#include "base/windows_1252.h"

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Carriage returns are stripped along with blanks, so files with CRLF line ends read the same.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (is_blank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// substr stops at the end of the text, so a text shorter than the prefix is simply no match.
bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// One UTF-8 character at the start of `text`: its code point and its length in bytes, or a
// length of 0 when the bytes are not UTF-8.
struct Utf8Character {
  char32_t code_point = 0;
  size_t length = 0;
};

// Needs at least one byte of text. The lead byte gives the length and each following byte adds six
// bits: C3 A9 starts with 3 and ends as 3 * 64 + 0x29 = 0xE9.
Utf8Character read_utf8(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
  if (length == 0 || length > text.size()) return {};
  // The mask drops the length bits of the lead byte: 0x7F shifted right by 2 leaves 0x1F.
  char32_t code_point = length == 1 ? lead : lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<uint8_t>(text[k]);
    if ((next & 0xC0) != 0x80) return {};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // Indexed by length: the smallest code point that needs that many bytes. C0 80, a zero spread
  // over two bytes, is below 0x80 and refused.
  constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < smallest[length] || code_point > 0x10FFFF) return {};  // overlong or too big
  return {code_point, length};
}

std::string code_point_name(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof(name), "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// The byte of a simple escape letter, or -1.
int simple_escape(char letter) {
  switch (letter) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'v': return '\v';
    case '"': return '"';
    case '\\': return '\\';
    case '\'': return '\'';
    case '?': return '?';
    default: return -1;
  }
}

int digit_value(char c, int base) {
  // 99 lies above both bases in use, so any other character fails the test below, as '8' does in
  // base 8.
  int value = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : 99;
  return value < base ? value : -1;
}

// Reads a .po file line by line into entries.
class PoReader {
 public:
  PoReader(const std::string& path, PoFile* file, Diagnostics* problems)
      : path_(path), file_(file), problems_(problems) {}

  void read(std::string_view text) {
    if (starts_with(text, "\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    int line_number = 0;
    // The second condition makes an empty file count as one line, so finish_entry has a line
    // number to work with.
    while (!text.empty() || line_number == 0) {
      const size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      ++line_number;
      // After a broken structure the pending entry is dropped without further messages.
      if (!read_line(line_number, trim(line))) return;
    }
    finish_entry(line_number);
  }

 private:
  void problem(int line, const std::string& message) {
    problems_->push_back({path_, line, message});
  }

  // False when the structure of the file is broken and reading must stop.
  bool read_line(int number, std::string_view line) {
    if (line.empty()) {
      // A blank line ends the continuation of a string but not the entry, so a msgstr may still
      // follow its msgid.
      continued_ = nullptr;
      return true;
    }
    if (line[0] == '#') return read_comment(number, line);
    if (line[0] == '"') {
      if (!continued_) {
        problem(number, "a string without msgid or msgstr before it");
        return false;
      }
      return read_string(number, line, continued_);
    }
    return read_keyword(number, line);
  }

  bool read_comment(int number, std::string_view line) {
    continued_ = nullptr;
    if (has_msgid_ && !has_msgstr_) {
      problem(entry_.msgid_line, "msgid without msgstr");
      return false;
    }
    // The comment belongs to the next entry, so the finished one must be stored before a flag or a
    // format is set in entry_.
    if (has_msgstr_) finish_entry(number);
    if (starts_with(line, "#,")) {
      // Flags are separated by commas: "#, c-format, fuzzy" yields "c-format" and "fuzzy" once
      // trimmed. Flags other than "fuzzy" are ignored.
      std::string_view flags = line.substr(2);
      while (!flags.empty()) {
        const size_t comma = flags.find(',');
        if (trim(flags.substr(0, comma)) == "fuzzy") entry_.fuzzy = true;
        flags.remove_prefix(comma == std::string_view::npos ? flags.size() : comma + 1);
      }
    } else if (starts_with(line, argument_format_comment)) {
      if (entry_.has_argument_format) {
        problem(number, "a second argument format for the same text");
        return false;
      }
      entry_.has_argument_format = true;
      entry_.argument_format_line = number;
      // continued_ stays null here, so the format has to fit on the comment's own line.
      return read_string(number, line.substr(argument_format_comment.size()),
                         &entry_.argument_format);
    }
    return true;  // translator comments, references, obsolete entries
  }

  bool read_keyword(int number, std::string_view line) {
    // The keyword ends at a blank or at a quote, so a string may follow it without a space.
    size_t length = 0;
    while (length < line.size() && !is_blank(line[length]) && line[length] != '"') ++length;
    const std::string_view keyword = line.substr(0, length);
    const std::string_view rest = line.substr(length);
    if (keyword == "msgid") {
      if (has_msgid_ && !has_msgstr_) {
        problem(entry_.msgid_line, "msgid without msgstr");
        return false;
      }
      // This must come before the assignments below: it resets entry_, the flags and continued_,
      // and would wipe the state of the new msgid.
      if (has_msgstr_) finish_entry(number);
      has_msgid_ = true;
      entry_.msgid_line = number;
      continued_ = &entry_.msgid;
    } else if (keyword == "msgstr") {
      if (!has_msgid_ || has_msgstr_) {
        problem(number, has_msgid_ ? "a second msgstr for one msgid" : "msgstr without msgid");
        return false;
      }
      has_msgstr_ = true;
      entry_.msgstr_line = number;
      continued_ = &entry_.msgstr;
    } else if (keyword == "msgctxt") {
      problem(number,
              "msgctxt: the language database keeps one text per English source and has "
              "no contexts");
      return false;
    } else if (keyword == "msgid_plural" || starts_with(keyword, "msgstr[")) {
      problem(number, "plural forms cannot be stored in the language database");
      return false;
    } else {
      problem(number, "unknown keyword '" + std::string(keyword) + "'");
      return false;
    }
    return read_string(number, rest, continued_);
  }

  // Appends the quoted string of `rest` (blanks before it allowed) to `out`. False when the
  // string is missing, unterminated or followed by more text; faults inside it are reported
  // and reading goes on.
  bool read_string(int number, std::string_view rest, std::string* out) {
    rest = trim(rest);
    if (rest.empty() || rest[0] != '"') {
      problem(number, "a quoted string is missing");
      return false;
    }
    size_t i = 1;
    while (i < rest.size() && rest[i] != '"') {
      if (rest[i] == '\\') {
        i = read_escape(number, rest, i, out);
        continue;
      }
      const Utf8Character character = read_utf8(rest.substr(i));
      if (character.length == 0) {
        problem(number, "the bytes are not UTF-8");
        // Skipping a single byte lets reading find the next valid character; a run of bad bytes
        // gives a message for each.
        ++i;
        continue;
      }
      const int byte = windows_1252_from_code_point(character.code_point);
      if (byte == 0) {
        // A zero byte would end the text in the database and cut it there.
        problem(number, "a zero byte is no character that the database can hold");
      } else if (byte < 0) {
        problem(number, "the character '" + std::string(rest.substr(i, character.length)) + "' (" +
                            code_point_name(character.code_point) +
                            ") has no place in Windows-1252");
      } else {
        *out += static_cast<char>(byte);
      }
      i += character.length;
    }
    // Also reached after a backslash at the very end, since read_escape then returns the end of
    // the string.
    if (i >= rest.size()) {
      problem(number, "unterminated string");
      return false;
    }
    if (!trim(rest.substr(i + 1)).empty()) {
      problem(number, "text after the closing quote");
      return false;
    }
    return true;
  }

  // Decodes the escape at rest[at] (a backslash); returns the position after it.
  size_t read_escape(int number, std::string_view rest, size_t at, std::string* out) {
    if (at + 1 >= rest.size()) {
      problem(number, "a backslash at the end of the line");
      return at + 1;
    }
    const char letter = rest[at + 1];
    if (const int byte = simple_escape(letter); byte >= 0) {
      *out += static_cast<char>(byte);
      return at + 2;
    }
    const bool hex = letter == 'x';
    const int base = hex ? 16 : 8;
    // Digits start after the x for hex and at the letter itself for octal, and at most two or
    // three are read. "\x41" gives 4 * 16 + 1 = 65, and "\101" gives 64 + 1 = 65.
    size_t end = hex ? at + 2 : at + 1;
    const size_t limit = end + (hex ? 2 : 3);
    int value = 0;
    while (end < rest.size() && end < limit && digit_value(rest[end], base) >= 0)
      value = value * base + digit_value(rest[end++], base);
    // No digit was read, so this is no known escape; the letter is skipped together with its
    // backslash.
    if (end == (hex ? at + 2 : at + 1)) {
      problem(number, "unknown escape '\\" + std::string(1, letter) + "'");
      return at + 2;
    }
    // Three octal digits can reach 511, so "\400", which is 256, is refused, as is zero.
    if (value == 0 || value > 255) {
      problem(number, "the escape '" + std::string(rest.substr(at, end - at)) +
                          "' is no character that the database can hold");
    } else {
      *out += static_cast<char>(value);
    }
    return end;
  }

  // Files the pending entry and clears the state for the next one. An empty msgid marks the
  // header, which does not reach the entries. With nothing pending, only the clearing takes
  // effect.
  void finish_entry(int number) {
    if (has_msgid_ && !has_msgstr_) {
      problem(entry_.msgid_line, "msgid without msgstr");
    } else if (has_msgid_ && entry_.msgid.empty()) {
      read_header(entry_);
    } else if (has_msgid_) {
      file_->entries.push_back(std::move(entry_));
    } else if (entry_.has_argument_format) {
      problem(number, "an argument format without a msgid after it");
    }
    entry_ = PoEntry{};
    has_msgid_ = has_msgstr_ = false;
    continued_ = nullptr;
  }

  void read_header(const PoEntry& header) {
    // Lines count from 1, so 0 means that no header has been seen yet. The first header is kept.
    if (file_->header_line != 0) {
      problem(header.msgid_line, "a second header (msgid \"\")");
      return;
    }
    file_->header_line = header.msgid_line;
    std::string_view fields = header.msgstr;
    while (!fields.empty()) {
      const size_t end = fields.find('\n');
      read_header_field(header.msgid_line, fields.substr(0, end));
      fields.remove_prefix(end == std::string_view::npos ? fields.size() : end + 1);
    }
  }

  void read_header_field(int number, std::string_view field) {
    const size_t colon = field.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = trim(field.substr(0, colon));
    const std::string_view value = trim(field.substr(colon + 1));
    // A repeated field overwrites the earlier one. An empty value leaves it to the file name to
    // decide the language.
    if (equal_ignoring_case(name, "Language")) file_->language_tag = value;
    if (!equal_ignoring_case(name, "Content-Type")) return;
    const size_t at = value.find("charset=");
    if (at == std::string_view::npos) return;
    const std::string_view charset = trim(value.substr(at + 8));
    // ASCII is a subset of UTF-8, and CHARSET is the placeholder found in gettext templates.
    for (const char* accepted : {"UTF-8", "UTF8", "ASCII", "US-ASCII", "CHARSET"})
      if (equal_ignoring_case(charset, accepted)) return;
    problem(number, "the header declares the character set '" + std::string(charset) +
                        "'; ldbmake reads UTF-8 .po files");
  }

  // Held by reference, so the path must outlive the reader.
  const std::string& path_;
  PoFile* file_;
  Diagnostics* problems_;
  // The entry being gathered. continued_ points into it, so whatever resets the entry must clear
  // that pointer too.
  PoEntry entry_;
  bool has_msgid_ = false;
  bool has_msgstr_ = false;
  std::string* continued_ = nullptr;  // the string that a continuation line extends
};

void append_escaped(std::string& out, uint8_t byte) {
  // 0 means that the byte has no letter escape; it is then written in octal or as UTF-8.
  const int simple = byte == '\n'   ? 'n'
                     : byte == '\t' ? 't'
                     : byte == '\r' ? 'r'
                     : byte == '"'  ? '"'
                     : byte == '\\' ? '\\'
                                    : 0;
  // The bytes that Windows-1252 leaves unassigned map to control characters: escaped too.
  const bool control = byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D ||
                       byte == 0x8F || byte == 0x90 || byte == 0x9D;
  if (simple) {
    out += '\\';
    out += static_cast<char>(simple);
  } else if (control) {
    // Three digits are written even for small values, so a digit that follows in the text is not
    // read as part of the escape: byte 1 before "2" becomes "\0012".
    char octal[8];
    std::snprintf(octal, sizeof(octal), "\\%03o", static_cast<unsigned>(byte));
    out += octal;
  } else {
    out += utf8_from_windows_1252(std::string_view(reinterpret_cast<const char*>(&byte), 1));
  }
}

}  // namespace

bool read_po(const std::string& path, std::string_view text, PoFile* file, Diagnostics* problems) {
  // Compared with the count afterwards, because the list may already hold problems of other files.
  const size_t before = problems->size();
  PoReader(path, file, problems).read(text);
  return problems->size() == before;
}

std::string po_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) append_escaped(out, static_cast<uint8_t>(c));
  return out + "\"";
}

std::string po_keyword_lines(std::string_view keyword, std::string_view text) {
  const size_t first_break = text.find('\n');
  // A break at the very end does not count: "a\n" stays on the keyword's line, while "a\nb" is
  // written as an empty string followed by "a\n" and "b" on lines of their own.
  const bool several_lines = first_break != std::string_view::npos && first_break + 1 < text.size();
  if (!several_lines) return std::string(keyword) + " " + po_quoted(text) + "\n";
  std::string out = std::string(keyword) + " \"\"\n";
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // The newline stays with the line it ends, so joining the pieces gives the text again.
    const size_t length = end == std::string_view::npos ? text.size() : end + 1;
    out += po_quoted(text.substr(0, length)) + "\n";
    text.remove_prefix(length);
  }
  return out;
}
