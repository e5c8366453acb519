# cmake -DROOT=<source dir> -P cmake/CheckPackageHelpers.cmake
# cmake -DSELF_TEST=<scratch dir> -P cmake/CheckPackageHelpers.cmake
# docs/PACKAGE_HELPERS.md against the headers the package installs. The page
# has a section "## `path`" per header; in it, every line that starts with
# "- `declaration`" or "| `declaration`" names one helper (the name before
# its "(", " =", " {" or " :"). Fails, naming them:
#  - for each header of the writer's libraries the package links into
#    tge::engine (cmake/TgePackage.cmake, their tge_headers in
#    tools/CMakeLists.txt) and for core/registry/ClassIds.h: a header with
#    no section, a function, struct, enum, alias, constant or enumerator
#    "kName = number" declared at its top level that its section does not
#    name, and a name its section gives that the header does not declare;
#  - for the page's other sections (engine headers a writer also uses): a
#    header that does not exist, and a name its header does not hold.
# With SELF_TEST it plants a header and a page with a name missing from
# each side and a name another header lacks, and fails unless exactly those
# three are reported.
cmake_policy(VERSION 3.25)
set(full_headers core/registry/ClassIds.h)

# The text of a file as a list of lines, its semicolons and brackets kept
# out of the list's way.
function(read_lines path out)
  file(READ "${path}" text)
  string(REPLACE ";" "@semicolon@" text "${text}")
  string(REPLACE "[" "@open@" text "${text}")
  string(REPLACE "]" "@close@" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The name a declaration declares: the last identifier before its
# parameters, its value, its body or its base.
function(declared_name text out)
  string(REGEX REPLACE "@semicolon@.*" "" text "${text}")
  foreach(stop "\\(" " =" " {" " :")
    string(REGEX REPLACE "${stop}.*" "" text "${text}")
  endforeach()
  string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*[ ]*$" name "${text}")
  string(STRIP "${name}" name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# The names a header declares at its top level and the enumerators with
# their numbers.
function(header_names path out)
  read_lines("${path}" lines)
  set(names "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  (k[A-Za-z0-9_]+) = [0-9]+,")
      list(APPEND names "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[A-Za-z]" AND NOT line MATCHES "^(namespace|template|#|}|(class|struct) [A-Za-z0-9_]+@semicolon@)")
      declared_name("${line}" name)
      list(APPEND names "${name}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# The page's sections as "path" entries, and for each the list of names
# under section_<path>.
function(page_sections page)
  read_lines("${page}" lines)
  set(paths "")
  set(current "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## `([^`]+)`$")
      set(current "${CMAKE_MATCH_1}")
      list(APPEND paths "${current}")
      set("section_${current}" "")
    elseif(line MATCHES "^#")
      set(current "")
    elseif(current AND line MATCHES "^[-|] `([^`]+)`")
      declared_name("${CMAKE_MATCH_1}" name)
      list(APPEND "section_${current}" "${name}")
    endif()
  endforeach()
  foreach(path IN LISTS paths)
    set("section_${path}" "${section_${path}}" PARENT_SCOPE)
  endforeach()
  set(page_paths "${paths}" PARENT_SCOPE)
endfunction()

# The headers of the writer's libraries the package hands a game.
function(installed_writer_headers root out)
  file(READ "${root}/cmake/TgePackage.cmake" package)
  string(REGEX MATCH "target_link_libraries\\(tge_game_kit INTERFACE([^)]*)\\)" found "${package}")
  string(REGEX MATCHALL "tge_[a-z_]+" libraries "${CMAKE_MATCH_1}")
  file(READ "${root}/tools/CMakeLists.txt" tools)
  set(headers "")
  foreach(library IN LISTS libraries)
    if(tools MATCHES "tge_headers\\(${library}([^)]*)\\)")
      string(REGEX MATCHALL "[A-Za-z0-9_]+\\.h" named "${CMAKE_MATCH_1}")
      list(TRANSFORM named PREPEND "tools/")
      list(APPEND headers ${named})
    endif()
  endforeach()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# Each mistake as a line of out.
function(check root page headers out)
  page_sections("${page}")
  set(mistakes "")
  foreach(header IN LISTS headers)
    if(NOT header IN_LIST page_paths)
      list(APPEND mistakes "${header}: the page has no section for it")
      continue()
    endif()
    header_names("${root}/${header}" declared)
    foreach(name IN LISTS declared)
      if(NOT name IN_LIST "section_${header}")
        list(APPEND mistakes "${header}: ${name} is not on the page")
      endif()
    endforeach()
    foreach(name IN LISTS "section_${header}")
      if(NOT name IN_LIST declared)
        list(APPEND mistakes "${header}: the page names ${name}, which the header does not declare")
      endif()
    endforeach()
  endforeach()
  foreach(path IN LISTS page_paths)
    if(path IN_LIST headers)
      continue()
    endif()
    if(NOT EXISTS "${root}/${path}")
      list(APPEND mistakes "${path}: the page has a section for a header that does not exist")
      continue()
    endif()
    file(READ "${root}/${path}" text)
    foreach(name IN LISTS "section_${path}")
      if(NOT text MATCHES "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)")
        list(APPEND mistakes "${path}: the page names ${name}, which the header does not hold")
      endif()
    endforeach()
  endforeach()
  set(${out} "${mistakes}" PARENT_SCOPE)
endfunction()

if(SELF_TEST)
  file(REMOVE_RECURSE "${SELF_TEST}")
  file(WRITE "${SELF_TEST}/tools/Planted.h"
       "// A comment naming Nothing(int);\n#pragma once\n#include <string>\nnamespace tge {\nclass Object;\n"
       "struct Spot {\n  int x = 0;\n};\nenum Kind : int {\n  kKindA = 0,\n  kKindB = 1,\n};\n"
       "inline constexpr int kLimit = 3;\nusing Maker = int (*)(int);\ntemplate <class T>\n"
       "T& Found(std::string name);\nObject& Placed(Object& parent,\n              int classId);\n"
       "}  // namespace tge\n")
  file(WRITE "${SELF_TEST}/other/Engine.h" "void Useful(int a);\n")
  file(WRITE "${SELF_TEST}/page.md"
       "# Helpers\n\n## `tools/Planted.h`\n\n- `struct Spot { int x; }`: a spot.\n\n| id | value |\n|---|---|\n"
       "| `kKindA` | 0 |\n| `kKindB` | 1 |\n\n- `enum Kind : int`\n- `inline constexpr int kLimit = 3`\n"
       "- `using Maker = int (*)(int)`\n- `template <class T> T& Found(std::string name)`\n"
       "- `Object& Invented(Object& parent)`\n\n## `other/Engine.h`\n\n- `void Useful(int a)`\n- `void Gone()`\n")
  check("${SELF_TEST}" "${SELF_TEST}/page.md" "tools/Planted.h" found)
  set(expected "tools/Planted.h: Placed is not on the page"
               "tools/Planted.h: the page names Invented, which the header does not declare"
               "other/Engine.h: the page names Gone, which the header does not hold")
  if(NOT found STREQUAL expected)
    list(JOIN found "\n  " listed)
    message(FATAL_ERROR "The check reported other mistakes than the planted ones:\n  ${listed}\n")
  endif()
  message(STATUS "The planted mistakes were found, and only they.")
  return()
endif()

installed_writer_headers("${ROOT}" headers)
if(NOT headers)
  message(FATAL_ERROR "no writer's headers found through cmake/TgePackage.cmake and tools/CMakeLists.txt")
endif()
list(APPEND headers ${full_headers})
check("${ROOT}" "${ROOT}/docs/PACKAGE_HELPERS.md" "${headers}" mistakes)
if(mistakes)
  list(JOIN mistakes "\n  " listed)
  message(FATAL_ERROR "docs/PACKAGE_HELPERS.md and the installed headers differ:\n  ${listed}\n")
endif()
list(LENGTH headers count)
message(STATUS "docs/PACKAGE_HELPERS.md names every helper of the ${count} headers, and no other")
