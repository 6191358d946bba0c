#include "engine/platform/ProcessInfo.h"

#include <sys/resource.h>
#include <time.h>

#if defined(__SANITIZE_ADDRESS__)
#define DD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DD_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(DD_ADDRESS_SANITIZER)
#include <cstddef>
// The sanitizer runtime's count of the bytes the program holds (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/heap.h>
#endif

namespace engine::ProcessInfo {

uint64_t PeakResidentBytes() {
#if defined(__EMSCRIPTEN__)
  // A page's memory only grows, so its size now is its peak.
  return emscripten_get_heap_size();
#endif
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // reported in kilobytes on Linux
}

uint64_t HeapInUseBytes() {
#if defined(DD_ADDRESS_SANITIZER)
  return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // small blocks in use, and the large ones mapped on their own
#else
  return 0;
#endif
}

void ReturnLargeBlocksWhenFreed() {
#if !defined(DD_ADDRESS_SANITIZER) && defined(__GLIBC__)
  constexpr int LARGE_BLOCK_BYTES = 256 * 1024;
  mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

double CpuSeconds() {
#if defined(__EMSCRIPTEN__)
  // A browser tells no processor time; the page's one thread counts by the clock.
  return emscripten_get_now() / 1000.0;
#else
  // The process's clock counts user and system time of every thread, finer than the usage report.
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
#endif
}

double ThreadCpuSeconds() {
#if defined(__EMSCRIPTEN__)
  return emscripten_get_now() / 1000.0;
#endif
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace engine::ProcessInfo
