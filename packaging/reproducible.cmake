# CPack reads this file before it packs. The files in the packages are dated at the last commit
# (at noon of the release's date outside a git checkout) unless SOURCE_DATE_EPOCH says
# otherwise, so that two builds of one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "")
  find_program(git git)
  if(git)
    execute_process(COMMAND ${git} -C "@PROJECT_SOURCE_DIR@" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch @ZUMETRA_RELEASE_EPOCH@)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
