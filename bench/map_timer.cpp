// Starts a program and reports when its first window is mapped and how much memory it then
// holds: "MAP_MS RSS_KB" on one line. The program is ended afterwards.
// Usage: map_timer PROGRAM [ARGUMENT...]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: map_timer PROGRAM [ARGUMENT...]\n";
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::cerr << "map_timer: no X display\n";
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    // Until the first map, or the program's end, or 10 s.
    double mapMs = -1;
    pollfd display{xcb_get_file_descriptor(x), POLLIN, 0};
    while (mapMs < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(10) &&
           waitpid(child, nullptr, WNOHANG) == 0) {
        poll(&display, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped && mapMs < 0) {
                mapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                                  start)
                            .count();
            }
        }
    }
    // Memory once the first paint has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long rss = ResidentKb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(x);
    std::printf("%.1f %ld\n", mapMs, rss);
    return mapMs < 0 ? 1 : 0;
}
