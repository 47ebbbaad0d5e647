# The libraries the game needs that emscripten does not bring, compiled for WebAssembly from
# Debian's source packages (unpacked into build/web/sources by cmake/web/install.sh) with each
# library's own CMake build, and installed into the build tree. Each becomes an imported target
# under the name the native build finds it by, so the layers link them unchanged.
include(ExternalProject)

set(TUMBLEROOT_WEB_SOURCES "${PROJECT_SOURCE_DIR}/build/web/sources" CACHE PATH
    "Where cmake/web/install.sh unpacked the Debian source packages")
set(web_prefix "${CMAKE_BINARY_DIR}/third_party")
file(MAKE_DIRECTORY "${web_prefix}/include")

foreach(lib zlib tinyxml2 freetype harfbuzz mpg123)
  if(NOT EXISTS "${TUMBLEROOT_WEB_SOURCES}/${lib}/.unpacked")
    message(FATAL_ERROR "The Debian source of ${lib} is not in ${TUMBLEROOT_WEB_SOURCES}: run cmake/web/install.sh")
  endif()
endforeach()

# What every library's build is handed: the same toolchain, release code, static libraries.
set(web_common_args
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX=${web_prefix}
  -DCMAKE_INSTALL_LIBDIR=lib
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# One library: NAME its external project, SOURCE its folder under the sources, ARCHIVE the static
# library it installs, TARGET the name the layers link, INCLUDES its headers, ARGS its own options.
function(tumbleroot_web_library)
  cmake_parse_arguments(LIB "" "NAME;SOURCE;ARCHIVE;TARGET;INCLUDES" "ARGS;DEPENDS" ${ARGN})
  ExternalProject_Add(${LIB_NAME}_web
    SOURCE_DIR "${TUMBLEROOT_WEB_SOURCES}/${LIB_SOURCE}"
    DEPENDS ${LIB_DEPENDS}
    PREFIX "${CMAKE_BINARY_DIR}/third_party_build/${LIB_NAME}"
    CMAKE_ARGS ${web_common_args} ${LIB_ARGS}
    BUILD_BYPRODUCTS "${web_prefix}/lib/${LIB_ARCHIVE}"
    UPDATE_COMMAND "" PATCH_COMMAND ""
    LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
  file(MAKE_DIRECTORY "${LIB_INCLUDES}")
  add_library(${LIB_TARGET} STATIC IMPORTED GLOBAL)
  set_target_properties(${LIB_TARGET} PROPERTIES
    IMPORTED_LOCATION "${web_prefix}/lib/${LIB_ARCHIVE}"
    INTERFACE_INCLUDE_DIRECTORIES "${LIB_INCLUDES}")
  add_dependencies(${LIB_TARGET} ${LIB_NAME}_web)
endfunction()

# zlib: Debian builds it with its own configure script (its CMake file needs a Windows resource
# file that Debian's source leaves out), and so does this build, through emscripten's wrappers,
# in a copy of the source (the script builds where it runs).
ExternalProject_Add(zlib_web
  PREFIX "${CMAKE_BINARY_DIR}/third_party_build/zlib"
  DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E copy_directory ${TUMBLEROOT_WEB_SOURCES}/zlib <SOURCE_DIR>
  BUILD_IN_SOURCE ON
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env CHOST=wasm32 emconfigure ./configure --static --prefix=${web_prefix}
  BUILD_COMMAND emmake make libz.a
  INSTALL_COMMAND make install
  BUILD_BYPRODUCTS "${web_prefix}/lib/libz.a"
  UPDATE_COMMAND "" PATCH_COMMAND ""
  LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON LOG_OUTPUT_ON_FAILURE ON)
add_library(ZLIB::ZLIB STATIC IMPORTED GLOBAL)
set_target_properties(ZLIB::ZLIB PROPERTIES
  IMPORTED_LOCATION "${web_prefix}/lib/libz.a" INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include")
add_dependencies(ZLIB::ZLIB zlib_web)

tumbleroot_web_library(NAME tinyxml2 SOURCE tinyxml2 ARCHIVE libtinyxml2.a TARGET tinyxml2::tinyxml2
  INCLUDES "${web_prefix}/include" ARGS -Dtinyxml2_BUILD_TESTING=OFF)

# FreeType on the zlib above (without it FreeType compiles a zlib of its own, whose names clash
# with the real one at link time); no PNG glyphs, no bzip2 or brotli fonts, and no HarfBuzz
# inside FreeType (the decoding layer uses HarfBuzz on top of it).
tumbleroot_web_library(NAME freetype SOURCE freetype ARCHIVE libfreetype.a TARGET Freetype::Freetype
  INCLUDES "${web_prefix}/include/freetype2" DEPENDS zlib_web ARGS
  -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR=${web_prefix}/include -DZLIB_LIBRARY=${web_prefix}/lib/libz.a
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)

# HarfBuzz lays the game's texts out on FreeType's faces (no GLib, no ICU, no subsetter).
tumbleroot_web_library(NAME harfbuzz SOURCE harfbuzz ARCHIVE libharfbuzz.a TARGET harfbuzz::harfbuzz
  INCLUDES "${web_prefix}/include/harfbuzz" DEPENDS freetype_web ARGS
  -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF
  -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
  -DFREETYPE_INCLUDE_DIR_ft2build=${web_prefix}/include/freetype2
  -DFREETYPE_INCLUDE_DIR_freetype2=${web_prefix}/include/freetype2
  -DFREETYPE_LIBRARY=${web_prefix}/lib/libfreetype.a)
set_property(TARGET harfbuzz::harfbuzz APPEND PROPERTY INTERFACE_LINK_LIBRARIES Freetype::Freetype)

# libmpg123 through its ports/cmake build, with the generic (portable C) decoder. Two of the
# build's type-size probes read a native executable's output, which a WebAssembly build cannot
# give: their answers for wasm32 are handed in (long is 4 bytes, off_t 8).
tumbleroot_web_library(NAME mpg123 SOURCE mpg123/ports/cmake ARCHIVE libmpg123.a TARGET mpg123::libmpg123
  INCLUDES "${web_prefix}/include" ARGS
  -DCMAKE_PROJECT_INCLUDE=${CMAKE_CURRENT_LIST_DIR}/check_type_size.cmake
  -DBUILD_PROGRAMS=OFF -DBUILD_LIBOUT123=OFF -DCPU_OPTIMIZATION=generic
  -DHAVE_SIZEOF_LONG=TRUE -DSIZEOF_LONG=4 -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8)

# stb_image is header-only: Debian's libstb-dev header serves the web build as it is.
set(STB_INCLUDE_DIR /usr/include/stb CACHE PATH "Where stb_image.h is (Debian's libstb-dev)")

# The layers ask pkg-config for their system libraries; here the answers are the libraries built
# above (pkg-config itself would find the machine's own, native ones). The desktop's libraries
# (SDL, fontconfig) get an empty answer: the layers that use them are never built in this tree.
set(TUMBLEROOT_WEB_PKG_freetype2 Freetype::Freetype)
set(TUMBLEROOT_WEB_PKG_harfbuzz harfbuzz::harfbuzz)
set(TUMBLEROOT_WEB_PKG_libmpg123 mpg123::libmpg123)
function(pkg_check_modules prefix)
  set(links "")
  foreach(word ${ARGN})
    if(DEFINED TUMBLEROOT_WEB_PKG_${word})
      list(APPEND links ${TUMBLEROOT_WEB_PKG_${word}})
    endif()
  endforeach()
  if(NOT TARGET PkgConfig::${prefix})
    add_library(PkgConfig::${prefix} INTERFACE IMPORTED GLOBAL)
  endif()
  set_target_properties(PkgConfig::${prefix} PROPERTIES INTERFACE_LINK_LIBRARIES "${links}")
  set(${prefix}_FOUND TRUE PARENT_SCOPE)
endfunction()

# nlohmann-json is header-only: Debian's native package serves the web build as it is.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${web_prefix}/include/nlohmann_json")
file(MAKE_DIRECTORY "${web_prefix}/include/nlohmann_json")
if(NOT EXISTS "${web_prefix}/include/nlohmann_json/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${web_prefix}/include/nlohmann_json/nlohmann" SYMBOLIC)
endif()
