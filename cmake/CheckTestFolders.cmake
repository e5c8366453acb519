# cmake -DROOT=<source dir> -P cmake/CheckTestFolders.cmake
# Fails, naming each folder, where tests/ stops mirroring the libraries'
# folders (docs/ARCHITECTURE.md): a library folder holding sources has no
# test folder of the same path, or a test folder of a library names no
# source folder. The families whose types need a whole engine to be tested
# are tested under tests/engine/ instead, and the table below says where.

set(libraries platform core services objects engine app)
# source folder|its tests' folder, for the families tested in a whole engine
set(tested_elsewhere
    "objects/gameplay/props|tests/engine/props"
    "objects/gameplay/weapons|tests/engine/combat")
# tests/engine/ folders by family: characters, players, riding and vehicles
# hold the engine-wide tests of objects/gameplay/characters and vehicles.
set(engine_families characters combat players props riding vehicles)

set(found "")
set(elsewhere_sources "")
foreach(entry IN LISTS tested_elsewhere)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 source)
  list(GET parts 1 tests)
  list(APPEND elsewhere_sources "${source}")
  if(NOT IS_DIRECTORY "${ROOT}/${tests}")
    list(APPEND found "${source} is said to be tested in ${tests}, which does not exist")
  endif()
endforeach()

foreach(library IN LISTS libraries)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${library}/*.cpp")
  set(folders "")
  foreach(source IN LISTS sources)
    get_filename_component(folder "${source}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    list(FIND elsewhere_sources "${folder}" elsewhere)
    if(elsewhere EQUAL -1 AND NOT IS_DIRECTORY "${ROOT}/tests/${folder}")
      list(APPEND found "${folder} holds sources but tests/${folder} does not exist")
    endif()
  endforeach()

  file(GLOB_RECURSE tests RELATIVE "${ROOT}/tests" "${ROOT}/tests/${library}/*.cpp")
  set(test_folders "")
  foreach(test IN LISTS tests)
    get_filename_component(folder "${test}" DIRECTORY)
    list(APPEND test_folders "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES test_folders)
  foreach(folder IN LISTS test_folders)
    if(folder MATCHES "^engine/([^/]+)$")
      list(FIND engine_families "${CMAKE_MATCH_1}" family)
      if(NOT family EQUAL -1)
        continue()
      endif()
    endif()
    if(NOT IS_DIRECTORY "${ROOT}/${folder}")
      list(APPEND found "tests/${folder} mirrors no source folder")
    endif()
  endforeach()
endforeach()

if(found)
  list(SORT found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "tests/ does not mirror the source folders (docs/ARCHITECTURE.md):\n  ${listed}\n")
endif()
