#include "server/http/thread_counts.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace dh::server {

ThreadCounts threadCounts(int cores, int ioAsked, int workersAsked) {
  cores = std::max(1, cores);
  ThreadCounts counts;
  counts.io = ioAsked > 0 ? ioAsked : std::clamp(cores / 2, 2, 16);
  counts.workers = workersAsked > 0 ? workersAsked : std::clamp(cores, 2, 16);
  // Half the cores at most, so a flood of searches or pages always leaves cores to the connections.
  counts.readers = std::clamp(cores / 2, 2, 8);
  return counts;
}

int usableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace dh::server
