#pragma once
// The values that a text's annotations show, held with their type, so that a format read from a
// data file can never make the program read a value as something it is not.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

class TextArgument {
 public:
  enum class Kind { integer, real, text };

  template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
  TextArgument(T value) : kind_(Kind::integer), integer_(static_cast<int64_t>(value)) {}
  template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  TextArgument(T value) : kind_(Kind::real), real_(static_cast<double>(value)) {}
  TextArgument(const char* value) : kind_(Kind::text), text_(value ? value : "") {}
  TextArgument(char* value) : TextArgument(static_cast<const char*>(value)) {}
  TextArgument(const std::string& value) : kind_(Kind::text), text_(value) {}

  Kind kind() const { return kind_; }
  int64_t integer() const;  // a text reads as 0
  double real() const;
  std::string text() const;  // a number reads as its decimal digits

 private:
  Kind kind_;
  int64_t integer_ = 0;
  double real_ = 0;
  std::string text_;
};

using TextArguments = std::vector<TextArgument>;

// Formats `format` by the formatted-print rules with `arguments`, one conversion taking one
// argument in order. Conversions without an argument print nothing; "%n" and "*" widths are
// never honoured.
std::string format_text(const std::string& format, const TextArguments& arguments,
                        size_t first_argument = 0);
