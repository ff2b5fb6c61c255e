#pragma once
// The place in the source that a report names: file, line and function of the caller. Taken as a
// default argument, `SourcePlace::current()` gives the place of the call that left it out, as the
// compiler built-ins it is made of do for every compiler the kit builds with.

struct SourcePlace {
  const char* file = "";
  int line = 0;
  const char* function = "";

  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE(),
                                       const char* function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};
