#pragma once
// One-line diagnostics to standard error. Standard output belongs to the headless runner's
// answers, so nothing here ever writes there.
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <sstream>
#include <string_view>

namespace dh::log {

enum class Level { Info, Warn, Error };

namespace detail {

// The service logs a line per request from many threads at once: each thread formats into a
// stream of its own, made once rather than for every line, and the line goes out whole in one
// write to standard error, without the lock the standard streams take around each write (the
// threads would queue on it). Only while std::cerr still writes to standard error: a test that
// catches the lines by giving std::cerr another buffer gets them there.
inline std::ostringstream& lineStream() {
  thread_local std::ostringstream line;
  line.str({});
  line.clear();
  // As a new stream formats: a line that changed the format leaves nothing to the next one.
  line.flags(std::ios_base::skipws | std::ios_base::dec);
  line.precision(6);
  line.width(0);
  line.fill(' ');
  return line;
}

// std::cerr's buffer before main (the Init makes sure std::cerr is there already).
inline std::streambuf* const standardErrorBuffer = [] {
  static const std::ios_base::Init streams;
  return std::cerr.rdbuf();
}();

inline void writeLine(std::string_view text) {
  if (std::cerr.rdbuf() != standardErrorBuffer) {
    std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // nowhere to write to: the line is lost, the caller goes on
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace detail

template <typename... Parts>
void write(Level level, std::string_view area, const Parts&... parts) {
  std::ostringstream& line = detail::lineStream();
  line << (level == Level::Info ? "info" : level == Level::Warn ? "warn" : "error") << " [" << area << "] ";
  (line << ... << parts);
  line << '\n';
#ifdef __EMSCRIPTEN__
  detail::writeLine(line.str());  // the browser build's C++ library has no view() yet
#else
  detail::writeLine(line.view());
#endif
}

template <typename... Parts>
void info(std::string_view area, const Parts&... parts) {
  write(Level::Info, area, parts...);
}
template <typename... Parts>
void warn(std::string_view area, const Parts&... parts) {
  write(Level::Warn, area, parts...);
}
template <typename... Parts>
void error(std::string_view area, const Parts&... parts) {
  write(Level::Error, area, parts...);
}

}  // namespace dh::log
