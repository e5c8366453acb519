# The installed engine as a CMake package: find_package(tge) gives the
# target tge::engine (see cmake/TgePackage.cmake in the engine's sources).
# Everything is found from this file's own folder.
include("${CMAKE_CURRENT_LIST_DIR}/TgeSystemLibraries.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/tgeTargets.cmake")
