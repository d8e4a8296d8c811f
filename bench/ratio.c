/* Times two commands in alternating pairs and prints the median ratio of
 * their wall times, with the median time of each:
 *
 *   ratio PAIRS PRELOAD command-a... -- command-b...
 *
 * PRELOAD (or "-" for none) is put in LD_PRELOAD of the commands alone, so
 * that a library such as libfaketime changes what is measured, not the
 * measuring. No shell stands between the timer and the command. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

static double run(char** argv, posix_spawn_file_actions_t* actions)
{
    struct timespec start, end;
    pid_t pid;
    int status;
    clock_gettime(CLOCK_MONOTONIC, &start);
    if (posix_spawnp(&pid, argv[0], actions, NULL, argv, environ) != 0) {
        perror(argv[0]);
        exit(2);
    }
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "ratio: %s failed\n", argv[0]);
        exit(2);
    }
    return (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
}

static int by_value(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv)
{
    if (argc < 6) {
        fputs("usage: ratio PAIRS PRELOAD command-a... -- command-b...\n", stderr);
        return 2;
    }
    const int pairs = atoi(argv[1]);
    if (strcmp(argv[2], "-") != 0)
        setenv("LD_PRELOAD", argv[2], 1);
    char** a = argv + 3;
    char** b = a;
    while (*b != NULL && strcmp(*b, "--") != 0)
        ++b;
    if (*b == NULL || pairs < 1 || pairs > 1000) {
        fputs("ratio: PAIRS from 1 to 1000, and -- between the commands\n", stderr);
        return 2;
    }
    *b++ = NULL;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

    static double ratios[1000], times_a[1000], times_b[1000];
    run(a, &actions); /* warm up both */
    run(b, &actions);
    for (int i = 0; i < pairs; ++i) {
        times_a[i] = run(a, &actions);
        times_b[i] = run(b, &actions);
        ratios[i] = times_a[i] / times_b[i];
    }
    qsort(ratios, (size_t)pairs, sizeof *ratios, by_value);
    qsort(times_a, (size_t)pairs, sizeof *times_a, by_value);
    qsort(times_b, (size_t)pairs, sizeof *times_b, by_value);
    printf("%6.3f   (%.2f ms / %.2f ms)\n", ratios[pairs / 2], times_a[pairs / 2] * 1e3,
           times_b[pairs / 2] * 1e3);
    return 0;
}
