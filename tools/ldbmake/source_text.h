#pragma once
// What the English source texts of the program say about their values: each annotation
// "<%d - description>" stands for one value, and the database record of a text carries the
// conversions of its values joined by "~" as its argument format.

#include <string>
#include <string_view>
#include <vector>

struct Annotation {
  std::string conversion;   // "%d", "%02d", "%s" ...
  std::string description;  // what follows the blank, for the translator
  bool comment = false;     // "<%s - COMMENT - ...>": a note that is given an empty value
};

// Finds the annotations of `source` in order. False, with `problem` set, when a '<' does not
// begin a well-formed annotation: a conversion of the formatted-print family, a blank, a
// description and a closing '>'.
bool read_annotations(std::string_view source, std::vector<Annotation>* annotations,
                      std::string* problem);

// The argument format of the annotations: their conversions joined by "~".
std::string argument_format_of(const std::vector<Annotation>& annotations);

// The number of values that an argument format renders.
int value_count_of(std::string_view argument_format);

// The form in which texts are compared when a text is looked up: blanks, "{" and "}" removed,
// and a backslash followed by "n" read as a line break.
std::string lookup_form(std::string_view text);
