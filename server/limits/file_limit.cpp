/*
 * Reads and raises the process's descriptor limit, counts its open descriptors and holds one in
 * reserve, reporting failed system calls through return values.
 */
#include "server/limits/file_limit.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>

namespace dh::server {

FileLimit raiseFileLimit(std::size_t wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {};
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    rlimit raised = limit;
    // With a soft limit of 1024, a hard one of 4096 and 4608 wanted, the soft limit becomes 4096.
    // If the system refuses, the old limits are reported.
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  const auto size = [](rlim_t value) {
    return value == RLIM_INFINITY ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(value);
  };
  return {size(limit.rlim_cur), size(limit.rlim_max)};
}

std::size_t openFileCount() {
  std::error_code ec;
  std::size_t count = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
    ++count;
  return ec ? 0 : count;
}

void SpareDescriptor::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SpareDescriptor::reopen() {
  // A descriptor already held is kept, so repeated calls open nothing more.
  if (fd_ < 0) fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

}  // namespace dh::server
