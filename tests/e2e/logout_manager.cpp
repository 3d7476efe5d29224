// For the end-to-end run: the smallest X session manager. It prints its SESSION_MANAGER
// address, takes one client, and when a line comes on standard input (or the input ends) logs
// it out as a desktop's logout does: a global save with shutdown, then "die" once the client
// says it is done. Each step is written on standard error.
// Usage: logout_manager   (the address on standard output, one line)
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Set when a client registers, not when it connects, so main can tell whether there is anyone to
// log out. The callbacks and main's loop share these three variables.
SmsConn client = nullptr;
IceConn connection = nullptr;
// Ends main's loop. An orderly close sets it, and so does a connection lost after registration.
bool clientGone = false;

void Say(const char* step) {
    std::fprintf(stderr, "logout_manager: %s\n", step);
}

Bool AcceptAnyHost(char*) {
    return True;
}

// The previous id is the callback's to free. It is not looked at: each client gets a fresh id.
Status RegisterClient(SmsConn conn, SmPointer, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    client = conn;
    Say("client registered");
    return 1;
}

// Granted at once, as there is no other client whose dialog would have to finish first.
void InteractRequest(SmsConn conn, SmPointer, int) {
    Say("client asked to interact");
    SmsInteract(conn);
}

void InteractDone(SmsConn, SmPointer, Bool) {}

void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// Phase 2 waits for the other clients to finish saving; with a single client it can start
// immediately.
void SaveYourselfPhase2Request(SmsConn conn, SmPointer) {
    SmsSaveYourselfPhase2(conn);
}

// A failed save is only logged: "die" follows either way, so the logout goes on to its end.
void SaveYourselfDone(SmsConn conn, SmPointer, Bool success) {
    Say(success ? "client saved" : "client failed to save");
    SmsDie(conn);
    Say("die sent");
}

void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    // Taken before SmsCleanUp, which frees the session connection it is read from.
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    // Without negotiation, IceCloseConnection closes at once instead of first asking the peer.
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    connection = nullptr;
    clientGone = true;
    Say("client closed the connection");
}

// The array and its properties belong to the callback. Nothing is kept, which is why GetProperties
// answers with none.
void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) {
        SmFreeProperty(props[i]);
    }
    std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) {
        std::free(names[i]);
    }
    std::free(names);
}

void GetProperties(SmsConn conn, SmPointer) {
    SmsReturnProperties(conn, 0, nullptr);
}

// Runs for each client that opens the session protocol. Each callback filled in below needs its
// bit in the mask; returning 1 accepts the client.
Status NewClient(SmsConn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = RegisterClient;
    callbacks->interact_request.callback = InteractRequest;
    callbacks->interact_done.callback = InteractDone;
    callbacks->save_yourself_request.callback = SaveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = SaveYourselfDone;
    callbacks->close_connection.callback = CloseConnection;
    callbacks->set_properties.callback = SetProperties;
    callbacks->delete_properties.callback = DeleteProperties;
    callbacks->get_properties.callback = GetProperties;
    return 1;
}

}  // namespace

int main() {
    char error[256] = "";
    if (!SmsInitialize("zumetra-e2e", "1", NewClient, nullptr, AcceptAnyHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "logout_manager: %s\n", error);
        return 1;
    }
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&listenCount, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "logout_manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < listenCount; ++i) {
        IceSetHostBasedAuthProc(listeners[i], AcceptAnyHost);
    }
    // A client gone is told by IceProcessMessages; the default handler would end the manager.
    IceSetIOErrorHandler([](IceConn) {});
    char* address = IceComposeNetworkIdList(listenCount, listeners);
    std::printf("%s\n", address);
    // Into a pipe the line would otherwise stay buffered while the loop waits, and no client could
    // learn the address.
    std::fflush(stdout);
    std::free(address);

    bool logoutAsked = false;
    bool logoutSent = false;
    while (!clientGone) {
        // A logout asked for before the client registers stays pending until a later round finds
        // it registered; logoutSent keeps it to one request.
        if (logoutAsked && client && !logoutSent) {
            SmsSaveYourself(client, SmSaveGlobal, True, SmInteractStyleAny, False);
            logoutSent = true;
            Say("logout: save yourself with shutdown sent");
        }
        std::vector<pollfd> fds;
        // Slot 0 is standard input, then come the listeners, then the connection if there is one:
        // with two listeners, slots 0, 1 to 2, and 3. Once logout is asked the slot holds -1,
        // which poll skips; an ended input would otherwise wake it every round.
        fds.push_back({logoutAsked ? -1 : STDIN_FILENO, POLLIN, 0});
        for (int i = 0; i < listenCount; ++i) {
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        }
        // Remembered from before the poll, since without a connection the last slot is a
        // listener's.
        const bool watched = connection != nullptr;
        if (watched) {
            fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) {
            return 1;
        }
        if (watched && (fds.back().revents & (POLLIN | POLLHUP))) {
            // The callbacks above run inside this call. After CloseConnection the result is not an
            // I/O error, so the connection is not closed twice.
            if (IceProcessMessages(connection, nullptr, nullptr) == IceProcessMessagesIOError) {
                IceCloseConnection(connection);
                connection = nullptr;
                // A connection lost before registration is just dropped, and the loop waits for
                // another.
                if (client) {
                    clientGone = true;
                    Say("client connection lost");
                }
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            char line[64];
            // What was read does not matter: a line and the end of input both ask for the logout.
            [[maybe_unused]] ssize_t ignored = ::read(STDIN_FILENO, line, sizeof line);
            logoutAsked = true;
        }
        for (int i = 0; i < listenCount; ++i) {
            if (fds[i + 1].revents & POLLIN) {
                IceAcceptStatus status;
                // The handshake goes on through IceProcessMessages in later rounds. A failed
                // accept gives null, so the next round polls no connection.
                connection = IceAcceptConnection(listeners[i], &status);
            }
        }
    }
    IceFreeListenObjs(listenCount, listeners);
    return 0;
}
