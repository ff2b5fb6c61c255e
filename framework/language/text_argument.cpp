/*
 * Formats texts whose format string comes from data, with the argument's own type deciding how a
 * value is read. format_text walks the format, read_conversion parses each conversion, and
 * print_one rebuilds it from the checked parts before calling snprintf. The accessors of
 * TextArgument convert between kinds, so a conversion that does not fit its argument still gets a
 * value of the C type it expects.
 */
#include "framework/language/text_argument.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// A translated text may ask for a whole number where the program passes a real one: the value
// saturates at the ends of the range (a cast would be undefined there), and NaN reads as 0.
int64_t integer_from_real(double value) {
  // A double cannot hold 2^63 - 1, so the literal rounds up to 2^63. Hence >= at the top, while
  // -2^63 itself is still in range and needs only < below.
  constexpr double limit = 9223372036854775807.0;  // 2^63, the first value beyond the range
  if (std::isnan(value)) return 0;
  if (value >= limit) return std::numeric_limits<int64_t>::max();
  if (value < -limit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace

int64_t TextArgument::integer() const {
  switch (kind_) {
    case Kind::integer: return integer_;
    case Kind::real: return integer_from_real(real_);
    case Kind::text: return 0;
  }
  return 0;
}

double TextArgument::real() const {
  switch (kind_) {
    case Kind::integer: return static_cast<double>(integer_);
    case Kind::real: return real_;
    case Kind::text: return 0;
  }
  return 0;
}

std::string TextArgument::text() const {
  switch (kind_) {
    case Kind::integer: return std::to_string(integer_);
    case Kind::real: return std::to_string(real_);
    case Kind::text: return text_;
  }
  return "";
}

namespace {

// Widths and precisions beyond this are cut: no text of the framework needs more.
constexpr int max_field = 500;

struct Conversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  char type = 0;
  bool starred = false;  // a '*' width or precision, which takes no part here
  size_t length = 0;     // characters of the format it spans
};

int read_number(const std::string& format, size_t& i) {
  int value = 0;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
    // Cutting at every digit keeps the product small: "9999" runs 9, 99, 500, 500, so no length of
    // digits can overflow the int.
    value = std::min(value * 10 + (format[i] - '0'), max_field);
    ++i;
  }
  return value;
}

// Reads the conversion that starts with the '%' at `start`.
Conversion read_conversion(const std::string& format, size_t start) {
  Conversion c;
  size_t i = start + 1;
  while (i < format.size() && std::strchr("-+ #0", format[i])) c.flags += format[i++];
  if (i < format.size() && format[i] == '*')
    c.starred = true, ++i;
  else
    c.width =
        i < format.size() && format[i] >= '0' && format[i] <= '9' ? read_number(format, i) : -1;
  if (i < format.size() && format[i] == '.') {
    ++i;
    if (i < format.size() && format[i] == '*')
      c.starred = true, ++i;
    else
      c.precision = read_number(format, i);
  }
  while (i < format.size() && std::strchr("hlLqjzt", format[i])) ++i;
  c.type = i < format.size() ? format[i++] : 0;
  // At least 1, even for a lone "%" at the end, so the loop in format_text moves on.
  c.length = i - start;
  return c;
}

std::string print_one(const Conversion& c, const TextArgument& argument) {
  std::string single_format = "%" + c.flags;
  if (c.width >= 0) single_format += std::to_string(c.width);
  if (c.precision >= 0) single_format += "." + std::to_string(c.precision);
  // Room for the widest number: the largest double has 309 digits in "%f", and with sign, point
  // and 500 decimals that makes 811 characters. A longer text is cut by snprintf.
  char out[2 * max_field + 64];
  switch (c.type) {
    case 'd':
    case 'i':
      // The format's own length modifiers were skipped while parsing; "ll" always matches the
      // 64-bit argument passed here.
      std::snprintf(out, sizeof(out), (single_format + "lld").c_str(),
                    static_cast<long long>(argument.integer()));
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      std::snprintf(out, sizeof(out), (single_format + "ll" + c.type).c_str(),
                    static_cast<unsigned long long>(argument.integer()));
      break;
    case 'c':
      std::snprintf(out, sizeof(out), (single_format + "c").c_str(),
                    static_cast<int>(argument.integer()));
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
      std::snprintf(out, sizeof(out), (single_format + c.type).c_str(), argument.real());
      break;
    case 's':
      std::snprintf(out, sizeof(out), (single_format + "s").c_str(), argument.text().c_str());
      break;
    default: return "";
  }
  return out;
}

bool takes_argument(char type) {
  // The test for 0 comes first because strchr would find the string's terminator.
  return type && std::strchr("diuoxXceEfFgGs", type);
}

}  // namespace

std::string format_text(const std::string& format, const TextArguments& arguments,
                        size_t first_argument) {
  std::string out;
  size_t next = first_argument;
  for (size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    const Conversion c = read_conversion(format, i);
    i += c.length;
    // These print nothing and leave next alone, so the following conversion takes the argument.
    if (c.starred || !takes_argument(c.type)) continue;
    if (next < arguments.size()) out += print_one(c, arguments[next]);
    ++next;
  }
  return out;
}
