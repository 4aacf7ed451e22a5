// The CPU time this process has used so far, user and system (getrusage), in seconds: what the
// loop programs here divide by the wall time to give a share of a core.
#pragma once

#include <sys/resource.h>

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
