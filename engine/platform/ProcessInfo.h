// What the operating system reports about this process, for run reports.
#pragma once

#include <cstdint>

namespace engine::ProcessInfo {

// The largest resident memory the process has had, in bytes (0 where unknown).
uint64_t PeakResidentBytes();
// The heap memory the program holds now, in bytes: what it allocated and has not freed, without what
// the allocator keeps for itself (free lists, the sanitizer's quarantine). 0 where unknown. Resident
// memory follows the allocator too; this follows only the program.
uint64_t HeapInUseBytes();
// Makes the allocator give large blocks (pictures, sounds) their own pages, handed back to the system
// when they are freed, instead of letting them scatter its heap: glibc otherwise raises that limit each
// time such a block is freed, and the heap's resident memory then stays at its highest for the run.
// Called once at start; does nothing where the allocator has no such setting.
void ReturnLargeBlocksWhenFreed();
// Processor time the process has used on all its threads, user and system, in seconds.
double CpuSeconds();
// Processor time the calling thread has used, in seconds.
double ThreadCpuSeconds();

}  // namespace engine::ProcessInfo
