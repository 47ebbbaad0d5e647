# One static library per layer folder. A library exports only its own folder, through an include
# root of its own in the build tree (build/include/<target>/<prefix>/, one link per file of the
# folder), so `#include "kit/x.h"` compiles only in code that links tumbleroot_kit: an include
# that runs upward or sideways fails to build. A folder inside a layer's folder that is a layer of
# its own (engine/sdl inside engine) is left out of the outer root: the engine's root does not
# reach the desktop backend's headers. tests/layers checks the same direction by reading the files.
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
  add_library(${target} STATIC ${LAYER_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${LAYER_LINKS} PRIVATE ${LAYER_PRIVATE_LINKS})
  # Recorded for the direction check: target, folder, include prefix, the layers it links.
  string(REPLACE ";" "," links_text "${LAYER_LINKS}")
  set_property(GLOBAL APPEND PROPERTY TUMBLEROOT_LAYERS "${target} ${LAYER_FOLDER} ${LAYER_INCLUDE_AS} ${links_text}")
endfunction()

# Makes every layer's include root, once all layers are known (run at the end of the configure
# step, so a layer folder nested in another is known when the outer root is made).
function(tumbleroot_link_layer_roots)
  get_property(layers GLOBAL PROPERTY TUMBLEROOT_LAYERS)
  set(layer_folders "")
  foreach(layer IN LISTS layers)
    string(REPLACE " " ";" fields "${layer}")
    list(GET fields 1 folder)
    list(APPEND layer_folders ${PROJECT_SOURCE_DIR}/${folder})
  endforeach()
  foreach(layer IN LISTS layers)
    string(REPLACE " " ";" fields "${layer}")
    list(GET fields 0 target)
    list(GET fields 1 folder)
    list(GET fields 2 prefix)
    set(link ${CMAKE_BINARY_DIR}/include/${target}/${prefix})
    # A root from an earlier configure (a link to the whole folder, or links to its files) is
    # made again, so a file removed from the folder is gone from the root too.
    if(IS_SYMLINK ${link})
      file(REMOVE ${link})
    elseif(IS_DIRECTORY ${link})
      file(REMOVE_RECURSE ${link})   # only links inside: what they point at is left alone
    endif()
    file(MAKE_DIRECTORY ${link})
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*)
    foreach(entry IN LISTS entries)
      if(IS_DIRECTORY ${entry} AND entry IN_LIST layer_folders)
        continue()
      endif()
      get_filename_component(name ${entry} NAME)
      file(CREATE_LINK ${entry} ${link}/${name} SYMBOLIC)
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tumbleroot_link_layer_roots)

# Writes every layer recorded so far to FILE, one line each: target folder prefix link,link,...
function(tumbleroot_write_layers file)
  get_property(layers GLOBAL PROPERTY TUMBLEROOT_LAYERS)
  string(REPLACE ";" "\n" text "${layers}")
  file(WRITE ${file} "${text}\n")
endfunction()
