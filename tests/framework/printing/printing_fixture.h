#pragma once
// A scratch folder for printed pages, a message log beside them, and pdftotext to read them back.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/test_environment.h"

class PrintingFixture : public testing::Test {
 protected:
  PrintingFixture();

  // The PDF files printed so far into the MG3_TEMP folder.
  std::vector<std::filesystem::path> printed_files() const;
  // The one PDF printed so far; fails the test when there is not exactly one.
  std::filesystem::path printed_file() const;
  std::string message_log() const;

  testing_support::ScratchFolder scratch_;
  testing_support::ScopedEnvironment environment_;
  std::filesystem::path prints_;
};

// The text of each page of `pdf`, as pdftotext lays it out: the page's non-blank lines, their
// left margin removed.
std::vector<std::vector<std::string>> pages_of(const std::filesystem::path& pdf);

// Every word of `pdf` with its box, in points.
struct WordBox {
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string word;
};
std::vector<WordBox> words_of(const std::filesystem::path& pdf);
