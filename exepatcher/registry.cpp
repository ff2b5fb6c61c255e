// The text of a Wine registry file, and the game's executables from its install folder.

#include "exepatcher/registry.h"

#include "base/ascii_case.h"
#include "base/windows_1252.h"

#include <cctype>
#include <cstdint>
#include <sstream>
#include <vector>

namespace exepatcher {
namespace {

namespace fs = std::filesystem;

// One code point as a Windows-1252 byte, '?' when the code page has none.
char to_cp1252(char32_t code) {
  const int byte = windows_1252_from_code_point(code);
  return byte < 0 ? '?' : static_cast<char>(byte);
}

// Decodes one UTF-8 sequence at `text[at]`; a stray byte stands for itself in Windows-1252.
char32_t next_code_point(const std::string& text, std::size_t& at) {
  return decode_utf8(text, at).code_point;
}

// Reads up to `limit` digits of `base` at `text[at]`; none when there is no digit.
std::optional<char32_t> read_digits(const std::string& text, std::size_t& at, int base, int limit) {
  char32_t value = 0;
  int count = 0;
  while (count < limit && at < text.size()) {
    const char c = text[at];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    value = value * base + digit;
    ++at;
    ++count;
  }
  if (count == 0) return std::nullopt;
  return value;
}

// The character an escape stands for; `at` is just after the backslash.
char32_t read_escape(const std::string& text, std::size_t& at) {
  if (at >= text.size()) return '\\';
  const char c = text[at++];
  switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'a': return '\a';
    case 'b': return '\b';
    case 'e': return 0x1B;
    case 'f': return '\f';
    case 'v': return '\v';
    case 'x': return read_digits(text, at, 16, 4).value_or('x');
    default: break;
  }
  if (c >= '0' && c <= '7') {
    --at;
    return *read_digits(text, at, 8, 3);
  }
  return static_cast<unsigned char>(c);
}

// Unescapes a quoted text that starts at `text[at]` (on the opening quote); none when it is not
// closed. `at` ends after the closing quote.
std::optional<std::string> read_quoted(const std::string& text, std::size_t& at) {
  if (at >= text.size() || text[at] != '"') return std::nullopt;
  ++at;
  std::string out;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '"') {
      ++at;
      return out;
    }
    char32_t code;
    if (c == '\\') {
      ++at;
      code = read_escape(text, at);
    } else {
      code = next_code_point(text, at);
    }
    out += to_cp1252(code);
  }
  return std::nullopt;
}

// Unescapes a key name (the text between the brackets of a section line).
std::string unescape_key(const std::string& raw) {
  std::string out;
  for (std::size_t at = 0; at < raw.size();) {
    if (raw[at] == '\\') {
      ++at;
      out += to_cp1252(read_escape(raw, at));
    } else {
      out += to_cp1252(next_code_point(raw, at));
    }
  }
  return out;
}

// Registry names compare without regard to ASCII case.
bool same_name(const std::string& a, const std::string& b) {
  return equal_ignoring_case(a, b);
}

// The unescaped key name of a section line "[name] stamp", or none for another line.
std::optional<std::string> section_name(const std::string& line) {
  if (line.empty() || line[0] != '[') return std::nullopt;
  std::size_t close = std::string::npos;
  for (std::size_t at = 1; at < line.size(); ++at) {
    if (line[at] == '\\') {
      ++at;
    } else if (line[at] == ']') {
      close = at;
      break;
    }
  }
  if (close == std::string::npos) return std::nullopt;
  return unescape_key(line.substr(1, close - 1));
}

// The lines of a .reg text, continuation lines (ending in a backslash) joined.
std::vector<std::string> logical_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line, pending;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    pending += pending.empty() || first == std::string::npos ? line : line.substr(first);
    if (!pending.empty() && pending.back() == '\\' && pending[0] != '[') {
      pending.pop_back();
      continue;
    }
    lines.push_back(pending);
    pending.clear();
  }
  if (!pending.empty()) lines.push_back(pending);
  return lines;
}

// The string of a value's data ("text" or str(2):"text"); none for other types.
std::optional<std::string> string_data(const std::string& line, std::size_t at) {
  if (line.compare(at, 7, "str(2):") == 0) at += 7;
  auto text = read_quoted(line, at);
  if (!text) return std::nullopt;
  // A string value ends at its first zero, as the registry hands it out.
  if (auto zero = text->find('\0'); zero != std::string::npos) text->resize(zero);
  return text;
}

// The name of a value line ("@" is the default value) and where its data begins.
std::optional<std::pair<std::string, std::size_t>> value_name(const std::string& line) {
  std::size_t at = 0;
  std::string name;
  if (line.compare(0, 2, "@=") == 0) {
    at = 1;
  } else {
    auto quoted = read_quoted(line, at);
    if (!quoted) return std::nullopt;
    name = *quoted;
  }
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  return std::make_pair(name, at + 1);
}

// The key itself, and its place under Wow6432Node (a 32-bit program's view of HKLM\Software).
bool key_matches(const std::string& section, const std::string& key) {
  if (same_name(section, key)) return true;
  const std::string software = "Software\\";
  if (key.size() < software.size() || !same_name(key.substr(0, software.size()), software))
    return false;
  return same_name(section, software + "Wow6432Node\\" + key.substr(software.size()));
}

}  // namespace

RegKeyLookup read_reg_string(const std::string& reg_text, const std::string& key,
                             const std::string& name) {
  RegKeyLookup result;
  bool inside = false;
  for (const auto& line : logical_lines(reg_text)) {
    if (auto section = section_name(line)) {
      if (inside) break;
      inside = key_matches(*section, key);
      result.key_found = result.key_found || inside;
      continue;
    }
    if (!inside) continue;
    const auto named = value_name(line);
    if (!named || !same_name(named->first, name)) continue;
    result.value = string_data(line, named->second);
    break;
  }
  return result;
}

GamePaths find_game_paths(const fs::path& prefix) {
  GamePaths paths;
  const auto install = find_install_folder(prefix);
  paths.key_found = install.key_found;
  if (!install.folder) return paths;
  const auto executable = map_windows_path(prefix, *install.folder + "\\Mg0102.exe");
  const auto editor = map_windows_path(prefix, *install.folder + "\\Editor\\Mg0102ed.exe");
  if (!executable || !editor) return paths;
  paths.executable = executable->string();
  paths.editor = editor->string();
  return paths;
}

}  // namespace exepatcher
