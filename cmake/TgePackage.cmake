# The engine as a CMake package for a game built outside this tree. The build
# folder holds tgeConfig.cmake, so a game's CMakeLists.txt says
#   find_package(tge REQUIRED)
#   target_link_libraries(my_game_writer PRIVATE tge::engine)
# and is configured with -DCMAKE_PREFIX_PATH=<this build folder>. tge::engine
# carries the engine's libraries, the data writers a game's writer uses
# (scene files, bitmap fonts, text databases, archives), the include path,
# C++20 and every system library below them, in the order the linker needs.
add_library(tge_game_kit INTERFACE)
set_target_properties(tge_game_kit PROPERTIES EXPORT_NAME engine)
target_link_libraries(tge_game_kit INTERFACE tge_engine tge_scene_writer tge_text_writer tge_tools)
target_compile_features(tge_game_kit INTERFACE cxx_std_20)
if(TGE_SANITIZE)
  # The libraries are instrumented: what links them links the sanitizers' runtimes.
  target_link_options(tge_game_kit INTERFACE -fsanitize=address,undefined)
elseif(TGE_SANITIZE_THREAD)
  target_link_options(tge_game_kit INTERFACE -fsanitize=thread)
endif()

export(TARGETS tge_game_kit tge_scene_writer tge_text_writer tge_tools tge_engine tge_gameplay tge_ui tge_scene
               tge_services tge_core tge_platform
       NAMESPACE tge:: FILE ${PROJECT_BINARY_DIR}/tgeTargets.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tgeConfig.cmake.in ${PROJECT_BINARY_DIR}/tgeConfig.cmake @ONLY)
