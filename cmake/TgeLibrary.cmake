# tge_precompile_std_headers(NAME [headers...]): the standard headers most
# engine sources include, and any given, parsed once per target: they make
# up most of what a source file's compilation reads.
function(tge_precompile_std_headers name)
  target_precompile_headers(${name} PRIVATE ${ARGN} <algorithm> <array> <cmath> <cstdint> <cstring> <functional>
                            <limits> <memory> <optional> <span> <string> <string_view> <type_traits> <vector>)
endfunction()

# tge_headers(NAME headers...): the headers a library's users include, by
# their path from the project root. The root is on the include path of what
# links the library in this build; the package installs the headers under
# include/tge, which its targets then have on theirs.
function(tge_headers name)
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR} FILES ${ARGN})
endfunction()

# tge_library(NAME folder [DEPS targets...]): one static library per source
# folder, holding every .cpp below it, with its headers (tge_headers).
function(tge_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  tge_headers(${name} ${headers})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  tge_precompile_std_headers(${name})
  # The fuzz targets link the libraries, so they carry the coverage
  # libFuzzer steers by; elsewhere the sanitizer runtime takes its calls.
  if(TGE_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

option(TGE_UNITY_TESTS "Compile the test sources of an executable in unity groups" ON)

# Every CTest entry runs under the hang guard (tests/support/tge_hang_guard.cpp),
# so that a hung test (once seen inside a sanitizer's deadlock detector on a
# GL driver's thread) fails its entry instead of holding up the run for good.
# The guard ends an entry whose processes use next to no processor time for
# five minutes, as a hang does; a busy machine only slows a test, never
# stops it. Its wall bound, the entry's timeout, lies far beyond the slowest
# run on cores oversubscribed tenfold and only catches a loop that never
# ends; CTest's own TIMEOUT stands behind it, a grace later. A folder whose
# suites run longer (the whole program's) gives its own.
set(TGE_TEST_TIMEOUT 7200 CACHE STRING "Seconds a CTest entry may run before it fails")
set(TGE_TEST_GUARD_GRACE 300)

# tge_guarded_command(VAR timeout): in VAR, the command line before a test's
# own that runs it under the hang guard with the wall bound timeout.
function(tge_guarded_command var timeout)
  set(${var} $<TARGET_FILE:tge_hang_guard> -wall=${timeout} -- PARENT_SCOPE)
endfunction()

# tge_add_test(NAME name [TIMEOUT seconds] COMMAND ...): add_test of the
# command under the hang guard, with the timeout given or TGE_TEST_TIMEOUT.
function(tge_add_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${TGE_TEST_TIMEOUT})
  endif()
  list(POP_FRONT ARG_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  tge_guarded_command(guard ${ARG_TIMEOUT})
  add_test(NAME ${ARG_NAME} COMMAND ${guard} ${program} ${ARG_COMMAND})
  math(EXPR backstop "${ARG_TIMEOUT} + ${TGE_TEST_GUARD_GRACE}")
  set_tests_properties(${ARG_NAME} PROPERTIES TIMEOUT ${backstop})
endfunction()

# tge_test_suite(NAME folder [DEPS targets...] [TIMEOUT seconds]): one
# GoogleTest executable per test folder, every .cpp in it, each of its test
# suites registered with CTest (see TgeTestGroups.cmake) with the timeout
# given, TGE_TEST_TIMEOUT when none is. Test code is built without
# optimisation: it compiles faster so, and the libraries it drives keep theirs.
function(tge_test_suite name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT ${TGE_TEST_TIMEOUT})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  tge_precompile_std_headers(${name} <gtest/gtest.h> <gmock/gmock.h>)
  target_compile_options(${name} PRIVATE -O0)
  if(TGE_UNITY_TESTS)
    tge_unity_groups(${name} ${sources})
  endif()
  target_compile_definitions(${name} PRIVATE TGE_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  add_dependencies(${name} tge_hang_guard)
  tge_register_test_groups(${name} ${ARG_TIMEOUT})
endfunction()

function(tge_register_test_groups name timeout)
  string(REGEX REPLACE "^tge_(.*)_tests$" "\\1" prefix ${name})
  set(tests_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_groups.cmake)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  tge_guarded_command(guard ${timeout})
  list(JOIN guard "$<SEMICOLON>" guard_argument)
  set(guard_line "")
  foreach(word IN LISTS guard)
    string(APPEND guard_line "[==[${word}]==] ")
  endforeach()
  math(EXPR backstop "${timeout} + ${TGE_TEST_GUARD_GRACE}")
  add_custom_command(TARGET ${name} POST_BUILD
    BYPRODUCTS ${tests_file}
    COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_PREFIX=${prefix}
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D CTEST_FILE=${tests_file}
            "-D TEST_GUARD=${guard_argument}"
            -D TEST_TIMEOUT=${backstop}
            -P ${PROJECT_SOURCE_DIR}/cmake/TgeTestGroups.cmake
    VERBATIM)
  string(CONCAT include
    "if(EXISTS \"${tests_file}\")\n"
    "  include(\"${tests_file}\")\n"
    "else()\n"
    "  add_test(${name}_NOT_BUILT ${guard_line}${name}_NOT_BUILT)\n"
    "  set_tests_properties(${name}_NOT_BUILT PROPERTIES TIMEOUT ${backstop})\n"
    "endif()\n")
  file(GENERATE OUTPUT ${include_file} CONTENT "${include}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Compiling a handful of test files as one source saves parsing the same
# heavy headers for each. A file's group is a hash of its path, so adding or
# removing a file never regroups the others: a name clash can only involve
# the file that came. The group count is a power of two, a group per eight
# to twelve files; when it doubles, every group splits in two, which brings
# no files together that were apart.
#
# Files of one executable may share a group, so a name a test file keeps to
# itself (in its anonymous namespace, a static function, a macro) must not
# be defined by another test file of the same executable, not even alike:
# name file-local helpers after their file's subject, or share one helper
# through a header (tests/support/ or the folder's fixture). A file that
# cannot be compiled with others opts out in its folder's CMakeLists.txt,
# after tge_test_suite():
#   set_source_files_properties(File.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
function(tge_unity_groups name)
  list(LENGTH ARGN count)
  set(groups 1)
  math(EXPR limit "${groups} * 12")
  while(count GREATER limit)
    math(EXPR groups "${groups} * 2")
    math(EXPR limit "${groups} * 12")
  endwhile()
  foreach(source ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    string(MD5 hash "${relative}")
    string(SUBSTRING "${hash}" 0 6 head)
    math(EXPR group "0x${head} % ${groups}")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP "${name}_${group}")
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
