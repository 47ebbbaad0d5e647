# The browser host's layer: what host/web stands on. The web build makes the library from it
# (host/web/CMakeLists.txt); the native build, which never compiles host/web, records the same
# layer for the include-direction check (tests/layers), so host/web's includes are checked too.
set(TUMBLEROOT_WEBHOST_LINKS tumbleroot_game tumbleroot_runner tumbleroot_gles tumbleroot_sound tumbleroot_decode
    tumbleroot_engine)
if(NOT EMSCRIPTEN)
  string(REPLACE ";" "," webhost_links "${TUMBLEROOT_WEBHOST_LINKS}")
  set_property(GLOBAL APPEND PROPERTY TUMBLEROOT_LAYERS "tumbleroot_webhost host/web host/web ${webhost_links}")
endif()
