# Installation and the Debian package. `cmake --install build --prefix P` lays out
#   P/bin/tumbleroot, P/share/tumbleroot/ (the generated resources and the font choices),
#   P/share/applications/tumbleroot.desktop, P/share/metainfo/org.tumbleroot.Tumbleroot.metainfo.xml,
#   P/share/icons/hicolor/SIZE/apps/tumbleroot.png, P/share/man/man6/tumbleroot.6.gz,
#   P/share/doc/tumbleroot/ (copyright, changelog, README.md).
# The installed binary finds P/share/tumbleroot from its own location (host/desktop/resource_location.h).
# `cmake --build --preset default --target package` makes the .deb with CPack.
include(GNUInstallDirs)
set(DESKTOP_DATA ${PROJECT_SOURCE_DIR}/host/desktop/data)
set(GENERATED_DATA ${CMAKE_BINARY_DIR}/data)
set(ICON_PYTHON /usr/bin/python3)   # the system interpreter, which has Pillow

# Icons, from the asset pipeline.
set(ICON_STAMP ${GENERATED_DATA}/icons.stamp)
add_custom_command(OUTPUT ${ICON_STAMP}
  COMMAND ${ICON_PYTHON} ${PROJECT_SOURCE_DIR}/tools/assets/icons.py --out ${GENERATED_DATA}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${ICON_STAMP}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/assets/icons.py
  COMMENT "Making the application icons")
add_custom_target(icons ALL DEPENDS ${ICON_STAMP})

# The man page and the change log, versioned and compressed as Debian wants them.
configure_file(${DESKTOP_DATA}/tumbleroot.6 ${GENERATED_DATA}/tumbleroot.6 @ONLY)
configure_file(${DESKTOP_DATA}/org.tumbleroot.Tumbleroot.metainfo.xml
               ${GENERATED_DATA}/org.tumbleroot.Tumbleroot.metainfo.xml @ONLY)
configure_file(${DESKTOP_DATA}/changelog ${GENERATED_DATA}/changelog @ONLY)
foreach(page tumbleroot.6 changelog)
  add_custom_command(OUTPUT ${GENERATED_DATA}/${page}.gz
    COMMAND gzip -9 -n -c ${GENERATED_DATA}/${page} > ${GENERATED_DATA}/${page}.gz
    DEPENDS ${GENERATED_DATA}/${page}
    COMMENT "Compressing ${page}")
endforeach()
add_custom_target(install_data ALL DEPENDS ${GENERATED_DATA}/tumbleroot.6.gz ${GENERATED_DATA}/changelog.gz)

install(TARGETS tumbleroot RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The font files in the resources are for platforms without fontconfig; the desktop draws with the
# system's copies, which the package depends on.
install(DIRECTORY ${TUMBLEROOT_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tumbleroot
        PATTERN ".*" EXCLUDE PATTERN "fonts" EXCLUDE)
install(FILES ${TUMBLEROOT_FONT_CONFIG} DESTINATION ${CMAKE_INSTALL_DATADIR}/tumbleroot)
install(FILES ${DESKTOP_DATA}/tumbleroot.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GENERATED_DATA}/org.tumbleroot.Tumbleroot.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${GENERATED_DATA}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${GENERATED_DATA}/tumbleroot.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${DESKTOP_DATA}/copyright ${GENERATED_DATA}/changelog.gz ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tumbleroot)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tumbleroot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tumbleroot developers <dev@tumbleroot.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "touch-screen learning game for toddlers")
set(CPACK_PACKAGE_DESCRIPTION "A child picks one of ten categories (letters, numbers, colours, shapes, toys,
animals, fruits, vegetables) and an animal companion, then learns the items in
soap bubbles, finds the asked-for item among rising bubbles, or pops endless
bubbles that are each named aloud. A kiosk mode keeps a small child at the
keyboard inside the game.")
# The labels' faces (resources/fonts/fonts.conf) are read from these at run time.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-quicksand, fonts-sil-andika")
# "education", not "games": Debian keeps the binaries of its games section in /usr/games, and the
# game installs as bin/tumbleroot like the build does.
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tumbleroot.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
