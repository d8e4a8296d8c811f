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
    // system() ignores SIGINT and SIGQUIT in pickone while the command runs,
    // so an interrupt that ended the command is passed on by dying of it:
    // otherwise the shell loop that was interrupted would go on. (Windows'
    // console delivers Ctrl-C to the caller itself.)
    if (status != -1 && WIFSIGNALED(status) && (WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGQUIT)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
#endif
    return status;
}
