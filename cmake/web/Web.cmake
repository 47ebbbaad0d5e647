# The browser build (CMake preset `web`, emscripten's toolchain): the engine core, the skeleton
# runtime and the game, unchanged, under the browser host (host/web), linked into one WebAssembly
# module and laid out as a site in build/web/site. The desktop's and the headless backends are
# not built: they need SDL and fontconfig, which a page has no use for.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "cmake/web/Web.cmake is the browser build: configure it with `cmake --preset web`")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/ThirdParty.cmake)

# One thread: the page's. Without -pthread emscripten's mutexes cost nothing and the module needs
# no cross-origin isolation headers from the server.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# The system libraries the top CMakeLists.txt asks pkg-config for (ThirdParty.cmake answers). The
# desktop-only layers are declared by engine/CMakeLists.txt but never built here (their folder is
# added EXCLUDE_FROM_ALL and nothing of the site links them).
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
foreach(desktop_only SDL2 FONTCONFIG X11)
  pkg_check_modules(${desktop_only} REQUIRED IMPORTED_TARGET)
endforeach()

add_compile_options(-Wall -Wextra -Wpedantic)
add_compile_definitions(
  TUMBLEROOT_VERSION="${PROJECT_VERSION}"
  TUMBLEROOT_DEFAULT_RESOURCES="/resources"
  TUMBLEROOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
# C++ exceptions are part of the game's error handling (JSON readers): keep them on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The floating-point std::from_chars this emscripten's libc++ lacks (see the header).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/charconv_float.h>")

include(${PROJECT_SOURCE_DIR}/cmake/Layers.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/WebLayer.cmake)
add_subdirectory(${PROJECT_SOURCE_DIR}/engine ${CMAKE_BINARY_DIR}/engine EXCLUDE_FROM_ALL)
add_subdirectory(${PROJECT_SOURCE_DIR}/skeleton ${CMAKE_BINARY_DIR}/skeleton EXCLUDE_FROM_ALL)
add_subdirectory(${PROJECT_SOURCE_DIR}/game ${CMAKE_BINARY_DIR}/game EXCLUDE_FROM_ALL)
add_subdirectory(${PROJECT_SOURCE_DIR}/host/web ${CMAKE_BINARY_DIR}/host/web)
