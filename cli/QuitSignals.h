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
    // The run's exit status: 128 + the signal once one was received, as a shell reports a program
    // the signal ended (though this one quit cleanly), else `status`. Asked last, so that a signal
    // landing during the quit event or the save counts as well as one that ended the frames.
    static int ExitStatus(int status);
    static const char* Name(int signal);
};

} // namespace zuno
