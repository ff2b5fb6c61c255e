#include <windows.h>

#include "base/shared_library.h"

namespace {

// The loader's reason as the other systems' loaders give it: the name, then what went wrong.
std::string loader_error(const char* name, const char* what) {
  return std::string(name) + ": " + what + " (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

SharedLibrary::SharedLibrary(const char* soname) {
  handle_ = reinterpret_cast<void*>(LoadLibraryA(soname));
  if (!handle_) why_not_ = loader_error(soname, "the library could not be opened");
}

void* SharedLibrary::find_symbol(const char* name) {
  if (!handle_) return nullptr;
  void* const symbol =
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
  if (!symbol) why_not_ = loader_error(name, "no such function");
  return symbol;
}
