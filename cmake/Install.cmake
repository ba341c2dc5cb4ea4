# What `cmake --install` puts on a player's system, and the Debian package CPack makes of it.
include(GNUInstallDirs)

set(HALCYRA_APP_ID org.halcyra.Halcyra)
set(HALCYRA_RELEASE_DATE 2026-12-13)
set(HALCYRA_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
set(HALCYRA_GENERATED_PACKAGING_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)

install(TARGETS halcyra halcyra-gdi halcyra-tool updater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules the programs open when a game first plays a movie or MIDI music or speaks.
install(TARGETS ${HALCYRA_FEATURE_MODULES} LIBRARY DESTINATION ${HALCYRA_MODULE_INSTALL_DIR})

install(FILES ${HALCYRA_PACKAGING_DIR}/${HALCYRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HALCYRA_PACKAGING_DIR}/${HALCYRA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file(${HALCYRA_PACKAGING_DIR}/${HALCYRA_APP_ID}.metainfo.xml.in
               ${HALCYRA_GENERATED_PACKAGING_DIR}/${HALCYRA_APP_ID}.metainfo.xml @ONLY)
install(FILES ${HALCYRA_GENERATED_PACKAGING_DIR}/${HALCYRA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages carry the version in their headers.
foreach(page halcyra.6 halcyra-gdi.6 halcyra-tool.1 updater.1)
  string(REGEX MATCH "[0-9]$" section ${page})
  configure_file(${HALCYRA_PACKAGING_DIR}/man/${page} ${HALCYRA_GENERATED_PACKAGING_DIR}/man/${page} @ONLY)
  install(FILES ${HALCYRA_GENERATED_PACKAGING_DIR}/man/${page}
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

install(FILES README.md LICENSE THIRD-PARTY.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `cmake --build build --target package` makes build/halcyra_VERSION_ARCH.deb; the ordinary build
# does not, since packing four programs takes longer than most changes deserve.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME halcyra)
set(CPACK_PACKAGE_VENDOR "The Halcyra developers")
set(CPACK_PACKAGE_CONTACT "The Halcyra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "script-driven visual novel engine")
set(CPACK_PACKAGE_DESCRIPTION
    "Halcyra plays visual novels written in its script language and comes with halcyra-tool, the game maker's companion.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# halcyra-tool dist makes a game's release with these.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "patchelf, binutils")
include(CPack)

# The install test installs this build, validates what it installed and packs it; it is told
# where the build is and which of the validators this machine has ("" when it has none).
find_program(HALCYRA_DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(HALCYRA_APPSTREAMCLI appstreamcli)
find_program(HALCYRA_DPKG_DEB dpkg-deb)
foreach(tool HALCYRA_DESKTOP_FILE_VALIDATE HALCYRA_APPSTREAMCLI HALCYRA_DPKG_DEB)
  if(NOT ${tool})
    set(${tool} "")
  endif()
endforeach()
set_source_files_properties(tests/e2e/InstallTest.cpp PROPERTIES COMPILE_DEFINITIONS
  "HALCYRA_BUILD_DIR=\"${CMAKE_CURRENT_BINARY_DIR}\";HALCYRA_CMAKE_PATH=\"${CMAKE_COMMAND}\";HALCYRA_CPACK_PATH=\"${CMAKE_CPACK_COMMAND}\";HALCYRA_DESKTOP_FILE_VALIDATE_PATH=\"${HALCYRA_DESKTOP_FILE_VALIDATE}\";HALCYRA_APPSTREAMCLI_PATH=\"${HALCYRA_APPSTREAMCLI}\";HALCYRA_DPKG_DEB_PATH=\"${HALCYRA_DPKG_DEB}\"")
