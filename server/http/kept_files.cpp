#include "server/http/kept_files.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace dh::server {

namespace {

// A memory file with `text` in it, sealed so that nothing can change what it sends; -1 on failure.
int memoryFileWith(const std::string& text) {
  const int fd = ::memfd_create("kept-reply", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = ::write(fd, text.data() + written, text.size() - written);
    if (step <= 0) {
      ::close(fd);
      return -1;
    }
    written += static_cast<std::size_t>(step);
  }
  ::fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
  return fd;
}

}  // namespace

KeptFiles::KeptFiles(std::size_t files, std::size_t bytes) : maxFiles_(files), maxBytes_(bytes) {
  asked_.resize(maxFiles_);
}

KeptFiles::~KeptFiles() {
  for (const auto& entry : kept_) ::close(entry.fd);
}

std::size_t KeptFiles::filesKept() const {
  return kept_.size();
}

// The same block: the same owner (a weak pointer keeps its owner's record, so no later block
// can take its place at the same address) and the same text.
bool KeptFiles::same(const Entry& entry, const std::shared_ptr<const std::string>& block) {
  return entry.text == block.get() && !entry.block.owner_before(block) && !block.owner_before(entry.block);
}

int KeptFiles::fileOf(const std::shared_ptr<const std::string>& block) {
  if (maxFiles_ == 0 || !block || block->empty() || block->size() > maxBytes_) return -1;
  ++uses_;
  for (auto& entry : kept_) {
    if (!same(entry, block)) continue;
    entry.lastUse = uses_;
    return entry.fd;
  }
  return askedBefore(block) ? keep(block) : -1;
}

bool KeptFiles::askedBefore(const std::shared_ptr<const std::string>& block) {
  for (auto& entry : asked_) {
    if (!same(entry, block)) continue;
    entry = Entry{};
    return true;
  }
  asked_[nextAsked_] = Entry{block, block.get(), block->size(), -1, uses_};
  nextAsked_ = (nextAsked_ + 1) % asked_.size();
  return false;
}

int KeptFiles::keep(const std::shared_ptr<const std::string>& block) {
  // Files of blocks nobody holds any more go first, then the least lately used.
  for (std::size_t i = kept_.size(); i-- > 0;)
    if (kept_[i].block.expired()) drop(i);
  dropOldestUntil(block->size());
  const int fd = memoryFileWith(*block);
  if (fd < 0) return -1;
  kept_.push_back(Entry{block, block.get(), block->size(), fd, uses_});
  bytes_ += block->size();
  return fd;
}

void KeptFiles::dropOldestUntil(std::size_t bytes) {
  while (!kept_.empty() && (kept_.size() >= maxFiles_ || bytes_ + bytes > maxBytes_)) {
    const auto oldest = std::min_element(
        kept_.begin(), kept_.end(), [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    drop(static_cast<std::size_t>(oldest - kept_.begin()));
  }
}

void KeptFiles::drop(std::size_t index) {
  ::close(kept_[index].fd);
  bytes_ -= kept_[index].size;
  kept_[index] = std::move(kept_.back());
  kept_.pop_back();
}

}  // namespace dh::server
