#pragma once
// A shared library opened by its soname while the program runs, rather than by the loader before
// main: a back end that most runs never use (a window, a printer) then costs its loading and
// relocation only to the runs that use it.

#include <string>

class SharedLibrary {
 public:
  // Opens `soname`, e.g. "libcairo.so.2"; is_open() tells whether that worked. The library is
  // never closed, so the functions found in it stay valid for the rest of the process.
  explicit SharedLibrary(const char* soname);

  bool is_open() const { return handle_ != nullptr; }

  // Sets `function` to the library's function `name`. False, with the reason in why_not(), when
  // the library is not open or has no such function.
  template <typename Function>
  bool find(const char* name, Function*& function) {
    void* const symbol = find_symbol(name);
    function = reinterpret_cast<Function*>(symbol);
    return symbol != nullptr;
  }

  // What the dynamic loader said when opening the library or finding a function last failed.
  const std::string& why_not() const { return why_not_; }

 private:
  void* find_symbol(const char* name);

  void* handle_ = nullptr;
  std::string why_not_;
};

// The function table of a library opened on first use: `functions` when the library opened and
// had all of them, else the reason.
template <typename Functions>
struct LoadedFunctions {
  Functions functions;
  std::string why_not;  // empty when loaded

  // The functions, or null with the reason in `why` (when given).
  const Functions* get(std::string* why) const {
    if (why_not.empty()) return &functions;
    if (why) *why = why_not;
    return nullptr;
  }
};
