# Cross-builds the Windows program on Debian with mingw-w64:
#   cmake -G Ninja -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# The posix thread variant, because the win32 one has no std::thread or std::mutex in GCC 12.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZUMETRA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZUMETRA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZUMETRA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZUMETRA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZUMETRA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Executables that need no DLL beyond Windows' own (libstdc++, libgcc and winpthread linked
# in). The program itself adds -municode -mwindows for its wide GUI entry point.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Lets ctest (and test discovery) run the Windows executables here.
find_program(ZUMETRA_WINE wine)
if(ZUMETRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUMETRA_WINE})
endif()
