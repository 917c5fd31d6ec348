#include "race/engine/race_clock.hpp"

#include "formats/numbers.hpp"

namespace dh::race {

void RaceClock::advance() {
  ++frames_;
  hundredths_ += 3.3;
  if (frames_ == 30) {
    frames_ = 0;
    hundredths_ = 0;
    ++seconds_;
  }
}

std::string clockText(int seconds, int hundredths) {
  std::string out = std::to_string(seconds);
  out += hundredths >= 10 ? "." : ".0";
  out += std::to_string(hundredths);
  out += " s";
  return out;
}

std::string RaceClock::text() const {
  return clockText(seconds_, hundredths());
}

double RaceClock::value() const {
  // read back the decimal text so that 12.06 is the nearest double to twelve point zero six
  return format::parseDecimal(format::formatHundredths(std::int64_t{seconds_} * 100 + hundredths()))
      .value_or(0);
}

}  // namespace dh::race
