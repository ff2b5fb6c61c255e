#pragma once
// The editor run as a user runs it: the real program on the null video back end, in a scratch
// folder, with the data that the build made and no folder settings of the machine's own.

#include <gtest/gtest.h>

#include <string>

#include "tests/common/run_program.h"
#include "tests/common/test_environment.h"
#include "tests/plateshop/editor_run_environment.h"

class EditorRunTest : public testing::Test {
 protected:
  void SetUp() override {
    testing_support::set_editor_run_environment(environment_, folder_.path());
    environment_.set("LC_ALL", "C");
  }

  testing_support::ScratchFolder folder_;
  testing_support::ScopedEnvironment environment_;
};
