# The Linux program with its desktop entry, AppStream metadata, icon theme, manual pages and
# licence, packed as a Debian package.
include(GNUInstallDirs)
install(TARGETS zumetra RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compilers' version notes are of no use in the installed program.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zumetra\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${PROJECT_SOURCE_DIR}/resources/zumetra.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The links and the screenshot that are set, and nothing for those that are not.
set(ZUMETRA_METAINFO_URLS "")
function(metainfo_url type url)
  if(url)
    string(REPLACE "&" "&amp;" url "${url}")
    set(ZUMETRA_METAINFO_URLS "${ZUMETRA_METAINFO_URLS}\n  <url type=\"${type}\">${url}</url>"
      PARENT_SCOPE)
  endif()
endfunction()
metainfo_url(homepage "${ZUMETRA_HOMEPAGE}")
metainfo_url(bugtracker "${ZUMETRA_BUG_TRACKER}")
set(ZUMETRA_METAINFO_SCREENSHOTS "")
if(ZUMETRA_SCREENSHOT_URL)
  string(REPLACE "&" "&amp;" screenshot "${ZUMETRA_SCREENSHOT_URL}")
  set(ZUMETRA_METAINFO_SCREENSHOTS [[

  <screenshots>
    <screenshot type="default">
      <caption>The ruler over a desktop, its context menu open</caption>
      <caption xml:lang="ja">デスクトップの上の定規と、開いたコンテキストメニュー</caption>
      <image type="source" width="1024" height="768">@screenshot@</image>
    </screenshot>
  </screenshots>]])
  string(CONFIGURE "${ZUMETRA_METAINFO_SCREENSHOTS}" ZUMETRA_METAINFO_SCREENSHOTS @ONLY)
endif()
# The releases with their notes, as AppStream lists them.
set(ZUMETRA_METAINFO_RELEASES "")
foreach(release IN LISTS ZUMETRA_RELEASES)
  string(REGEX REPLACE "\n  " " " notes "${ZUMETRA_RELEASE_${release}_NOTES}")
  string(REPLACE "&" "&amp;" notes "${notes}")
  string(REPLACE "<" "&lt;" notes "${notes}")
  string(REGEX REPLACE "\\* ([^\n]*)\n" "          <li>\\1</li>\n" notes "${notes}")
  string(APPEND ZUMETRA_METAINFO_RELEASES
    "\n    <release version=\"${release}\" date=\"${ZUMETRA_RELEASE_${release}_DATE}\">"
    "\n      <description>\n        <ul>\n${notes}        </ul>\n      </description>"
    "\n    </release>")
endforeach()
# The developers go by the domain of the AppStream id, whose last part names the program.
string(REGEX REPLACE "\\.[^.]*$" "" ZUMETRA_DEVELOPER_ID "${ZUMETRA_APPSTREAM_ID}")
set(metainfo ${CMAKE_CURRENT_BINARY_DIR}/${ZUMETRA_APPSTREAM_ID}.metainfo.xml)
configure_file(zumetra.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian needs a maintainer with an address. Without one set, the package names the developers
# at an address in the reserved .invalid, which says plainly that there is no mailbox.
if(ZUMETRA_MAINTAINER)
  set(ZUMETRA_DEBIAN_MAINTAINER "${ZUMETRA_MAINTAINER}")
else()
  set(ZUMETRA_DEBIAN_MAINTAINER "The Zumetra developers <nobody@zumetra.invalid>")
endif()

# The icon theme: the small sizes from the icon's pixel sources, the large ones rendered from
# the drawing, and the drawing itself as the scalable one.
set(theme ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(generated)
foreach(size 16 24 32)
  set(icon ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/zumetra.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${ZUMETRA_ICON_WRITER} png ${size} ${icon}
    DEPENDS ${ZUMETRA_ICON_WRITER_DEPENDS}
    VERBATIM)
  install(FILES ${icon} DESTINATION ${theme}/${size}x${size}/apps)
  list(APPEND generated ${icon})
endforeach()
foreach(size IN LISTS ZUMETRA_RENDERED_ICON_SIZES)
  install(FILES ${ZUMETRA_RENDERED_ICONS_DIR}/zumetra-${size}.png
    DESTINATION ${theme}/${size}x${size}/apps RENAME zumetra.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/zumetra.svg DESTINATION ${theme}/scalable/apps)

# gzip_file(SOURCE OUTPUT): OUTPUT is SOURCE compressed as Debian wants it, without a name or
# time inside, so that the same source always gives the same bytes.
function(gzip_file source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source})
  set(generated ${generated} ${output} PARENT_SCOPE)
endfunction()

# The manual pages, English and Japanese, dated in the month of the release.
execute_process(COMMAND env LC_ALL=C date -u -d "${ZUMETRA_RELEASE_DATE}" "+%B %Y"
  OUTPUT_VARIABLE ZUMETRA_MANUAL_MONTH OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d "${ZUMETRA_RELEASE_DATE}" "+%Y年%-m月"
  OUTPUT_VARIABLE ZUMETRA_MANUAL_MONTH_JA OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(manuals ${CMAKE_CURRENT_BINARY_DIR}/man)
foreach(language "" ja)
  set(page ${manuals}/${language}/zumetra.1)
  configure_file(man/${language}/zumetra.1.in ${page} @ONLY)
  gzip_file(${page} ${page}.gz)
  cmake_path(APPEND CMAKE_INSTALL_MANDIR ${language} man1 OUTPUT_VARIABLE section)
  install(FILES ${page}.gz DESTINATION ${section})
endforeach()

# The licence as Debian's machine-readable copyright file, and the changelog of a package that
# is its own upstream: changelog.gz, dated at the release.
set(docs ${CMAKE_INSTALL_DATADIR}/doc/zumetra)
install(FILES debian/copyright DESTINATION ${docs})
# Every release with its notes, each signed at noon of its date.
set(changelog "")
foreach(release IN LISTS ZUMETRA_RELEASES)
  execute_process(COMMAND date -u -R -d "${ZUMETRA_RELEASE_${release}_DATE} 12:00"
    OUTPUT_VARIABLE signed OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "([^\n]*)\n" "  \\1\n" notes "${ZUMETRA_RELEASE_${release}_NOTES}")
  string(APPEND changelog "zumetra (${release}) unstable; urgency=medium\n\n${notes}\n"
    " -- ${ZUMETRA_DEBIAN_MAINTAINER}  ${signed}\n\n")
endforeach()
string(STRIP "${changelog}" changelog)
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog CONTENT "${changelog}\n" @ONLY)
gzip_file(${CMAKE_CURRENT_BINARY_DIR}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${docs})

add_custom_target(zumetra_install_files ALL DEPENDS ${generated})
add_dependencies(zumetra_install_files rendered_icons)
# Building just the program leaves everything `cmake --install` needs.
add_dependencies(zumetra zumetra_install_files)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUMETRA_DEBIAN_MAINTAINER}")
if(ZUMETRA_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZUMETRA_HOMEPAGE}")
endif()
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
# Native on Wayland: Qt's Wayland platform and LayerShellQt's shell integration, both plugins.
if(ZUMETRA_LAYER_SHELL)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-wayland, layer-shell-qt")
endif()
