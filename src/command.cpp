// Running a command on the systems with a C library: Linux and Windows.
#include "command.h"

#include <stdlib.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#endif

int run_command(const char* command)
{
    const int status = system(command);  // NOLINT(cert-env33-c): running it is the job
#ifndef _WIN32
    // An interrupt that ended the command is passed on by dying of it:
    // otherwise the shell loop that was interrupted would go on. (Windows'
    // console delivers Ctrl-C to the caller itself.) system() has put back
    // the caller's dispositions by now: a signal the caller had pickone
    // ignore stays ignored, and raising it does nothing, as a shell in
    // pickone's place would go on.
    if (status != -1 && WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT))
        raise(WTERMSIG(status));
#endif
    return status;
}
