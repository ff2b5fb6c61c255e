/*
 * Derives two things from an English source text: the argument format of its values and the form
 * used to look it up. read_annotations collects the annotations, argument_format_of joins their
 * conversions, and value_count_of counts the values from the joined string alone. lookup_form
 * works separately on a whole text.
 */
#include "tools/ldbmake/source_text.h"

#include <algorithm>

namespace {

constexpr std::string_view conversion_flags = "-+#0";  // the blank flag would eat the blank
constexpr std::string_view conversion_letters = "diouxXeEfFgGcs";

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The length of the conversion at the start of `text` (which begins with '%'): flags, width,
// precision, a length modifier and a conversion letter; 0 when there is none.
size_t conversion_length(std::string_view text) {
  // Index 0 is the '%'. In "%02d" the flag loop takes '0', the width loop takes '2', and the
  // letter 'd' makes the length 4.
  size_t i = 1;
  while (i < text.size() && conversion_flags.find(text[i]) != std::string_view::npos) ++i;
  while (i < text.size() && is_digit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
  }
  while (i < text.size() && (text[i] == 'h' || text[i] == 'l')) ++i;
  if (i >= text.size() || conversion_letters.find(text[i]) == std::string_view::npos) return 0;
  return i + 1;
}

bool is_comment(std::string_view description) {
  while (!description.empty() && (description.front() == ' ' || description.front() == '-'))
    description.remove_prefix(1);
  return description.substr(0, 7) == "COMMENT";
}

}  // namespace

bool read_annotations(std::string_view source, std::vector<Annotation>* annotations,
                      std::string* problem) {
  annotations->clear();
  // The search resumes just after the '<', not after its '>', so a '<' within a description must
  // itself begin a well-formed annotation.
  for (size_t open = source.find('<'); open != std::string_view::npos;
       open = source.find('<', open + 1)) {
    const size_t close = source.find('>', open);
    const std::string_view inside =
        source.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    const size_t length = inside.empty() || inside[0] != '%' ? 0 : conversion_length(inside);
    // The order matters: inside[length] may be read only once length is known to be below the
    // size.
    if (close == std::string_view::npos || length == 0 || length >= inside.size() ||
        inside[length] != ' ') {
      *problem = "the annotation at '" + std::string(source.substr(open, 24)) +
                 "' is not of the form <%d - description>: a conversion, a blank, a "
                 "description and '>'";
      return false;
    }
    annotations->push_back({std::string(inside.substr(0, length)),
                            std::string(inside.substr(length + 1)),
                            is_comment(inside.substr(length + 1))});
  }
  return true;
}

std::string argument_format_of(const std::vector<Annotation>& annotations) {
  std::string format;
  for (size_t i = 0; i < annotations.size(); ++i)
    format += (i > 0 ? "~" : "") + annotations[i].conversion;
  return format;
}

int value_count_of(std::string_view argument_format) {
  // Values are one more than the separators, so "%d~%s" gives 2; an empty format would wrongly
  // count as 1 without this line.
  if (argument_format.empty()) return 0;
  return 1 + static_cast<int>(std::count(argument_format.begin(), argument_format.end(), '~'));
}

std::string lookup_form(std::string_view text) {
  std::string form;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '{' || c == '}') continue;
    // Both characters are consumed, so a written-out \n compares equal to a real line break, which
    // is copied unchanged below.
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      form += '\n';
      ++i;
      continue;
    }
    form += c;
  }
  return form;
}
