#pragma once

namespace zuno {

// SIGTERM, SIGINT and SIGHUP ask a run to quit, as closing a desktop game does: the handler only
// notes the signal, and the runner ends the run between frames with the quit event and the save.
// A signal that was ignored when the run started (under nohup, say) stays ignored. The previous
// handlers come back when this goes.
class QuitSignals {
public:
    QuitSignals();
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The last signal that asked to quit, or 0.
    static int received();
    static const char* Name(int signal);
};

} // namespace zuno
