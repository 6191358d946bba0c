/*
 * Reads this process's memory and processor use from the operating system afresh on each call,
 * keeping no state and returning 0 when the system call fails.
 */
#include "engine/platform/ProcessInfo.h"

#include <sys/resource.h>
#include <time.h>

namespace engine::ProcessInfo {

uint64_t PeakResidentBytes() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // reported in kilobytes on Linux
}

// Whole seconds and microseconds are joined, so 2 s and 500000 us give 2.5.
double CpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double ThreadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace engine::ProcessInfo
