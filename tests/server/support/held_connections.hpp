#pragma once
// Plain sockets a test holds open against the server: idle clients, and slow clients that
// send part of a request and then wait.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dh::test {

// Raises this process's soft open-file limit to at least `wanted`; false when the hard limit
// does not allow it.
bool raiseOwnFileLimit(std::size_t wanted);

class HeldConnections {
 public:
  HeldConnections() = default;
  ~HeldConnections() { closeAll(); }
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

  // Connects from the loopback address `source` to the server's port; false when it fails.
  bool open(const std::string& source, unsigned short port);
  // Sends `bytes` on every connection, as much as each socket takes without waiting.
  void sendEach(std::string_view bytes);
  // How many of the connections the server has closed (reading gives the end or a reset).
  std::size_t closedByServer();
  std::size_t size() const { return sockets_.size(); }
  // errno of the last open() that failed.
  int lastError() const { return lastError_; }
  void closeAll();

 private:
  std::vector<int> sockets_;
  int lastError_ = 0;
};

}  // namespace dh::test
