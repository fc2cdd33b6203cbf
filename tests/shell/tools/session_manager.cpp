// A session manager of the smallest kind, for end_signals_test.sh: listens for
// XSMP clients; once one has registered, asks it to save itself for a
// shutdown (a log-off), and when the client has done so, ends without sending
// it Die, as a session manager that ends the session by its own means would
// (once the client has closed its connection, or 5 s later). Prints the
// address for SESSION_MANAGER as its first line, then "saved" once the client
// reported its save done. Gives up after 30 s.
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

SmsConn g_client = nullptr;
bool g_registered = false;
bool g_saved = false;
bool g_asked = false;
bool g_reported = false;

Status RegisterClient(SmsConn conn, SmPointer, char* previousId) {
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    std::free(previousId);
    g_registered = true;
    return 1;
}
void InteractRequest(SmsConn, SmPointer, int) {}
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void SaveYourselfPhase2Request(SmsConn conn, SmPointer) { SmsSaveYourselfPhase2(conn); }
void SaveYourselfDone(SmsConn, SmPointer, Bool) { g_saved = true; }
void CloseConnection(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    if (conn == g_client) g_client = nullptr;
}
void SetProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
    std::free(props);
}
void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i) std::free(names[i]);
    std::free(names);
}
void GetProperties(SmsConn conn, SmPointer) { SmsReturnProperties(conn, 0, nullptr); }

Status NewClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* cb, char**) {
    g_client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
        SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
        SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
        SmsGetPropertiesProcMask;
    cb->register_client.callback = RegisterClient;
    cb->interact_request.callback = InteractRequest;
    cb->interact_done.callback = InteractDone;
    cb->save_yourself_request.callback = SaveYourselfRequest;
    cb->save_yourself_phase2_request.callback = SaveYourselfPhase2Request;
    cb->save_yourself_done.callback = SaveYourselfDone;
    cb->close_connection.callback = CloseConnection;
    cb->set_properties.callback = SetProperties;
    cb->delete_properties.callback = DeleteProperties;
    cb->get_properties.callback = GetProperties;
    return 1;
}

Bool AnyHost(char*) { return True; }
// A client that goes away is no error of ours (libICE's default ends the process).
void IgnoreIoError(IceConn) {}

}  // namespace

int main() {
    char error[256];
    IceSetIOErrorHandler(IgnoreIoError);
    if (!SmsInitialize("glintra-test-sm", "1.0", NewClient, nullptr, AnyHost, sizeof error, error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i) IceSetHostBasedAuthProc(listeners[i], AnyHost);
    char* address = IceComposeNetworkIdList(count, listeners);
    std::printf("%s\n", address);
    std::fflush(stdout);
    std::free(address);

    std::vector<IceConn> connections;
    const auto start = std::chrono::steady_clock::now();
    auto registeredAt = start;
    auto savedAt = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        std::vector<pollfd> fds;
        for (int i = 0; i < count; ++i) fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn c : connections) fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        ::poll(fds.data(), fds.size(), 100);
        const std::size_t polled = connections.size();  // those accepted now wait for the next poll
        for (int i = 0; i < count; ++i) {
            if (!(fds[static_cast<std::size_t>(i)].revents & POLLIN)) continue;
            IceAcceptStatus status;
            if (IceConn c = IceAcceptConnection(listeners[i], &status)) connections.push_back(c);
        }
        for (std::size_t k = 0; k < polled; ++k) {
            if (!(fds[static_cast<std::size_t>(count) + k].revents & (POLLIN | POLLHUP))) continue;
            if (IceProcessMessages(connections[k], nullptr, nullptr) != IceProcessMessagesSuccess) {
                IceSetShutdownNegotiation(connections[k], False);
                IceCloseConnection(connections[k]);
                connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
        if (g_registered && !g_asked) {
            if (registeredAt == start) registeredAt = std::chrono::steady_clock::now();
            // The client's window comes up first: a log-off finds a running program.
            if (std::chrono::steady_clock::now() - registeredAt > std::chrono::seconds(2) && g_client) {
                SmsSaveYourself(g_client, SmSaveBoth, True, SmInteractStyleNone, False);
                g_asked = true;
            }
        }
        if (g_saved && !g_reported) {
            std::printf("saved\n");
            std::fflush(stdout);
            g_reported = true;
            savedAt = std::chrono::steady_clock::now();
        }
        // The session stays a little, as the client ends: a client that
        // goes away closes its connection; one that stays is left to itself.
        if (g_reported && (connections.empty() || std::chrono::steady_clock::now() - savedAt > std::chrono::seconds(5)))
            break;
    }
    for (IceConn c : connections) {
        IceSetShutdownNegotiation(c, False);
        IceCloseConnection(c);
    }
    IceFreeListenObjs(count, listeners);
    if (g_reported) return 0;
    std::fprintf(stderr, "no client saved itself\n");
    return 1;
}
