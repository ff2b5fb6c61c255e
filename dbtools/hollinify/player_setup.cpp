/*
 * Builds a new text for the configuration file with its season years shifted, and stages it on
 * disk without touching the current file. prepare_player_setup reads the whole file, passes it
 * through adjusted_player_setup, which calls replace_year once per year, and writes the result to
 * an AtomicFile. The caller receives that object only on success and must install it to make the
 * change take effect.
 */
#include "dbtools/hollinify/player_setup.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dbtools/common/console.h"

namespace {

constexpr const char* player_setup_name = "player_setup.cfg";
constexpr const char* first_line = "# Modified by MGDBHollinify\n";
constexpr const char* last_line = "\"ARSE\"\n";

}  // namespace

void replace_year(std::string& text, int32_t from, int32_t to) {
  // The range guarantees a four-digit pattern, so at + 2 and at + 3 are its last two digits.
  if (from < 2000 || from > 2099) return;
  const std::string pattern = std::to_string(from);
  // Adding 100 keeps the result within 0 to 99 for a negative year too; 2010 gives 10, written as
  // '1' and '0'.
  const int32_t digits = ((to % 100) + 100) % 100;
  for (size_t at = text.find(pattern); at != std::string::npos;
       at = text.find(pattern, at + pattern.size())) {
    text[at + 2] = static_cast<char>('0' + digits / 10);
    text[at + 3] = static_cast<char>('0' + digits % 10);
  }
}

std::string adjusted_player_setup(std::string_view content, int32_t start_year, int32_t season) {
  std::string text = first_line;
  text += content;
  // The mark must be a line of its own even when the file's last line has no line feed.
  if (!content.empty() && content.back() != '\n') text += '\n';
  text += last_line;
  // From 2001 to 2002, the passes are 2003 to 2004, 2002 to 2003, then 2001 to 2002. In ascending
  // order, 2001 would end up as 2004.
  const bool forward = start_year >= season;
  for (int32_t k : {0, 1, 2}) {
    const int32_t later = forward ? 2 - k : k;
    replace_year(text, season + later, start_year + later);
  }
  return text;
}

PlayerSetupStep prepare_player_setup(const std::string& folder, int32_t start_year, int32_t season,
                                     std::unique_ptr<AtomicFile>* pending) {
  const std::filesystem::path path =
      file_in_folder(folder, player_setup_name)
          .value_or(std::filesystem::path(folder) / player_setup_name);
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    emit_warning("%s not found; it is left as it is\n", path.string().c_str());
    return PlayerSetupStep::missing;
  }
  std::ifstream file(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A failed open leaves content empty; without this test a file holding only the two marks would
  // be prepared.
  if (!file.good() && !file.eof()) {
    emit_error("Cannot read %s: %s\n", path.string().c_str(), std::strerror(errno));
    return PlayerSetupStep::failed;
  }
  const std::string text = adjusted_player_setup(content, start_year, season);
  auto written = std::make_unique<AtomicFile>(path);
  // On failure the new AtomicFile is destroyed on return and pending keeps what it held.
  if (!written->write(text.data(), text.size()) || !written->finish()) {
    emit_error("Cannot write a new %s: %s\n", path.string().c_str(), written->failure().c_str());
    return PlayerSetupStep::failed;
  }
  *pending = std::move(written);
  return PlayerSetupStep::prepared;
}
