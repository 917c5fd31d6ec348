#pragma once
// One-line diagnostics to standard error. Standard output belongs to the headless runner's
// answers, so nothing here ever writes there.
#include <iostream>
#include <sstream>
#include <string_view>

namespace dh::log {

enum class Level { Info, Warn, Error };

template <typename... Parts>
void write(Level level, std::string_view area, const Parts&... parts) {
  std::ostringstream line;
  line << (level == Level::Info ? "info" : level == Level::Warn ? "warn" : "error") << " [" << area << "] ";
  (line << ... << parts);
  line << '\n';
  std::cerr << line.str() << std::flush;
}

template <typename... Parts>
void info(std::string_view area, const Parts&... parts) { write(Level::Info, area, parts...); }
template <typename... Parts>
void warn(std::string_view area, const Parts&... parts) { write(Level::Warn, area, parts...); }
template <typename... Parts>
void error(std::string_view area, const Parts&... parts) { write(Level::Error, area, parts...); }

}  // namespace dh::log
