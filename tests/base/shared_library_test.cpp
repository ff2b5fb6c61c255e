/*
 * Opens the system's maths library by name, calls a function found in it, then checks how a
 * missing function and a missing library are reported. Both failures must leave the caller's
 * function pointer null and a reason that holds the missing name.
 */
#include "base/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#if defined(_WIN32)
constexpr const char* maths_library = "msvcrt.dll";
#else
constexpr const char* maths_library = "libm.so.6";
#endif

TEST(SharedLibrary, FindsTheFunctionsOfALibraryOpenedByItsSoname) {
  SharedLibrary library(maths_library);
  ASSERT_TRUE(library.is_open()) << library.why_not();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(library.find("cos", cosine)) << library.why_not();
  EXPECT_EQ(cosine(0.0), 1.0);

  // A function the library lacks leaves a null pointer and the loader's reason naming it.
  EXPECT_FALSE(library.find("no_such_function_here", cosine));
  // The pointer still held cos from the search above, so the failed search itself must have
  // cleared it.
  EXPECT_EQ(cosine, nullptr);
  EXPECT_NE(library.why_not().find("no_such_function_here"), std::string::npos)
      << library.why_not();
}

TEST(SharedLibrary, AMissingLibrarySaysWhichAndFindsNothing) {
  SharedLibrary library("libkit-no-such-library.so.7");
  EXPECT_FALSE(library.is_open());
  EXPECT_NE(library.why_not().find("libkit-no-such-library.so.7"), std::string::npos)
      << library.why_not();
  int (*function)() = nullptr;
  EXPECT_FALSE(library.find("main", function));
  EXPECT_EQ(function, nullptr);
}

}  // namespace
