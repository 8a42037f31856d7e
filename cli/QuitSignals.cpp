/*
 * Turns three signals into a number the run can poll: the constructor installs a handler, the
 * handler stores the signal, and the destructor restores what was there. The state is file-wide
 * because a handler is passed no object, so two QuitSignals must not be alive together.
 */
#include "cli/QuitSignals.h"

#include <csignal>
#include <iterator>

namespace zuno {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t gReceived = 0;
struct sigaction gPrevious[std::size(kSignals)];
bool gInstalled[std::size(kSignals)];

extern "C" void NoteSignal(int signal) {
    gReceived = signal;
}

} // namespace

QuitSignals::QuitSignals() {
    gReceived = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        gInstalled[i] = false;
        // The null action only reads the current handler, which is saved for the destructor.
        if (sigaction(kSignals[i], nullptr, &gPrevious[i]) != 0 || gPrevious[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        gInstalled[i] = sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i)
        if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
}

int QuitSignals::received() {
    return gReceived;
}

int QuitSignals::ExitStatus(int status) {
    const int signal = gReceived;
    // SIGINT is 2, so a run it stopped exits with 130, whatever status was.
    return signal ? 128 + signal : status;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

} // namespace zuno
