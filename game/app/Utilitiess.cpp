/*
 * Tells the frame loop whether there is a network, without making it wait. InternetStatus collects
 * a finished probe, starts a new one when due and returns the last result, while CanConnect does
 * the waiting on the probe's thread. The state they work from has no lock, so InternetStatus and
 * SetFixedAnswer must be called from one thread.
 */
#include "game/app/Utilitiess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>

namespace game {

namespace {
// A public DNS server answers on TCP 53 wherever there is a network; an address, so that no name
// lookup can hang.
constexpr const char* kProbeHost = "1.1.1.1";
constexpr int kProbePort = 53;
constexpr int kTimeoutMs = 1500;
constexpr auto kRecheck = std::chrono::seconds(10);

struct Connectivity {
    std::optional<bool> fixed;
    bool online = false;
    std::future<bool> running;
    std::chrono::steady_clock::time_point last{};
    bool checked = false;
};

Connectivity& State() {
    static Connectivity state;
    return state;
}
} // namespace

void Utilitiess::SetFixedAnswer(std::optional<bool> online) {
    State().fixed = online;
}

bool Utilitiess::InternetStatus() {
    Connectivity& s = State();
    if (s.fixed) return *s.fixed;
#ifdef __EMSCRIPTEN__
    // A page may reach only its own host: the check answers offline.
    return false;
#endif
    // The zero wait just looks whether the probe is done; get() then empties the future, which
    // makes room for the next probe.
    if (s.running.valid() && s.running.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        s.online = s.running.get();
    const auto now = std::chrono::steady_clock::now();
    // The checked flag lets the first call probe at once, whatever the clock reads. The interval
    // counts from a probe's start: one begun at 0 s is followed at 10 s at the earliest.
    if (!s.running.valid() && (!s.checked || now - s.last >= kRecheck)) {
        s.checked = true;
        s.last = now;
        s.running =
            std::async(std::launch::async, [] { return CanConnect(kProbeHost, kProbePort, kTimeoutMs); });
    }
    return s.online;
}

// Takes a dotted IPv4 address; a host name fails in inet_pton and answers false.
bool Utilitiess::CanConnect(const std::string& host, int port, int timeoutMs) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return false;
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool connected = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        connected = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // A socket turns writable when the connection is refused too, so SO_ERROR decides.
        if (poll(&p, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    close(fd);
    return connected;
}

} // namespace game
