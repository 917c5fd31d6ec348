#pragma once
// The race recording ("data.txt"): samples of three numbers (dx, dy, rotation), each number
// followed by ",", and one final "/". dx and dy are the previous sampled position minus the
// position now; every number is cut to hundredths towards minus infinity.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dh::format {

inline constexpr char kRecordingEnd = '/';
// Samples 1 to 51 cover one frame each, every later sample three frames.
inline constexpr long kSingleFrameSamples = 51;
inline constexpr long kFramesPerLaterSample = 3;
inline constexpr int kFramesPerSecond = 30;

struct Sample {
  double dx = 0;
  double dy = 0;
  double rotation = 0;
};

// floor(value x 100) as a whole number of hundredths (0 for a value that is not finite).
std::int64_t cutToHundredths(double value);

// The recorded text of one number: cut to hundredths, shortest plain form (2.56, -0.01, 0, -90).
std::string formatRecordingValue(double value);

// "dx,dy,r," of one sample, ready to append to the file.
std::string formatSample(const Sample& sample);

// Whole recording text of the samples with the closing "/".
std::string formatRecording(const std::vector<Sample>& samples);

// Schedule, with frames counted from 1 at the green light: is a sample taken on this frame?
bool isSampleFrame(long frame);
// The frame on which sample n (from 1) is taken: n for n <= 51, then 54, 57, ...
long frameOfSample(long sampleNumber);
// How many frames sample n covers: 1 or 3.
long framesOfSample(long sampleNumber);

// The samples of a race's recording taken from the car's exact poses, frame by frame from the
// green light, as the ghost race writes them: dx and dy from the exact position at the
// previous sample (not from the written, cut values), the heading without the physics'
// single-precision noise. The game's recorder and the service's drive of a race again both
// take their samples here, so the two write the same recording of the same race.
class RecordingSampler {
 public:
  RecordingSampler(double startX, double startY) : lastX_(startX), lastY_(startY) {}
  // The car's pose after one running frame; true, with `sample` set, on a frame that takes one.
  bool frame(double x, double y, double rotation, Sample& sample);
  long frames() const { return frames_; }

 private:
  double lastX_, lastY_;
  long frames_ = 0;
};

enum class RecordingError {
  None,
  Empty,             // no text at all
  NoEnd,             // the closing "/" is missing (a truncated recording)
  TextAfterEnd,      // something follows the closing "/"
  BadNumber,         // a value is not a plain decimal number
  IncompleteSample,  // the count of numbers is not a multiple of three
  TooManySamples,
};

// One line that names the fault, for the service's reply.
std::string_view describe(RecordingError error);

struct ParsedRecording {
  RecordingError error = RecordingError::None;
  std::vector<Sample> samples;
  bool ok() const { return error == RecordingError::None; }
};

// Strict reader of a whole recording: numbers, each followed by ",", then exactly one "/" at
// the very end. Stops with an error as soon as the text is wrong or holds more than
// `maxSamples` samples.
ParsedRecording parseRecording(std::string_view text, std::size_t maxSamples);

}  // namespace dh::format
