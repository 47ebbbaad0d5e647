# One static library per layer folder. A library exports only its own folder, through an include
# root of its own in the build tree (build/include/<target>/<prefix> -> the folder), so
# `#include "kit/x.h"` compiles only in code that links tumbleroot_kit: an include that runs
# upward or sideways fails to build. tests/layers checks the same direction by reading the files.
#
#   tumbleroot_add_layer(tumbleroot_kit FOLDER game/kit INCLUDE_AS kit
#                        LINKS tumbleroot_shell tumbleroot_content)
function(tumbleroot_add_layer target)
  cmake_parse_arguments(LAYER "" "FOLDER;INCLUDE_AS" "LINKS;PRIVATE_LINKS;SOURCES" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/${LAYER_FOLDER})
  if(NOT LAYER_SOURCES)
    file(GLOB LAYER_SOURCES CONFIGURE_DEPENDS ${folder}/*.cpp)
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  set(link ${root}/${LAYER_INCLUDE_AS})
  get_filename_component(link_parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  if(IS_SYMLINK ${link})
    file(REMOVE ${link})
  endif()
  file(CREATE_LINK ${folder} ${link} SYMBOLIC)
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS} PRIVATE ${LAYER_PRIVATE_LINKS})
  # Recorded for the direction check: target, folder, include prefix, the layers it links.
  string(REPLACE ";" "," links_text "${LAYER_LINKS}")
  set_property(GLOBAL APPEND PROPERTY TUMBLEROOT_LAYERS "${target} ${LAYER_FOLDER} ${LAYER_INCLUDE_AS} ${links_text}")
endfunction()

# Writes every layer recorded so far to FILE, one line each: target folder prefix link,link,...
function(tumbleroot_write_layers file)
  get_property(layers GLOBAL PROPERTY TUMBLEROOT_LAYERS)
  string(REPLACE ";" "\n" text "${layers}")
  file(WRITE ${file} "${text}\n")
endfunction()
