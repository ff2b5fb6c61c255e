/*
 * Sends print jobs into a scratch folder and turns the resulting PDF files back into text that
 * tests can compare. The constructor sets the environment and then restarts the message log, so
 * both are in place before a test prints. Tests then find the files through the fixture and pass
 * their paths to the free functions, which run pdftotext and parse its output: one gives lines by
 * page, the other gives words with their boxes.
 */
#include "tests/framework/printing/printing_fixture.h"

#include <algorithm>
#include <regex>
#include <sstream>

#include "framework/support/message_log.h"
#include "tests/common/run_program.h"

namespace fs = std::filesystem;

// `prints_` is built from `scratch_`, which therefore has to stay declared before it in the class.
PrintingFixture::PrintingFixture() : prints_(scratch_.path() / "prints") {
  fs::create_directory(prints_);
  // Inherited folder settings are cleared first, so that the two set below are not wiped again.
  for (const std::string& setting : testing_support::folder_setting_names)
    environment_.set(setting, std::nullopt);
  environment_.set("MG3_TEMP", prints_.string());
  environment_.set("MG3_DEBUG", scratch_.path().string());
  // No print server answers on a socket that does not exist, so pages go to a file whatever
  // this machine has set up.
  environment_.set("CUPS_SERVER", (scratch_.path() / "no-server.sock").string());
  environment_.set("PLATESHOP_PRINTER", std::nullopt);
  environment_.set("PRINTER", std::nullopt);
  environment_.set("LPDEST", std::nullopt);
  // Restarted only after MG3_DEBUG is set, so the log goes to the scratch folder, where
  // message_log() reads msg.out.
  restart_message_log();
}

std::vector<fs::path> PrintingFixture::printed_files() const {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(prints_))
    if (entry.path().extension() == ".pdf") files.push_back(entry.path());
  // A directory is listed in no particular order, so sorting keeps results repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

fs::path PrintingFixture::printed_file() const {
  const std::vector<fs::path> files = printed_files();
  // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and an
  // empty path may be returned.
  EXPECT_EQ(files.size(), 1u);
  return files.empty() ? fs::path() : files.front();
}

std::string PrintingFixture::message_log() const {
  return testing_support::read_file(scratch_.path() / "msg.out");
}

namespace {

std::string pdftotext(const std::vector<std::string>& arguments) {
  const testing_support::ProgramRun run = testing_support::run_program(PDFTOTEXT, arguments);
  EXPECT_EQ(run.exit_code, 0) << run.error_output;
  return run.output;
}

std::string trimmed(const std::string& line) {
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  return line.substr(start, line.find_last_not_of(' ') - start + 1);
}

}  // namespace

std::vector<std::vector<std::string>> pages_of(const fs::path& pdf) {
  std::vector<std::vector<std::string>> pages;
  std::stringstream text(pdftotext({"-layout", pdf.string(), "-"}));
  std::string page;
  // pdftotext ends every page with a form feed.
  while (std::getline(text, page, '\f')) {
    // Reaching the end here means no form feed followed the text, so it is a remainder and not a
    // page.
    if (text.eof()) break;
    // Added before its lines are read, so a blank page still counts.
    pages.emplace_back();
    std::stringstream lines(page);
    for (std::string line; std::getline(lines, line);)
      if (!trimmed(line).empty()) pages.back().push_back(trimmed(line));
  }
  return pages;
}

std::vector<WordBox> words_of(const fs::path& pdf) {
  // Kept in a named string because the regex iterators point into it throughout the loop.
  const std::string html = pdftotext({"-bbox", pdf.string(), "-"});
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<WordBox> words;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                     std::stod((*it)[4]), (*it)[5]});
  return words;
}
