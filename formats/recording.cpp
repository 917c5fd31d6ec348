#include "formats/recording.hpp"

#include <cmath>

#include "formats/numbers.hpp"

namespace dh::format {

std::int64_t cutToHundredths(double value) {
  if (!std::isfinite(value)) return 0;
  // Far beyond any position or heading of a race; keeps the conversion defined.
  constexpr double kLimit = 1e15;
  // Floor goes down for negative values too: -0.001 becomes -1 hundredth, where plain truncation
  // would give 0.
  const double cut = std::floor(value * 100.0);
  return static_cast<std::int64_t>(cut > kLimit ? kLimit : cut < -kLimit ? -kLimit : cut);
}

std::string formatRecordingValue(double value) {
  const std::int64_t hundredths = cutToHundredths(value);
  std::string text = formatHundredths(hundredths);  // "-0.01", "2.50", "12.00"
  while (text.back() == '0') text.pop_back();
  // The point stopped the zero loop, so "10.00" is "10." here and its whole part keeps its zero.
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string formatSample(const Sample& sample) {
  std::string text = formatRecordingValue(sample.dx);
  text += ',';
  text += formatRecordingValue(sample.dy);
  text += ',';
  text += formatRecordingValue(sample.rotation);
  text += ',';
  return text;
}

std::string formatRecording(const std::vector<Sample>& samples) {
  std::string text;
  for (const auto& sample : samples) text += formatSample(sample);
  text += kRecordingEnd;
  return text;
}

namespace {

// The physics engine keeps headings as single-precision radians, so a car facing -90 reads
// back as -90.000005 and would be written -90.01. That noise stays below a few ten-thousandths
// of a degree over a whole race (ten laps turn the car by some 3,600 degrees): drop what lies
// below a thousandth before the value is cut to hundredths.
double withoutEngineNoise(double degrees) {
  return std::round(degrees * 1000) / 1000;
}

}  // namespace

bool RecordingSampler::frame(double x, double y, double rotation, Sample& sample) {
  if (!isSampleFrame(++frames_)) return false;
  sample = {lastX_ - x, lastY_ - y, withoutEngineNoise(rotation)};
  lastX_ = x;
  lastY_ = y;
  return true;
}

bool isSampleFrame(long frame) {
  if (frame < 1) return false;
  if (frame <= kSingleFrameSamples) return true;
  return (frame - kSingleFrameSamples) % kFramesPerLaterSample == 0;
}

// For sample numbers from 1, the result is a frame isSampleFrame accepts, and framesOfSample is
// its distance from the previous sample's frame.
long frameOfSample(long sampleNumber) {
  if (sampleNumber <= kSingleFrameSamples) return sampleNumber;
  return kSingleFrameSamples + (sampleNumber - kSingleFrameSamples) * kFramesPerLaterSample;
}

long framesOfSample(long sampleNumber) {
  return sampleNumber <= kSingleFrameSamples ? 1 : kFramesPerLaterSample;
}

std::string_view describe(RecordingError error) {
  switch (error) {
    case RecordingError::None:
      return "well-formed recording";
    case RecordingError::Empty:
      return "the recording is empty";
    case RecordingError::NoEnd:
      return "the recording does not end with \"/\" (truncated)";
    case RecordingError::TextAfterEnd:
      return "the recording has text after its closing \"/\"";
    case RecordingError::BadNumber:
      return "the recording holds a value that is not a plain number";
    case RecordingError::IncompleteSample:
      return "the recording ends inside a sample";
    case RecordingError::TooManySamples:
      return "the recording has too many samples";
  }
  return "bad recording";
}

ParsedRecording parseRecording(std::string_view text, std::size_t maxSamples) {
  ParsedRecording result;
  if (text.empty()) {
    result.error = RecordingError::Empty;
    return result;
  }
  double values[3];
  int inSample = 0;
  std::size_t pos = 0;
  while (true) {
    if (pos == text.size()) {
      result.error = RecordingError::NoEnd;
      break;
    }
    // A value would start at pos, so the end mark counts only as the first character or straight
    // after a comma. A lone end mark is a valid recording without samples.
    if (text[pos] == kRecordingEnd) {
      if (pos + 1 != text.size())
        result.error = RecordingError::TextAfterEnd;
      else if (inSample != 0)
        result.error = RecordingError::IncompleteSample;
      break;
    }
    const std::size_t comma = text.find(',', pos);
    if (comma == std::string_view::npos) {
      // A number with no "," after it: either the file was cut short or the end is malformed.
      const std::size_t slash = text.find(kRecordingEnd, pos);
      // "1,2,3" gives NoEnd, while "1,2,3/" gives BadNumber because its last value lacks the
      // comma.
      result.error = slash == std::string_view::npos ? RecordingError::NoEnd : RecordingError::BadNumber;
      break;
    }
    const auto value = parseDecimal(text.substr(pos, comma - pos));
    if (!value) {
      result.error = RecordingError::BadNumber;
      break;
    }
    values[inSample++] = *value;
    pos = comma + 1;
    if (inSample == 3) {
      // Tested before adding, so exactly maxSamples samples pass and the error comes once a
      // further one is complete.
      if (result.samples.size() == maxSamples) {
        result.error = RecordingError::TooManySamples;
        break;
      }
      result.samples.push_back({values[0], values[1], values[2]});
      inSample = 0;
    }
  }
  // Samples read before an error are dropped, so a caller never gets part of a recording.
  if (!result.ok()) result.samples.clear();
  return result;
}

}  // namespace dh::format
