/* The benchmark's clock and launcher, all on CLOCK_MONOTONIC in nanoseconds.
 *
 *   launch now                      prints the clock
 *   launch run REPORT PRELOAD PROGRAM...
 *                                   runs PROGRAM with LD_PRELOAD=PRELOAD and
 *                                   JESSAMAR_BENCH_T0 set to the clock just before exec
 *                                   (and noted in REPORT as "exec NS"), waits, then
 *                                   appends "rss KIB" (its peak resident set) and
 *                                   "status N" to REPORT
 *   launch stamp REPORT PROGRAM...  appends "start NS" to REPORT, then becomes PROGRAM
 *   launch note REPORT KEY [ARG...] appends "KEY NS" to REPORT: as a stand-in application,
 *                                   the moment it was started
 */
#define _GNU_SOURCE
#include "report.h"

#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], "now") == 0) {
        printf("%lld\n", now());
        return 0;
    }
    if (argc >= 4 && strcmp(argv[1], "stamp") == 0) {
        append(argv[2], "start", now());
        execvp(argv[3], argv + 3);
        perror(argv[3]);
        return 127;
    }
    if (argc >= 4 && strcmp(argv[1], "note") == 0) {
        append(argv[2], argv[3], now());
        return 0;
    }
    if (argc >= 5 && strcmp(argv[1], "run") == 0) {
        pid_t pid = fork();
        if (pid < 0) {
            perror("fork");
            return 2;
        }
        if (pid == 0) {
            char t0[32];
            const long long at = now();
            snprintf(t0, sizeof t0, "%lld", at);
            append(argv[2], "exec", at);
            setenv("LD_PRELOAD", argv[3], 1);
            setenv("JESSAMAR_BENCH_T0", t0, 1);
            execvp(argv[4], argv + 4);
            perror(argv[4]);
            _exit(127);
        }
        int status = 0;
        struct rusage usage;
        if (wait4(pid, &status, 0, &usage) < 0) {
            perror("wait4");
            return 2;
        }
        append(argv[2], "rss", usage.ru_maxrss);
        append(argv[2], "status", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        return 0;
    }
    fprintf(stderr,
            "usage: launch now | run REPORT PRELOAD PROGRAM... | stamp REPORT PROGRAM... | note REPORT KEY [ARG...]\n");
    return 2;
}
