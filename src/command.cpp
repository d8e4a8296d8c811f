// Running a command on the systems with a C library: Linux and Windows.
#include "command.h"

#include <stdlib.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>

// Whether sig was ignored when pickone started, as a background job of a
// script starts it: a shell in its place would keep it ignored and go on.
static bool ignored_at_start(int sig)
{
    struct sigaction action = {};
    return sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}
#endif

int run_command(const char* command)
{
#ifndef _WIN32
    // Asked before system(), which ignores both while the command runs.
    const bool interrupt_ignored = ignored_at_start(SIGINT), quit_ignored = ignored_at_start(SIGQUIT);
#endif
    const int status = system(command);  // NOLINT(cert-env33-c): running it is the job
#ifndef _WIN32
    // An interrupt that ended the command is passed on by dying of it:
    // otherwise the shell loop that was interrupted would go on. (Windows'
    // console delivers Ctrl-C to the caller itself.) Not a signal the caller
    // had pickone ignore; any other was left at its default, which system()
    // has restored.
    if (status != -1 && WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if ((sig == SIGINT && !interrupt_ignored) || (sig == SIGQUIT && !quit_ignored))
            raise(sig);
    }
#endif
    return status;
}
