# The Windows program, a short guide, the licence and the notices of the runtime parts linked
# into the executable, packed as a zip: nothing to install, the folder it is started in keeps
# its Zumetra.ini.
install(TARGETS zumetra RUNTIME DESTINATION .)
# The texts with Windows line ends; the guide also with a byte-order mark, so that every
# Notepad reads it as UTF-8 (the other two are plain ASCII).
foreach(source_and_name "README-windows.txt.in;README.txt" "${PROJECT_SOURCE_DIR}/LICENSE;LICENSE.txt"
    "windows-notices.txt;NOTICES.txt")
  list(GET source_and_name 0 source)
  list(GET source_and_name 1 name)
  configure_file(${source} ${CMAKE_CURRENT_BINARY_DIR}/${name} @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name} DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME zumetra-${PROJECT_VERSION}-windows)
