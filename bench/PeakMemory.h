#pragma once

// Peak memory of a benchmark's work, each measured in a child process of its own so that one
// measure does not carry the other's peak: the child runs the same executable with its mode
// and prints its own peak.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

// The peak resident memory of this process so far, in MiB (its own, not its parent's).
inline double ownPeak()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024.0;
}

// Runs this executable with "--peak=<mode>" and the extra arguments (each quoted) and reads
// the MiB it prints; -1 when the child fails.
inline double peakOf(const char* mode, const std::string& extra = std::string())
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    self[n] = 0;
    const std::string cmd = std::string("'") + self + "' --peak=" + mode +
                            (extra.empty() ? std::string() : " '" + extra + "'") + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    double mib = -1;
    if (std::fscanf(p, "%lf", &mib) != 1)
        mib = -1;
    return pclose(p) == 0 ? mib : -1;
}

}  // namespace bench
