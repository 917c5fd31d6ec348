#pragma once
// A race clock that counts frames, not wall time: 30 frames make a second, and every frame
// adds 3.3 to a running sum of hundredths. The sum is a double on purpose: its rounding
// decides which hundredths are shown (the 20th frame shows 65, not 66), and the online mode
// compares times of races recorded frame by frame.
#include <string>

namespace dh::race {

class RaceClock {
 public:
  void advance();
  void reset() { *this = RaceClock{}; }

  int frames() const { return frames_; }
  int seconds() const { return seconds_; }
  int hundredths() const { return static_cast<int>(hundredths_); }  // cut, not rounded

  // "12.06 s": the seconds, then "." and two digits of the hundredths.
  std::string text() const;
  // The same figure as a number: 12.06 for twelve seconds and six hundredths.
  double value() const;

 private:
  int frames_ = 0;
  double hundredths_ = 0;
  int seconds_ = 0;
};

// The text of a clock value given as seconds and hundredths.
std::string clockText(int seconds, int hundredths);

}  // namespace dh::race
