# The Windows program and a short guide, packed as a zip: nothing to install, the folder it
# is unpacked to keeps its Zumetra.ini.
install(TARGETS zumetra RUNTIME DESTINATION .)
# The guide with Windows line ends and a byte-order mark, so every Notepad reads it as UTF-8.
set(guide ${CMAKE_CURRENT_BINARY_DIR}/README.txt)
configure_file(README-windows.txt.in ${guide} @ONLY NEWLINE_STYLE CRLF)
install(FILES ${guide} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME zumetra-${PROJECT_VERSION}-windows)
