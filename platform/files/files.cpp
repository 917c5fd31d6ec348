/*
 * Reads, writes, tests and removes whole files by plain name in one of two folders. Each operation
 * first turns the name into a path through pathFor, which refuses names that could lead elsewhere,
 * and then works on POSIX descriptors that close themselves. Failures come back as false or
 * nullopt, with a log line where the cause is more than a missing file or a failed open for
 * reading.
 */
#include "platform/files/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "log/log.hpp"

namespace dh {
namespace {

constexpr std::string_view kArea = "files";

// A descriptor closed when it goes out of scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int value) : fd(value) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // A copy would close the same descriptor number twice, perhaps after the system had given it to
  // another file.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// Opens `path` for reading when it is a regular file (a folder of that name is no file).
int openRegularForReading(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // The check is made on the open descriptor, so it concerns the very file that will be read, even
  // if the name is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the text: of 10 bytes with 4 written, the last 6 go in the
    // next round.
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

void createFolder(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // A folder that is already there sets no error. A real failure is only logged, and construction
  // goes on.
  if (ec) log::error(kArea, "cannot create the folder ", path.string(), ": ", ec.message());
}

}  // namespace

Files::Files(std::filesystem::path documentsFolder, std::filesystem::path temporaryFolder)
    : documents_(std::move(documentsFolder)), temporary_(std::move(temporaryFolder)) {
  createFolder(documents_);
  createFolder(temporary_);
}

std::filesystem::path Files::folder(Folder f) const {
  return f == Folder::Documents ? documents_ : temporary_;
}

bool Files::isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The length 3 is given because the NUL would otherwise end the literal and go unchecked.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> Files::pathFor(std::string_view name, Folder f) const {
  if (!isPlainFileName(name)) return std::nullopt;
  return folder(f) / std::filesystem::path(std::string(name));
}

bool Files::exists(std::string_view name, Folder f) const {
  std::optional<std::filesystem::path> path = pathFor(name, f);
  if (!path) return false;
  // Opening is the test itself, so a file without read permission counts as absent.
  Descriptor file(openRegularForReading(*path));
  return file.fd >= 0;
}

std::optional<std::string> Files::readText(std::string_view name, Folder f) const {
  std::optional<std::filesystem::path> path = pathFor(name, f);
  if (!path) {
    log::warn(kArea, "refused to read \"", name, "\": not a plain file name");
    return std::nullopt;
  }
  Descriptor file(openRegularForReading(*path));
  if (file.fd < 0) return std::nullopt;
  std::string text;
  char chunk[16384];
  for (;;) {
    ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      log::error(kArea, "cannot read ", path->string(), ": ", std::strerror(errno));
      return std::nullopt;
    }
    // Zero bytes mean the end of the file, so an empty file yields an empty string and not
    // nullopt.
    if (got == 0) break;
    text.append(chunk, static_cast<size_t>(got));
  }
  return text;
}

bool Files::writeText(std::string_view name, Folder f, std::string_view text) {
  std::optional<std::filesystem::path> path = pathFor(name, f);
  if (!path) {
    log::error(kArea, "refused to write \"", name, "\": not a plain file name");
    return false;
  }
  // The temporary file lies in the same folder so the rename cannot cross file systems.
  std::string pattern = (folder(f) / ("." + std::string(name) + ".tmp-XXXXXX")).string();
  // mkostemp overwrites the X characters in place, so from here on pattern holds the real name
  // that rename and unlink need.
  Descriptor temp(::mkostemp(pattern.data(), O_CLOEXEC));
  if (temp.fd < 0) {
    log::error(kArea, "cannot write ", path->string(), ": ", std::strerror(errno));
    return false;
  }
  auto fail = [&](const char* step) {
    // Logged before the unlink, which could replace the errno of the step that failed.
    log::error(kArea, "cannot write ", path->string(), " (", step, "): ", std::strerror(errno));
    ::unlink(pattern.c_str());
    return false;
  };
  // mkstemp makes the file private (0600); a written file gets the usual permissions.
  ::fchmod(temp.fd, 0644);
  if (!writeAll(temp.fd, text)) return fail("write");
  // The content must be on disk before the rename; otherwise a crash could leave the new name on
  // incomplete text.
  if (::fsync(temp.fd) != 0) return fail("sync");
  if (::rename(pattern.c_str(), path->c_str()) != 0) return fail("rename");
  // Make the rename itself durable.
  Descriptor dir(::open(folder(f).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The result is not checked: the new text is already in place under its name, so the write still
  // counts as done.
  if (dir.fd >= 0) ::fsync(dir.fd);
  return true;
}

bool Files::remove(std::string_view name, Folder f) {
  std::optional<std::filesystem::path> path = pathFor(name, f);
  if (!path) {
    log::error(kArea, "refused to remove \"", name, "\": not a plain file name");
    return false;
  }
  if (::unlink(path->c_str()) == 0) return true;
  // A file that was not there gives false without a log line.
  if (errno != ENOENT) log::error(kArea, "cannot remove ", path->string(), ": ", std::strerror(errno));
  return false;
}

}  // namespace dh
