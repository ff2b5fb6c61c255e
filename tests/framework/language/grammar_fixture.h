#pragma once
// Agreement tests: a language made current without a database, reports caught in a scratch
// folder, and a box that records what it would have shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/language/grammar.h"
#include "framework/language/language.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"
#include "tests/common/test_environment.h"

class GrammarTest : public testing::Test {
 protected:
  void SetUp() override {
    environment_.set("MG3_DEBUG", std::nullopt);
    restart_message_log();
    boxes().clear();
    FailureHandlers handlers;
    handlers.show_box = [](const char* title, const char* text) {
      boxes().push_back(std::string(title) + ": " + text);
    };
    set_failure_handlers(handlers);
  }
  void TearDown() override {
    set_failure_handlers({});
    select_language_without_texts(-1);
  }

  static std::vector<std::string>& boxes() {
    static std::vector<std::string> shown;
    return shown;
  }

  // get_argument_string in `language`, as a string.
  static std::string agree(int language, const char* word, const char* pre, const char* post,
                           int first = -1, int second = -1) {
    select_language_without_texts(language);
    return get_argument_string(word, pre, post, static_cast<int8_t>(first),
                               static_cast<int8_t>(second));
  }

  testing_support::ScratchFolder folder_;
  testing_support::ScopedEnvironment environment_;
};
