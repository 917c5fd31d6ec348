#pragma once
// The process's open-file limit: every connection is a file descriptor, so the service raises
// its own soft limit to what it needs (up to the hard limit) and sizes its connection cap to
// what it got.
#include <cstddef>
#include <string>

namespace dh::server {

struct FileLimit {
  std::size_t soft = 0;
  std::size_t hard = 0;
};

// Raises the soft limit towards `wanted` (never above the hard limit, never lowers it).
FileLimit raiseFileLimit(std::size_t wanted);

// Descriptors open in this process right now (0 when /proc cannot tell).
std::size_t openFileCount();

// Keeps one descriptor in reserve: when accept() fails for lack of descriptors, releasing it
// lets the service take the waiting connection and close it at once (the newest one is shed)
// instead of leaving it in the queue, where it would wake the accept loop again and again.
class SpareDescriptor {
 public:
  SpareDescriptor() { reopen(); }
  ~SpareDescriptor() { release(); }
  SpareDescriptor(const SpareDescriptor&) = delete;
  SpareDescriptor& operator=(const SpareDescriptor&) = delete;

  void release();
  bool reopen();  // false when even one descriptor is not to be had

 private:
  int fd_ = -1;
};

}  // namespace dh::server
