# The installed layout: the program's entry in bin; the application it loads and the now-playing
# adapter in libexec/vantorel (both looked for there, relative to the entry's folder); the desktop
# entry, icons, AppStream data, the manual page, the licence and the Debian package built from all
# of it.
include(GNUInstallDirs)

set(VANTOREL_ID studio.hushwell.vantorel)
set(data ${CMAKE_SOURCE_DIR}/data)

install(TARGETS vantorel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A private library, outside the linker's folders: no ldconfig run is needed when installing.
install(TARGETS vantorel-program LIBRARY DESTINATION ${VANTOREL_PROGRAM_FOLDER})
install(TARGETS vantorel-nowplaying-adapter RUNTIME DESTINATION ${VANTOREL_PROGRAM_FOLDER})

install(FILES ${data}/${VANTOREL_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data}/${VANTOREL_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/src/Vantorel/shell/VantorelMenuBar-closed.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/status
    RENAME ${VANTOREL_ID}-closed.svg)
install(FILES ${CMAKE_SOURCE_DIR}/src/Vantorel/shell/VantorelMenuBar-open.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/status
    RENAME ${VANTOREL_ID}-open.svg)

configure_file(${data}/${VANTOREL_ID}.metainfo.xml
    ${CMAKE_BINARY_DIR}/data/${VANTOREL_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${VANTOREL_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual page and changelog go in compressed, reproducibly (no name or time in the gzip header).
configure_file(${data}/vantorel.1.in ${CMAKE_BINARY_DIR}/data/vantorel.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/vantorel.1.gz
    COMMAND gzip -n -9 -c ${CMAKE_BINARY_DIR}/data/vantorel.1 > ${CMAKE_BINARY_DIR}/data/vantorel.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/data/vantorel.1)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/changelog.gz
    COMMAND gzip -n -9 -c ${data}/changelog > ${CMAKE_BINARY_DIR}/data/changelog.gz
    DEPENDS ${data}/changelog)
add_custom_target(vantorel-documents ALL
    DEPENDS ${CMAKE_BINARY_DIR}/data/vantorel.1.gz ${CMAKE_BINARY_DIR}/data/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/data/vantorel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/data/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantorel)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vantorel RENAME copyright)

# `cpack -G DEB --config build/CPackConfig.cmake` (tools/package) builds the Debian package.
set(CPACK_PACKAGE_NAME vantorel)
set(CPACK_PACKAGE_VENDOR "Hushwell Studio")
set(CPACK_PACKAGE_CONTACT "Hushwell Studio <vantorel@hushwell.studio>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slim desktop panel: now playing, weather, system, network")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vantorel lives in the system tray and keeps a slim panel at the left edge\n"
    "of a display, or a strip under the top bar. The panel slides in on a global\n"
    "shortcut, a pause of the pointer in the top-left corner, a tray click or a\n"
    "second launch, and shows the track any media player is playing, the weather,\n"
    "and processor, memory, network and disk use. It samples only while open.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hushwell.studio/vantorel")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The QML modules are loaded at run time, so no library dependency names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-templates, qml6-module-qtquick-window")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "dbus-user-session")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY vantorel)
set(CPACK_SET_DESTDIR OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
