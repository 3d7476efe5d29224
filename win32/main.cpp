/*
 * Restricts the library search first, then builds the platform, which must outlive the program
 * running on it.
 */
#include "app/program.h"
#include "win32/system_library.h"
#include "win32/win32_platform.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    zumetra::win32::RestrictLibrarySearch();
    zumetra::win32::Win32Platform platform(instance);
    zumetra::Program program(platform);
    program.Start();
    return platform.Run();
}
