#pragma once
// One-line diagnostics to standard error. Standard output belongs to the headless runner's
// answers, so nothing here ever writes there.
#include <iostream>
#include <sstream>
#include <string_view>

namespace dh::log {

enum class Level { Info, Warn, Error };

namespace detail {

// The service logs a line per request from many threads at once: each thread formats into a
// stream of its own, made once rather than for every line, and the line goes out whole in one
// write of the (unbuffered) standard error stream.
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

}  // namespace detail

template <typename... Parts>
void write(Level level, std::string_view area, const Parts&... parts) {
  std::ostringstream& line = detail::lineStream();
  line << (level == Level::Info ? "info" : level == Level::Warn ? "warn" : "error") << " [" << area << "] ";
  (line << ... << parts);
  line << '\n';
#ifdef __EMSCRIPTEN__
  const std::string text = line.str();  // the browser build's C++ library has no view() yet
#else
  const auto text = line.view();
#endif
  std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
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
