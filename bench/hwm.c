/* hwm COMMAND...: runs COMMAND, and prints on standard error its peak
 * resident set (VmHWM, KiB) as the process itself stands at its exit:
 * stopped there by ptrace, so that a static binary, which no preloaded
 * library can reach, is measured the same way as a dynamic one. */
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        fputs("usage: hwm COMMAND...\n", stderr);
        return 2;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, NULL, NULL);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        return 2; /* the stop at exec */
    ptrace(PTRACE_SETOPTIONS, pid, NULL, (void*)PTRACE_O_TRACEEXIT);
    ptrace(PTRACE_CONT, pid, NULL, NULL);
    long peak = -1;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int signal = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            char path[64], line[256];
            snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
            FILE* file = fopen(path, "r");
            while (file != NULL && fgets(line, sizeof line, file) != NULL)
                if (strncmp(line, "VmHWM:", 6) == 0)
                    sscanf(line + 6, "%ld", &peak);
            if (file != NULL)
                fclose(file);
        } else {
            signal = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, NULL, (void*)(long)signal);
    }
    fprintf(stderr, "%ld\n", peak);
    return peak < 0 ? 2 : 0;
}
