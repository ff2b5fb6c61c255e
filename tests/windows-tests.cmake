# The tests of the Windows build: the suites whose subject runs on Windows, cross-built with
# GoogleTest from the sources Debian installs, and run under Wine (scripts/run-windows-tests).
# The database tools' suites drive the console through pseudo-terminals and resource limits,
# which Windows lacks; their programs are compared whole with the Linux build's instead
# (scripts/compare-windows-tools).
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# It names its targets GTest::gtest and the like itself.
foreach(library gtest gtest_main gmock gmock_main)
  target_compile_options(${library} PRIVATE -w)
endforeach()
include(GoogleTest)
# Tests are listed when they run, not when they are built: listing runs each program under Wine,
# whose start can take longer than the listing is given by default.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
macro(gtest_discover_tests target)
  _gtest_discover_tests(${target} ${ARGN} DISCOVERY_TIMEOUT 120)
endmacro()

# Paths compiled into the tests are read by Windows programs: under Wine, the host's / is Z:.
set(KIT_TEST_PATH_PREFIX "Z:")
set(KIT_DATA_DIR "Z:${KIT_DATA_DIR}")

add_library(test_support STATIC common/run_program.cpp common/run_program_win32.cpp
                                 common/test_environment.cpp)
target_link_libraries(test_support PUBLIC GTest::gtest)

add_subdirectory(base)
add_subdirectory(framework/platform)
add_subdirectory(framework/printing)
add_subdirectory(framework/sound)
add_subdirectory(framework/network)
add_subdirectory(exepatcher)
