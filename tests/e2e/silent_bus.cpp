// A D-Bus session bus that takes connections and never answers, as a hung bus daemon does:
// a client that connects waits on it until it ends. Listens at PATH until it is ended.
// Usage: silent_bus PATH
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: silent_bus PATH\n", stderr);
        return 2;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, argv[1], sizeof address.sun_path - 1);
    int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listening < 0 ||
        bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, 16) != 0) {
        std::perror("silent_bus");
        return 1;
    }
    std::puts("listening");
    std::fflush(stdout);
    // Connections wait in the backlog, unanswered, until the end.
    for (;;) {
        pause();
    }
}
