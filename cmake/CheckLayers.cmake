# cmake -DROOT=<source dir> -P cmake/CheckLayers.cmake
# cmake -DSELF_TEST=<scratch dir> -P cmake/CheckLayers.cmake
# Fails, naming each file and the line at fault, where a library's file
#  - includes a header of a layer above its own (the tools, tests,
#    benchmarks and demo sit above them all), or one by a path with "..";
#  - lies in a folder of objects/ that has no place in the table below;
#  - includes a header of a sibling folder of services/ or platform/ that
#    does not come before its own in sibling_orders;
#  - outside objects/gameplay/physics/, includes the physics library's
#    headers (<ode/...>) or calls its functions (dBodyAddForce(...));
#  - is a header of that folder, other than the few below, that includes the
#    library's headers and so hands them on.
# With SELF_TEST it plants such lines in a small tree of its own and fails
# unless exactly the planted ones are reported.

# The layers from the bottom up, as docs/ARCHITECTURE.md draws them: a file
# includes headers of its own layer and of the layers below. The libraries
# are layers, and inside objects/ so is each folder of a library (a
# library's own top, as objects/scene, holds the files directly in it).
set(layers
    platform
    core
    services
    objects/scene
    objects/scene/animation
    objects/scene/effects
    objects/ui
    objects/ui/widgets
    objects/ui/sound
    objects/gameplay/physics
    objects/gameplay/world
    objects/gameplay/navigation
    objects/gameplay/props
    objects/gameplay/weapons
    objects/gameplay/vehicles
    objects/gameplay/characters
    engine
    app)
set(outside tools tests bench demo examples)
# Inside services/ and platform/ the folders are not layers of their own,
# but the arrows between sibling folders still run one way: a folder
# includes only the siblings listed before it (every folder may use its
# library's top, and services/' top owns what its folders hold). core/ is
# one layer: its folders include one another.
set(sibling_orders
    "services:input resources render sound video"
    "platform:window image audio input gfx video")
set(libraries platform core services objects engine app)
set(physics_folder objects/gameplay/physics/)
# The physics folder's headers that hand on the library's own types beyond
# its handles, and so include its headers; the others take the handles from
# PhysicsLibraryHandles.h.
set(library_headers PhysicsContact.h PhysicsConvert.h PhysicsJointKind.h)
set(include_line "^[ \t]*#[ \t]*include[ \t]*[\"<]")
# The physics library's functions are all named d and a capital.
set(library_call "(^|[^A-Za-z0-9_.>:])(d[A-Z][A-Za-z0-9]*)\\(")

# The layer's index of a path from the repository root: past the last layer
# for the folders outside the libraries, -1 for any other folder, and
# "unplaced" for a folder of objects/ the table does not name.
function(layer_of path out)
  # A folder of a library of objects/ or, for a file at its top, the library.
  if(path MATCHES "^(objects/[^/]+(/[^/]+)?)/")
    list(FIND layers "${CMAKE_MATCH_1}" found)
    if(found EQUAL -1)
      set(found unplaced)
    endif()
  elseif(path MATCHES "^([^/]+)/")
    list(FIND layers "${CMAKE_MATCH_1}" found)
    list(FIND outside "${CMAKE_MATCH_1}" beyond)
    if(NOT beyond EQUAL -1)
      list(LENGTH layers found)
    endif()
  else()
    set(found -1)
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Appends "source includes included (...)" to the list named by out when the
# two lie in sibling folders of a library of sibling_orders, and included's
# folder does not come before source's.
function(check_sibling_order source included out)
  if(NOT source MATCHES "^([^/]+)/([^/]+)/")
    return()
  endif()
  set(library "${CMAKE_MATCH_1}")
  set(source_folder "${CMAKE_MATCH_2}")
  if(NOT included MATCHES "^${library}/([^/]+)/" OR CMAKE_MATCH_1 STREQUAL source_folder)
    return()
  endif()
  set(included_folder "${CMAKE_MATCH_1}")
  foreach(entry IN LISTS sibling_orders)
    if(entry MATCHES "^${library}:(.*)$")
      string(REPLACE " " ";" order "${CMAKE_MATCH_1}")
      list(FIND order "${source_folder}" source_at)
      list(FIND order "${included_folder}" included_at)
      if(source_at EQUAL -1 OR included_at EQUAL -1 OR NOT included_at LESS source_at)
        string(REPLACE ";" ", " listed "${order}")
        set(${out} ${${out}} "${source} includes ${included} (the folders of ${library}/ run ${listed})" PARENT_SCOPE)
      endif()
    endif()
  endforeach()
endfunction()

# Appends "file includes header" to the list named by out for every include
# of root/source that breaks the layers.
function(scan_file root source out)
  set(found ${${out}})
  layer_of("${source}" own)
  if(own STREQUAL "unplaced")
    list(APPEND found "${source} is in a folder of objects/ with no place in the layer table")
    set(${out} "${found}" PARENT_SCOPE)
    return()
  endif()
  string(FIND "${source}" "${physics_folder}" in_physics)
  file(STRINGS "${root}/${source}" lines REGEX "${include_line}|${library_call}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "${include_line}")
      if(NOT in_physics EQUAL 0 AND line MATCHES "${library_call}")
        list(APPEND found "${source} calls ${CMAKE_MATCH_2} (only ${physics_folder} calls the physics library)")
      endif()
    elseif(line MATCHES "<(ode/[^>]*)>")
      set(included "<${CMAKE_MATCH_1}>")
      get_filename_component(name "${source}" NAME)
      list(FIND library_headers "${name}" hands_on_types)
      if(NOT in_physics EQUAL 0)
        list(APPEND found "${source} includes ${included} (only ${physics_folder} includes the physics library)")
      elseif(name MATCHES "\\.h$" AND hands_on_types EQUAL -1)
        list(APPEND found "${source} includes ${included} (a header of ${physics_folder} hands on only the handles)")
      endif()
    elseif(line MATCHES "\"([^\"]*)\"")
      set(included "${CMAKE_MATCH_1}")
      layer_of("${included}" theirs)
      if(included MATCHES "(^|/)\\.\\./")
        list(APPEND found "${source} includes ${included} (includes are written from the repository root)")
      elseif(theirs GREATER own)
        list(APPEND found "${source} includes ${included}")
      else()
        check_sibling_order("${source}" "${included}" found)
      endif()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

include("${CMAKE_CURRENT_LIST_DIR}/ScanSources.cmake")

if(SELF_TEST)
  file(REMOVE_RECURSE "${SELF_TEST}")
  set(planted
      "objects/gameplay/weapons/Planted.cpp|#include \"objects/gameplay/characters/Planted.h\""
      "objects/gameplay/props/Planted.h|#include <ode/ode.h>"
      "objects/ui/Planted.cpp|#include \"objects/ui/widgets/Planted.h\""
      "core/Planted.cpp|  #  include \"objects/scene/Planted.h\""
      "objects/gameplay/armour/Planted.cpp|#include \"core/Planted.h\""
      "objects/gameplay/characters/Planted.h|#include \"objects/gameplay/weapons/Planted.h\"\n#include \"objects/gameplay/characters/Planted.h\""
      "objects/gameplay/physics/Planted.cpp|#include <ode/ode.h>\n#include \"objects/gameplay/physics/Planted.h\"\nvoid Push(dBodyID body) { dBodyAddForce(body, 0, 1, 0) }"
      "objects/gameplay/physics/Planted.h|#include <ode/ode.h>"
      "objects/gameplay/physics/PhysicsContact.h|#include <ode/ode.h>"
      "objects/gameplay/world/Planted.cpp|void Push(dBodyID body) {\n  if (body) dBodyAddForce(body, 0, 1, 0)\n  AddBodyForce(body, up), fieldBody(body), wheel.dRate(1)\n}"
      "objects/scene/effects/Planted.cpp|#include \"objects/scene/animation/Planted.h\"\n#include \"objects/scene/Planted.h\"\n#include <vector>"
      "engine/Planted.cpp|#include \"objects/gameplay/characters/Planted.h\"\n#include \"gtest/gtest.h\""
      "objects/gameplay/navigation/Planted.cpp|#include \"objects/gameplay/navigation/../characters/Planted.h\""
      "tests/Planted.cpp|#include \"app/Planted.h\"\n#include <ode/ode.h>"
      "services/render/Planted.cpp|#include \"services/video/Planted.h\"\n#include \"services/resources/Planted.h\"\n#include \"services/Planted.h\""
      "platform/window/Planted.cpp|#include \"platform/gfx/Planted.h\"\n#include \"platform/Planted.h\""
      "core/world/Planted.cpp|#include \"core/object/Planted.h\"\n#include \"core/script/Planted.h\"")
  foreach(entry IN LISTS planted)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 path)
    list(GET parts 1 text)
    string(REPLACE "\\n" "\n" text "${text}")
    file(WRITE "${SELF_TEST}/${path}" "${text}\n")
  endforeach()
  scan_tree("${SELF_TEST}" "${libraries}" found)
  set(expected
      "platform/window/Planted.cpp includes platform/gfx/Planted.h (the folders of platform/ run window, image, audio, input, gfx, video)"
      "core/Planted.cpp includes objects/scene/Planted.h"
      "services/render/Planted.cpp includes services/video/Planted.h (the folders of services/ run input, resources, render, sound, video)"
      "objects/gameplay/armour/Planted.cpp is in a folder of objects/ with no place in the layer table"
      "objects/gameplay/navigation/Planted.cpp includes objects/gameplay/navigation/../characters/Planted.h (includes are written from the repository root)"
      "objects/gameplay/physics/Planted.h includes <ode/ode.h> (a header of ${physics_folder} hands on only the handles)"
      "objects/gameplay/props/Planted.h includes <ode/ode.h> (only ${physics_folder} includes the physics library)"
      "objects/gameplay/weapons/Planted.cpp includes objects/gameplay/characters/Planted.h"
      "objects/gameplay/world/Planted.cpp calls dBodyAddForce (only ${physics_folder} calls the physics library)"
      "objects/ui/Planted.cpp includes objects/ui/widgets/Planted.h")
  if(NOT found STREQUAL expected)
    list(JOIN found "\n  " listed)
    message(FATAL_ERROR "The check reported other lines than the planted ones:\n  ${listed}\n")
  endif()
  message(STATUS "The planted lines were found, and only they.")
  return()
endif()

scan_tree("${ROOT}" "${libraries}" found)
if(found)
  list(JOIN found "\n  " listed)
  message(FATAL_ERROR "Lines that break the layers (docs/ARCHITECTURE.md):\n  ${listed}\n")
endif()
