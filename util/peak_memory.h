#pragma once
// The process's resident memory as the system counts it, for the memory
// checks and benchmarks: what is in use now, the peak since the start or
// since the peak was last reset. 0 where the system does not tell.

#include <cstdint>

namespace bordalys {

int64_t residentBytes();
int64_t peakResidentBytes();
// The peak starts again from what is resident now; false where the system
// cannot do that.
bool resetPeakResident();

} // namespace bordalys
