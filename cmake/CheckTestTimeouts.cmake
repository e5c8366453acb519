# Fails naming every CTest entry of the build tree BUILD that has no timeout:
# a hung test must fail its entry, never hold up the run for good.
# Inputs: CTEST (the ctest program), BUILD (the build tree).
execute_process(
  COMMAND "${CTEST}" --show-only=json-v1
  WORKING_DIRECTORY "${BUILD}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest could not list the tests of ${BUILD} (${result})")
endif()

string(JSON count LENGTH "${listing}" tests)
set(missing "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${listing}" tests ${i} name)
    string(JSON properties ERROR_VARIABLE none GET "${listing}" tests ${i} properties)
    set(timeout "")
    if(NOT none)
      string(JSON propertyCount LENGTH "${properties}")
      math(EXPR lastProperty "${propertyCount} - 1")
      foreach(j RANGE ${lastProperty})
        string(JSON property GET "${properties}" ${j} name)
        if(property STREQUAL "TIMEOUT")
          string(JSON timeout GET "${properties}" ${j} value)
        endif()
      endforeach()
    endif()
    if(NOT timeout OR timeout LESS_EQUAL 0)
      list(APPEND missing "${name}")
    endif()
  endforeach()
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "ctest lists no tests in ${BUILD}")
endif()
if(missing)
  list(JOIN missing "\n  " shown)
  message(FATAL_ERROR "CTest entries without a timeout:\n  ${shown}")
endif()
message(STATUS "${count} CTest entries, each with a timeout")
