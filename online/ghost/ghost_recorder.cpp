/*
 * Streams one race to a file: open starts a fresh sampler, frame appends what that sampler yields,
 * and close adds the end mark.
 */
#include "online/ghost/ghost_recorder.hpp"

#include "formats/recording.hpp"
#include "log/log.hpp"

namespace dh::ghost {

bool GhostRecorder::open(const std::filesystem::path& file, physics::Vec2 start) {
  // Ends a recording still open, so the earlier file gets its end mark before the stream is
  // reused.
  close();
  out_.open(file, std::ios::binary | std::ios::trunc);
  sampler_.emplace(start.x, start.y);
  samples_ = 0;
  if (!out_) {
    log::warn("game2", "cannot create ", file.string(), "; the race is not recorded");
    out_.close();
    return false;
  }
  return true;
}

void GhostRecorder::frame(physics::Vec2 now, double rotation) {
  if (!out_.is_open() || !sampler_) return;
  format::Sample sample;
  if (!sampler_->frame(now.x, now.y, rotation, sample)) return;
  out_ << format::formatSample(sample);
  ++samples_;
}

void GhostRecorder::close() {
  if (!out_.is_open()) return;
  out_ << format::kRecordingEnd;
  out_.close();
  // Stream errors stick, so this single check also reports writes that failed during the race.
  if (out_.fail()) log::warn("game2", "the race recording could not be written completely");
}

}  // namespace dh::ghost
