#pragma once

#include <optional>
#include <string>

namespace game {

// Connectivity, asked from the frame loop: the answer is the last check's, and a new check runs
// on a thread of its own at most every few seconds, so the frame never waits for the network.
class Utilitiess {
public:
    Utilitiess() = delete;

    static bool InternetStatus();

    // A fixed answer instead of the network (tests and seeded runs); none goes back to checking.
    static void SetFixedAnswer(std::optional<bool> online);

    // One check: a TCP connection to host:port within timeoutMs. No network, a refused or an
    // unreachable address all answer false; the call never takes much longer than the timeout.
    static bool CanConnect(const std::string& host, int port, int timeoutMs);
};

} // namespace game
