#include "base/shared_library.h"

#include <dlfcn.h>

namespace {

std::string loader_error(const char* fallback) {
  const char* text = dlerror();
  return text && *text ? text : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* soname) {
  // Bound lazily, as the loader binds a linked library; local, so that its names never stand in
  // for another library's. A function we need and it lacks shows in find(), not in a call.
  handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle_) why_not_ = loader_error("the library could not be opened");
}

void* SharedLibrary::find_symbol(const char* name) {
  if (!handle_) return nullptr;
  dlerror();
  void* const symbol = dlsym(handle_, name);
  if (!symbol) why_not_ = loader_error((std::string("no function ") + name).c_str());
  return symbol;
}
