/*
 * Renders a key text, with its annotations and agreement groups, into a caller's buffer in the
 * current language. translate_into sets the leading blanks aside, looks up the rest and takes one
 * of two paths. With a translation, value_codes reads the agreement codes, value_texts prints the
 * values, and render_translation puts them at the translation's markers. Otherwise render_english
 * prints the key itself and resolve_groups settles the groups left in it. Both paths rely on one
 * argument order: first a code for each group of the key, then the values to print.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/language/grammar.h"
#include "framework/language/language.h"

namespace {

constexpr char value_marker = '\b';
constexpr size_t max_values = 10;
// Group resolution works on results shorter than this; longer ones are left as they are.
constexpr size_t group_resolution_limit = 1000;

bool is_group_opener(char c) {
  return c == '{' || c == '[';
}

// The key of the group whose opener is at `open`, and where the group ends (one past its "}").
// A group without its "}" runs to the end of the text.
std::string group_key(const std::string& text, size_t open, size_t* end) {
  // Both openers are closed by "}": "[x}" gives the key "x", while a "]" is an ordinary character
  // of the key.
  const size_t close = text.find('}', open + 1);
  const size_t stop = close == std::string::npos ? text.size() : close;
  *end = close == std::string::npos ? text.size() : close + 1;
  return text.substr(open + 1, stop - open - 1);
}

// The key as a plain format: annotations become their conversions, empty groups go, other
// groups stay for the agreement pass. Counts the groups, which each take a leading argument.
std::string plain_format(const std::string& key, size_t* groups) {
  std::string format;
  *groups = 0;
  for (size_t i = 0; i < key.size();) {
    const char c = key[i];
    if (c == '<') {
      const size_t close = key.find('>', i);
      const size_t end = close == std::string::npos ? key.size() : close;
      const size_t percent = key.find('%', i);
      // Also false when there is no "%" at all, since npos is never below end. An annotation "<%s
      // team>" leaves "%s"; one without a conversion vanishes.
      if (percent < end) {
        const size_t blank = key.find(' ', percent);
        format += key.substr(percent, std::min(blank, end) - percent);
      }
      i = close == std::string::npos ? key.size() : close + 1;
    } else if (is_group_opener(c)) {
      // Empty groups count too: they show nothing, but their codes still stand before the values
      // in the arguments.
      ++*groups;
      size_t end = 0;
      const std::string group = group_key(key, i, &end);
      if (!group.empty()) format += key.substr(i, end - i);
      i = end;
    } else {
      format += c;
      ++i;
    }
  }
  return format;
}

bool ends_word(char c) {
  return c == ' ' || c == '\n';
}

// Replaces the groups of an English rendering by the agreeing words.
std::string resolve_groups(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    if (!is_group_opener(text[i])) {
      out += text[i++];
      continue;
    }
    size_t end = 0;
    const std::string key = group_key(text, i, &end);
    // A group at the start or after a blank or newline belongs to the word behind it: "{a}b{c} d"
    // hands over the word "b" with pre key "a" and post key "c".
    if (i == 0 || ends_word(text[i - 1])) {
      size_t word_end = end;
      while (word_end < text.size() && text[word_end] != ' ' && !is_group_opener(text[word_end]))
        ++word_end;
      const std::string word = text.substr(end, word_end - end);
      std::string post;
      i = word_end;
      if (i < text.size() && is_group_opener(text[i])) post = group_key(text, i, &i);
      out += get_argument_string(word.c_str(), key.c_str(), post.c_str(), agreement_english,
                                 agreement_english);
    } else {
      // A group joined to earlier text belongs to the word already written. For "the b{c}" the
      // word "b" is taken back out of the output and replaced by the result for post key "c".
      const size_t start = out.find_last_of(" \n");
      const size_t word_start = start == std::string::npos ? 0 : start + 1;
      const std::string word = out.substr(word_start);
      out.erase(word_start);
      out +=
          get_argument_string(word.c_str(), "", key.c_str(), agreement_english, agreement_english);
      i = end;
    }
  }
  return out;
}

std::string render_english(const std::string& key, const TextArguments& arguments) {
  size_t groups = 0;
  const std::string format = plain_format(key, &groups);
  // Starting at groups skips the leading codes, which would otherwise be printed as values.
  std::string text = format_text(format, arguments, groups);
  if ((text.find('{') != std::string::npos || text.find('[') != std::string::npos) &&
      text.size() < group_resolution_limit)
    text = resolve_groups(text);
  return text;
}

struct ValueCodes {
  int first = agreement_unset;
  int second = agreement_unset;
  bool unset() const { return first == agreement_unset && second == agreement_unset; }
};

// The agreement codes of each value: a group right after an annotation belongs to that value
// (second code); any other group to the next annotation's value (first code).
std::vector<ValueCodes> value_codes(const std::string& key, const TextArguments& arguments,
                                    size_t* leading) {
  std::vector<ValueCodes> codes(max_values);
  int slot = -1;
  *leading = 0;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '<') ++slot;
    if (!is_group_opener(key[i])) continue;
    // The low byte is read as signed, so 0x102 gives 2 and 255 gives -1.
    const int code = *leading < arguments.size()
                         ? static_cast<int8_t>(arguments[*leading].integer() & 0xFF)
                         : agreement_unset;
    // Counted even if the argument is missing or the slot is out of range, because the values
    // start after the codes of all groups.
    ++*leading;
    const bool after_annotation = i > 0 && key[i - 1] == '>';
    // In "{}<%s a>{} beat {}<%s b>{}" the four codes become first and second of value 0, then
    // first and second of value 1, and leading ends at 4.
    const int target = after_annotation ? slot : slot + 1;
    if (target < 0 || target >= int(max_values)) continue;
    (after_annotation ? codes[size_t(target)].second : codes[size_t(target)].first) = code;
  }
  return codes;
}

std::vector<std::string> value_texts(const TEXT_RECORD& record, const TextArguments& arguments,
                                     size_t leading) {
  const std::string values = format_text(record.argument_format, arguments, leading);
  std::vector<std::string> texts;
  size_t start = 0;
  while (texts.size() < max_values) {
    const size_t tilde = values.find('~', start);
    // The record's format prints all values as one text parted by "~": "%s~%d" with "Ajax" and 3
    // gives "Ajax~3", split into two values. An empty text still gives one empty value.
    texts.push_back(
        values.substr(start, tilde == std::string::npos ? std::string::npos : tilde - start));
    if (tilde == std::string::npos) break;
    start = tilde + 1;
  }
  return texts;
}

std::string render_translation(const std::string& key, const TEXT_RECORD& record,
                               const TextArguments& arguments) {
  size_t leading = 0;
  const std::vector<ValueCodes> codes = value_codes(key, arguments, &leading);
  const std::vector<std::string> values = value_texts(record, arguments, leading);
  const std::string& translation = record.translation;
  std::string out;
  std::string pre_key;
  size_t marker = 0;
  for (size_t i = 0; i < translation.size();) {
    const char c = translation[i];
    if (c == ' ') {
      // A pre key reaches only a value in the same run of characters; a blank ends its hold.
      pre_key.clear();
      out += c;
      ++i;
    } else if (is_group_opener(c)) {
      pre_key = group_key(translation, i, &i);
    } else if (c == value_marker) {
      ++i;
      // The translation may place values in another order than the key: an order of 1, 0 shows the
      // second value at the first marker.
      const int v = marker < max_values ? record.argument_order[marker] : -1;
      ++marker;
      const bool known = v >= 0 && size_t(v) < values.size();
      const std::string value = known ? values[size_t(v)] : "";
      // A known index is below values.size(), which is at most max_values, the size of codes. A
      // value without codes goes out bare.
      if (!known || codes[size_t(v)].unset()) {
        out += value;
        continue;
      }
      std::string post_key;
      if (i < translation.size() && is_group_opener(translation[i]))
        post_key = group_key(translation, i, &i);
      out += get_argument_string(value.c_str(), pre_key.c_str(), post_key.c_str(),
                                 static_cast<int8_t>(codes[size_t(v)].first),
                                 static_cast<int8_t>(codes[size_t(v)].second));
      if (i < translation.size() && translation[i] == ' ') pre_key.clear();
    } else if (c == '%' && i + 1 < translation.size() && translation[i + 1] == '%') {
      out += '%';
      i += 2;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

char* translate_into(char* destination, size_t capacity, const char* text,
                     const TextArguments& arguments) {
  if (!destination || capacity == 0) return destination;
  // The text is copied here and a TextArgument holds its own copy, so the destination may be the
  // buffer that either came from.
  const std::string whole = text ? text : "";
  // This is npos for an empty or all-blank text; the minimum below then makes the whole text the
  // indent and the key empty.
  const size_t blanks = whole.find_first_not_of(' ');
  const std::string indent = whole.substr(0, std::min(blanks, whole.size()));
  const std::string key = whole.substr(indent.size());

  TEXT_RECORD record;
  const int language = get_language();
  const bool translated =
      language > 0 && find_text(&record, key.c_str()) && !record.translation.empty();
  const std::string rendered = indent + (translated ? render_translation(key, record, arguments)
                                                    : render_english(key, arguments));
  // A longer result is cut to leave room for the terminator, so a capacity of 1 gives an empty
  // string.
  const size_t length = std::min(rendered.size(), capacity - 1);
  std::memcpy(destination, rendered.data(), length);
  destination[length] = '\0';
  return destination;
}
