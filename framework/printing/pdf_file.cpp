#include "framework/printing/pdf_file.h"

#include <filesystem>

#include "base/atomic_file.h"
#include "framework/support/data_paths.h"

namespace {

constexpr std::size_t most_name_characters = 80;
// Names tried with " (2)", " (3)"... before giving up on a folder full of earlier prints.
constexpr int most_name_attempts = 100;

// A character that may stand in a file name on this system and on the game's: never a
// separator, a drive colon or a control character.
bool safe_in_file_name(unsigned char c) {
  switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|': return false;
    default: return c >= 0x20 && c != 0x7F;
  }
}

std::string safe_stem(std::string_view document_name) {
  std::string stem;
  for (const char c : document_name) {
    if (stem.size() == most_name_characters) break;
    stem += safe_in_file_name(static_cast<unsigned char>(c)) ? c : '_';
  }
  // A leading dot would hide the file, and "." or ".." would not name a file at all.
  const std::size_t start = stem.find_first_not_of(". ");
  stem = start == std::string::npos ? std::string() : stem.substr(start);
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
  return stem.empty() ? "document" : stem;
}

std::string with_attempt(const std::string& name, int attempt) {
  if (attempt == 1) return name;
  const std::size_t dot = name.rfind('.');
  return name.substr(0, dot) + " (" + std::to_string(attempt) + ")" + name.substr(dot);
}

}  // namespace

std::string pdf_file_name(std::string_view document_name, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return safe_stem(document_name) + " " + stamp + ".pdf";
}

std::optional<std::string> write_pdf_file(std::string_view document_name,
                                          std::span<const uint8_t> pdf, std::string& failure) {
  const std::string name = pdf_file_name(document_name, std::time(nullptr));
  for (int attempt = 1; attempt <= most_name_attempts; ++attempt) {
    const std::string path = make_path("MG3_TEMP", with_attempt(name, attempt).c_str());
    std::error_code error;
    if (std::filesystem::exists(path, error) || error) continue;
    if (!write_file_atomically(path, pdf, &failure)) {
      failure = path + ": " + failure;
      return std::nullopt;
    }
    return std::filesystem::absolute(path, error).string();
  }
  failure = "every name like " + name + " is taken in the MG3_TEMP folder";
  return std::nullopt;
}
