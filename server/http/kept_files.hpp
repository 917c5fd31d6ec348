#pragma once
// The replies asked for again and again (a race everybody downloads) kept in memory files of
// their own, so that the kernel sends them straight from the file's pages (sendfile) instead of
// copying every reply into the socket. One cache per I/O thread: no lock on the way.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace dh::server {

class KeptFiles {
 public:
  // At most `files` descriptors and `bytes` of file contents; a block is kept the second time
  // it is asked for within the last `files` blocks asked for, so one-off replies cost nothing.
  KeptFiles(std::size_t files, std::size_t bytes);
  ~KeptFiles();
  KeptFiles(const KeptFiles&) = delete;
  KeptFiles& operator=(const KeptFiles&) = delete;

  // The descriptor of a memory file holding exactly `block`'s bytes, or -1 when it is not kept
  // (asked for once only, too large, or no file could be made: the caller sends the block).
  int fileOf(const std::shared_ptr<const std::string>& block);

  std::size_t filesKept() const;

 private:
  struct Entry {
    std::weak_ptr<const std::string> block;  // the same block while its owner lives
    const std::string* text = nullptr;
    std::size_t size = 0;
    int fd = -1;
    std::size_t lastUse = 0;
  };
  static bool same(const Entry& entry, const std::shared_ptr<const std::string>& block);
  bool askedBefore(const std::shared_ptr<const std::string>& block);
  int keep(const std::shared_ptr<const std::string>& block);
  void dropOldestUntil(std::size_t bytes);
  void drop(std::size_t index);

  std::size_t maxFiles_;
  std::size_t maxBytes_;
  std::size_t bytes_ = 0;
  std::size_t uses_ = 0;
  std::vector<Entry> kept_;
  std::vector<Entry> asked_;  // blocks asked for once lately, a ring of maxFiles_
  std::size_t nextAsked_ = 0;
};

}  // namespace dh::server
