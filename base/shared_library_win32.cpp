#include <windows.h>

#include "base/shared_library.h"

namespace {

std::string loader_error(const char* what) {
  return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

SharedLibrary::SharedLibrary(const char* soname) {
  handle_ = reinterpret_cast<void*>(LoadLibraryA(soname));
  if (!handle_) why_not_ = loader_error("the library could not be opened");
}

void* SharedLibrary::find_symbol(const char* name) {
  if (!handle_) return nullptr;
  void* const symbol =
      reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
  if (!symbol) why_not_ = loader_error((std::string("no function ") + name).c_str());
  return symbol;
}
