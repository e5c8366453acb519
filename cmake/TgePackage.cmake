# The engine as an installed CMake package for a game built outside this
# tree. `cmake --install BUILD --prefix DIR` puts the engine (bin/tarnwick),
# the packer (bin/tge_pack), the libraries (lib/), their headers
# (include/tge/) and the package (lib/cmake/tge/) into DIR; every path in
# the package is relative to it, so DIR may be moved or copied anywhere. A
# game's CMakeLists.txt says
#   find_package(tge REQUIRED)
#   target_link_libraries(my_game_writer PRIVATE tge::engine)
# and is configured with -DCMAKE_PREFIX_PATH=DIR. tge::engine carries the
# engine's libraries, the data writers a game's writer uses (scene files,
# bitmap fonts, text databases, archives, navigation meshes, characters),
# the include path, C++20 and every system library below them, in the order
# the linker needs.
include(GNUInstallDirs)

add_library(tge_game_kit INTERFACE)
set_target_properties(tge_game_kit PROPERTIES EXPORT_NAME engine)
target_link_libraries(tge_game_kit INTERFACE tge_engine tge_scene_writer tge_text_writer tge_tools tge_nav_tools)
target_compile_features(tge_game_kit INTERFACE cxx_std_20)
if(TGE_SANITIZE)
  # The libraries are instrumented: what links them links the sanitizers' runtimes.
  target_link_options(tge_game_kit INTERFACE -fsanitize=address,undefined)
endif()

set(TGE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tge)
install(TARGETS tarnwick tge_pack)
install(TARGETS tge_game_kit tge_scene_writer tge_text_writer tge_tools tge_nav_tools tge_engine tge_gameplay tge_ui
                tge_scene tge_services tge_core tge_platform
        EXPORT tgeTargets FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tge)
install(EXPORT tgeTargets NAMESPACE tge:: DESTINATION ${TGE_PACKAGE_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/tgeConfig.cmake ${CMAKE_CURRENT_LIST_DIR}/TgeSystemLibraries.cmake
        DESTINATION ${TGE_PACKAGE_DIR})
