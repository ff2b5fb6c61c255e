#pragma once
// A fresh scratch folder as the current directory for every test, with the folder settings
// cleared from the environment and the process-wide state of the support library reset. All of
// it is put back afterwards.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "framework/support/data_paths.h"
#include "framework/support/failure_reports.h"
#include "framework/support/message_log.h"
#include "framework/support/process_state.h"
#include "tests/common/test_environment.h"

using testing_support::names_in;
using testing_support::read_file;
using testing_support::read_lines;
using testing_support::write_file;

class SupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : testing_support::folder_setting_names) {
      environment_.set(name, std::nullopt);
    }
    reset_support_state();
  }

  void TearDown() override { reset_support_state(); }

  // Sets (or, with nullopt, removes) an environment variable until the test ends.
  void set_env(const std::string& name, const std::optional<std::string>& value) {
    environment_.set(name, value);
  }

 private:
  static void reset_support_state() {
    keep_command_line("");
    set_installed_data_folders({});
    restart_message_log();
    set_failure_handlers({});
    input_state = {};
  }

  testing_support::ScopedEnvironment environment_;
  testing_support::ScratchFolder scratch_;
};
