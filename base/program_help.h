#pragma once
// What each small program of the kit (the tools, benchmarks and test helpers) does with its
// arguments before anything else: "--help" prints its usage and what it does on standard output
// and ends it with 0; an argument that looks like an option the program does not know is refused
// with the usage on standard error and 1, so that it is never taken for a file or folder name
// (a name that starts with '-' is given as ./-name).

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string_view>

// The exit code to end the program with at once, or none when it goes on. `usage` is the
// "usage: ..." lines, `help` what follows them for --help; `options` the options it takes.
inline std::optional<int> answer_help(int argc, char** argv, const char* usage, const char* help,
                                      std::initializer_list<std::string_view> options = {}) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) != "--help") continue;
    std::fputs(usage, stdout);
    std::fputs(help, stdout);
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.size() < 2 || argument[0] != '-') continue;
    bool known = false;
    for (std::string_view option : options) known = known || argument == option;
    if (known) continue;
    std::fprintf(stderr, "unknown option '%s'\n", argv[i]);
    std::fputs(usage, stderr);
    return 1;
  }
  return std::nullopt;
}
