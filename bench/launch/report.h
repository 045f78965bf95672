/* The benchmark tools' clock, CLOCK_MONOTONIC in nanoseconds, and their reports: lines of
 * "KEY VALUE" appended to a file. */
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void append(const char* report, const char* key, long long value)
{
    FILE* f = fopen(report, "a");
    if (!f) {
        perror(report);
        exit(2);
    }
    fprintf(f, "%s %lld\n", key, value);
    fclose(f);
}
