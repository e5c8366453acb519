# The system libraries the engine links, as imported targets. The engine's
# own build includes this file, and so does the package a game finds
# (tgeConfig.cmake), so the two cannot disagree.
find_package(PkgConfig REQUIRED)
pkg_check_modules(TGE_PLATFORM_DEPS REQUIRED IMPORTED_TARGET sdl2 epoxy openal libpng libjpeg zlib
                  libavformat libavcodec libavutil libswscale libswresample x11)
pkg_check_modules(ODE REQUIRED IMPORTED_TARGET ode)
find_package(Threads REQUIRED)
