/*
 * Sums frame times and rewrites the overlay line about once a second.
 */
#include "platform/backends/sdl/frame_times.hpp"

#include <cstdio>

namespace dh::sdl {

void FrameTimes::add(double drawMs, double intervalMs) {
  drawSum_ += drawMs;
  intervalSum_ += intervalMs;
  ++frames_;
  // The old line stays until 1000 ms have gathered: 50 frames of 20 ms give 50 fps.
  if (intervalSum_ < 1000) return;
  char text[120];
  std::snprintf(text, sizeof text, "draw %.2f ms   frame %.1f ms   %.0f fps   steps %d/s", drawSum_ / frames_,
                intervalSum_ / frames_, frames_ * 1000.0 / intervalSum_,
                static_cast<int>(steps_ * 1000.0 / intervalSum_ + 0.5));
  line_ = text;
  drawSum_ = intervalSum_ = 0;
  frames_ = steps_ = 0;
}

}  // namespace dh::sdl
