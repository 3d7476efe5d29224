# `cmake --build BUILD --target package_source` packs the committed tree, and only it, as
# BUILD/zumetra-VERSION.tar.gz with every path under zumetra-VERSION/: what git holds at HEAD,
# neither a build directory nor a Zumetra.ini nor an uncommitted change. CPack's own source
# package would take in the whole source directory, so its target gives way to this one.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig-unused.cmake)
file(REMOVE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
set(source_name zumetra-${PROJECT_VERSION})
find_program(ZUMETRA_GIT git)
if(ZUMETRA_GIT AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  # git dates each file at the commit, and gzip -n leaves out a name and a time.
  add_custom_target(package_source
    COMMAND ${ZUMETRA_GIT} -C ${PROJECT_SOURCE_DIR} archive --format=tar --prefix=${source_name}/
      -o ${PROJECT_BINARY_DIR}/${source_name}.tar HEAD
    COMMAND gzip -9nf ${PROJECT_BINARY_DIR}/${source_name}.tar
    COMMENT "Packing the committed tree as ${source_name}.tar.gz"
    VERBATIM)
else()
  add_custom_target(package_source
    COMMAND ${CMAKE_COMMAND} -E echo "package_source packs a git checkout's committed tree: this is none"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
