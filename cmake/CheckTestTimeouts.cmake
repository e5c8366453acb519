# Fails naming every CTest entry of the build tree BUILD that has no timeout,
# or does not run under the hang guard GUARD with a wall bound below that
# timeout: a hung test must fail its entry, never hold up the run for good.
# Inputs: CTEST (the ctest program), BUILD (the build tree), GUARD (the hang
# guard program), SCRATCH (a folder of its own to list the entries in).
#
# Self-test: cmake -DCTEST=... -DGUARD=... -DSELF_TEST=<scratch dir> -P this
# runs a ctest of three entries, the middle one this check, in the scratch
# folder, and passes only when the log of that ctest holds every entry's
# output: listing the entries leaves the running ctest's files alone.

# The entries of BUILD, as ctest lists them. A ctest run, even one that only
# lists, writes its log in the tree it runs in, over the log of the ctest
# running this check: so the listing runs in a copy of the tree's test
# files, the top one and those it names as its folders', down the tree.
function(list_entries build scratch out)
  file(REMOVE_RECURSE "${scratch}")
  set(pending ".")
  while(pending)
    list(POP_FRONT pending folder)
    if(NOT EXISTS "${build}/${folder}/CTestTestfile.cmake")
      continue()  # a folder that registers no tests
    endif()
    file(READ "${build}/${folder}/CTestTestfile.cmake" text)
    file(WRITE "${scratch}/${folder}/CTestTestfile.cmake" "${text}")
    string(REGEX MATCHALL "subdirs\\(\"[^\"]*\"\\)" named "${text}")
    foreach(subdir IN LISTS named)
      string(REGEX REPLACE "^subdirs\\(\"(.*)\"\\)$" "\\1" subdir "${subdir}")
      list(APPEND pending "${folder}/${subdir}")
    endforeach()
  endwhile()
  execute_process(
    COMMAND "${CTEST}" --show-only=json-v1
    WORKING_DIRECTORY "${scratch}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "ctest could not list the tests of ${build} (${result})")
  endif()
  set(${out} "${listing}" PARENT_SCOPE)
endfunction()

function(self_test folder)
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  set(guard "[==[${GUARD}]==] -wall=600 --")
  file(WRITE "${folder}/CTestTestfile.cmake"
    "add_test(before ${guard} [==[${CMAKE_COMMAND}]==] -E echo before-mark)\n"
    "add_test(check ${guard} [==[${CMAKE_COMMAND}]==] [==[-DCTEST=${CTEST}]==] [==[-DBUILD=${folder}]==]"
    " [==[-DGUARD=${GUARD}]==] [==[-DSCRATCH=${folder}/listing]==] -P [==[${CMAKE_CURRENT_LIST_FILE}]==])\n"
    "add_test(after ${guard} [==[${CMAKE_COMMAND}]==] -E echo after-mark)\n"
    "set_tests_properties(before check after PROPERTIES TIMEOUT 900)\n")
  execute_process(COMMAND "${CTEST}" WORKING_DIRECTORY "${folder}" OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The ctest run of the self-test failed (${result}):\n${output}")
  endif()
  file(READ "${folder}/Testing/Temporary/LastTest.log" log)
  foreach(mark before-mark "3 CTest entries, each with a timeout" after-mark)
    string(FIND "${log}" "${mark}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "The log of the ctest that ran the check lost \"${mark}\":\n${log}")
    endif()
  endforeach()
  message(STATUS "The log of the ctest that ran the check holds every entry's output")
endfunction()

# The value of the property of entry i of the listing; empty when it has none.
function(entry_property listing i property out)
  set(value "")
  string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${i} properties)
  if(NOT none)
    string(JSON count LENGTH "${properties}")
    math(EXPR last "${count} - 1")
    foreach(j RANGE ${last})
      string(JSON name GET "${properties}" ${j} name)
      if(name STREQUAL property)
        string(JSON value GET "${properties}" ${j} value)
      endif()
    endforeach()
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  self_test("${SELF_TEST}")
  return()
endif()

list_entries("${BUILD}" "${SCRATCH}" listing)
string(JSON count LENGTH "${listing}" tests)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${BUILD}")
endif()
set(missing "")
set(unguarded "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${listing}" tests ${i} name)
  entry_property("${listing}" ${i} TIMEOUT timeout)
  if(NOT timeout OR timeout LESS_EQUAL 0)
    list(APPEND missing "${name}")
  endif()
  # The guard, with its wall bound first; CTest's timeout stands behind it.
  string(JSON program ERROR_VARIABLE none GET "${listing}" tests ${i} command 0)
  string(JSON bound ERROR_VARIABLE none_bound GET "${listing}" tests ${i} command 1)
  if(none OR none_bound OR NOT program STREQUAL GUARD OR NOT bound MATCHES "^-wall=([0-9]+)$"
     OR NOT timeout GREATER CMAKE_MATCH_1)
    list(APPEND unguarded "${name}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "CTest entries without a timeout:\n  ${shown}")
endif()
if(unguarded)
  list(JOIN unguarded "\n  " shown)
  message(FATAL_ERROR
    "CTest entries not run under the hang guard ${GUARD} -wall=N with a TIMEOUT above N:\n  ${shown}")
endif()
message(STATUS "${count} CTest entries, each with a timeout")
