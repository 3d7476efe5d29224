# The Linux program with its desktop entry, AppStream metadata and icon theme, packed as a
# Debian package.
include(GNUInstallDirs)
install(TARGETS zumetra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/zumetra.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(ZUMETRA_APPSTREAM_ID org.example.zumetra)
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${ZUMETRA_APPSTREAM_ID}.metainfo.xml)
configure_file(zumetra.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Every size of the icon theme, and the scalable one, from the one XPM source.
set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(icons)
foreach(size 16 24 32 48 64 128 256)
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/zumetra.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${ZUMETRA_ICON_WRITER} png ${size} ${icon}
    DEPENDS ${ZUMETRA_ICON_WRITER_DEPENDS}
    VERBATIM)
  install(FILES ${icon} DESTINATION ${theme}/${size}x${size}/apps)
  list(APPEND icons ${icon})
endforeach()
set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/scalable/zumetra.svg)
add_custom_command(
  OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/scalable
  COMMAND ${ZUMETRA_ICON_WRITER} svg ${icon}
  DEPENDS ${ZUMETRA_ICON_WRITER_DEPENDS}
  VERBATIM)
install(FILES ${icon} DESTINATION ${theme}/scalable/apps)
list(APPEND icons ${icon})
add_custom_target(zumetra_icons ALL DEPENDS ${icons})
# Building just the program leaves everything `cmake --install` needs.
add_dependencies(zumetra zumetra_icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_PACKAGE_DESCRIPTION [[
Zumetra lays a ruler over everything on the screen: a horizontal and a
vertical scale from a common corner, always on top, with a see-through and
click-through background. Drag it to move it, set the distance between its
ticks with its small scroll bar, and choose the scales, the line thickness
and colour from its right-click menu. Its texts are Japanese.]])
# The libraries come from the binary; these are used but not linked: the Japanese font every
# text is set in, and the Japanese texts of Qt's own dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
