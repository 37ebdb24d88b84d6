/*
 * Reads memory figures from Linux's /proc/self/status, opening it anew for each query, and resets
 * the peak through /proc/self/clear_refs. Elsewhere the queries answer 0 and the reset false.
 */
#include "util/peak_memory.h"

#include <cstdio>
#include <cstring>

namespace bordalys {
namespace {

// A "Vm...:   N kB" line of /proc/self/status.
int64_t statusKilobytes(const char* field) {
#ifdef __linux__
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    int64_t kb = 0;
    const size_t n = std::strlen(field);
    // The colon must follow at once, so a longer field name with the same beginning does not
    // match.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            long long value = 0;
            if (std::sscanf(line + n + 1, "%lld", &value) == 1)
                kb = value;
            break;
        }
    std::fclose(f);
    // The file counts in kB: 2048 becomes 2097152 bytes. A field not found leaves 0.
    return kb * 1024;
#else
    (void)field;
    return 0;
#endif
}

} // namespace

int64_t residentBytes() {
    return statusKilobytes("VmRSS");
}
int64_t peakResidentBytes() {
    return statusKilobytes("VmHWM");
}

bool resetPeakResident() {
#ifdef __linux__
    // Writing 5 to clear_refs sets the peak back to the current size.
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    // The text is buffered, so a refused write may show only when fclose flushes it. fclose comes
    // first in the test so that the file is closed even when fputs failed.
    return std::fclose(f) == 0 && ok;
#else
    return false;
#endif
}

} // namespace bordalys
