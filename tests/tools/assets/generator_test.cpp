// The asset generator run for real: twice, into two fresh folders. The output must hold every
// manifest entry at its size with real content, sounds that decode to something audible, and
// be the same bytes both times.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalogue.hpp"

namespace fs = std::filesystem;
using namespace dh::assets;

namespace {

struct PngHeader {
  std::uint32_t width = 0, height = 0;
  int colourType = -1;  // 2 RGB, 6 RGBA
};

// The first 26 bytes are enough: an 8-byte signature, the first chunk's length and type, then
// width at 16, height at 20 and colour type at 25. A shorter file fails the read and returns
// false, as does one whose first chunk is not IHDR.
bool readPngHeader(const fs::path& file, PngHeader& out) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[26] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), b)) return false;
  if (std::string(reinterpret_cast<char*>(b + 12), 4) != "IHDR") return false;
  // PNG stores numbers with the high byte first: 00 00 01 E0 reads as 480. Each byte is widened to
  // 32 unsigned bits before the shift, as a byte of 128 or more shifted by 24 would not fit a
  // signed int.
  auto be32 = [&](int at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
  };
  out.width = be32(16);
  out.height = be32(20);
  out.colourType = b[25];
  return true;
}

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels of a PNG as premultiplied ARGB words (cairo's layout).
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
  // Rows lie one after another without padding, so in a picture 10 wide the pixel (3, 2) is word
  // 23. The index is not checked: x and y must lie inside the picture.
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};

bool loadPixels(const fs::path& file, Pixels& out) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  // On failure cairo hands back a surface in an error state, not a null pointer, so the status is
  // what tells, and that surface is destroyed like any other.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return false;
  }
  cairo_surface_flush(s);
  out.width = cairo_image_surface_get_width(s);
  out.height = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
  const unsigned char* data = cairo_image_surface_get_data(s);
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // The stride counts bytes and may be larger than width * 4, so the row's start is found in
      // bytes before the cast to pixel words.
      std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + y * stride)[x];
      // In cairo's RGB24 format the top byte is unused and its value undefined. Filling it makes
      // the alpha tests see these pixels as fully opaque.
      if (opaque) v |= 0xff000000u;
      out.argb[static_cast<std::size_t>(y) * out.width + x] = v;
    }
  cairo_surface_destroy(s);
  return true;
}

// Share of pixels in the rectangle that are at least half opaque.
double opaqueShare(const Pixels& p, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += (p.at(x, y) >> 24) >= 128;
  return static_cast<double>(n) / (w * h);
}

// Average colour of the opaque pixels of a rectangle, channels 0 to 255.
std::array<double, 3> meanColour(const Pixels& p, int x0, int y0, int w, int h) {
  std::array<double, 3> sum{};
  double n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      const std::uint32_t v = p.at(x, y);
      const double a = v >> 24;
      // The channels are premultiplied, so a half transparent red would count as a dark red.
      // Leaving out soft edges and shadows keeps the mean to the paint itself.
      if (a < 250) continue;
      sum[0] += (v >> 16) & 0xff;
      sum[1] += (v >> 8) & 0xff;
      sum[2] += v & 0xff;
      ++n;
    }
  // With no opaque pixel the divisor is 1 and the mean comes out as black instead of NaN.
  for (double& c : sum) c /= std::max(n, 1.0);
  return sum;
}

struct Decoded {
  int rate = 0;
  std::vector<float> samples;
};

// Keeps only the first channel of each frame, so the number of samples divided by the rate is the
// length in seconds whatever the channel count.
bool decode(const fs::path& file, Decoded& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (f == nullptr) return false;
  out.rate = info.samplerate;
  std::vector<float> frame(static_cast<std::size_t>(info.channels));
  float buf[4096];
  sf_count_t got;
  std::vector<float> all;
  // The read counts frames, not floats: for stereo 2048 frames fill the 4096 floats of the buffer,
  // and sample i of the first channel lies at 2 * i.
  while ((got = sf_readf_float(f, buf, 4096 / info.channels)) > 0)
    for (sf_count_t i = 0; i < got; ++i) all.push_back(buf[i * info.channels]);
  sf_close(f);
  out.samples = std::move(all);
  return true;
}

// The generator is slow to repeat, so it runs twice for the whole suite rather than for each test.
// The tests share the two folders and only read them, which leaves them independent of their
// order.
class GeneratorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = fs::temp_directory_path() / ("durnholt-assets-test-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, which would otherwise show up
    // as extra files in the comparisons below.
    fs::remove_all(base_);
    for (const char* run : {"a", "b"}) {
      const fs::path out = base_ / run;
      // The quotes keep a path with spaces in one piece when the shell splits the command.
      const std::string cmd = std::string("'") + DURNHOLT_ASSETS_EXE + "' '" + out.string() + "'";
      exitCodes_.push_back(std::system(cmd.c_str()));
    }
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }

  static fs::path first() { return base_ / "a"; }
  static fs::path second() { return base_ / "b"; }

  static inline fs::path base_;
  static inline std::vector<int> exitCodes_;
};

TEST_F(GeneratorTest, RunsCleanlyBothTimes) {
  // Stops here if a run is not recorded, before the indexing below.
  ASSERT_EQ(exitCodes_.size(), 2u);
  EXPECT_EQ(exitCodes_[0], 0);
  EXPECT_EQ(exitCodes_[1], 0);
}

TEST_F(GeneratorTest, WritesEveryManifestPictureAtItsSizeAndNothingElse) {
  std::set<std::string> expected;
  for (const ImageFile& f : allImages()) {
    expected.insert(f.path);
    PngHeader h;
    ASSERT_TRUE(readPngHeader(first() / f.path, h)) << f.path << " is missing or not a PNG";
    EXPECT_EQ(h.width, static_cast<std::uint32_t>(f.width)) << f.path;
    EXPECT_EQ(h.height, static_cast<std::uint32_t>(f.height)) << f.path;
    EXPECT_EQ(h.colourType, f.hasAlpha() ? 6 : 2) << f.path << ": alpha channel";
  }
  // The set merges equal paths, so two entries with one name make it smaller than the manifest's
  // count.
  EXPECT_EQ(expected.size(), imageCount()) << "two manifest entries name the same file";
  // The track folders belong to the track tool; nothing here may write into them either.
  std::set<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(first() / "images"))
    if (e.is_regular_file()) found.insert(fs::relative(e.path(), first()).generic_string());
  // Comparing whole sets catches both directions: a file the manifest lacks fails just like an
  // entry without its file.
  EXPECT_EQ(found, expected);
}

TEST_F(GeneratorTest, EveryPictureShowsSomething) {
  for (const ImageFile& f : allImages()) {
    Pixels p;
    ASSERT_TRUE(loadPixels(first() / f.path, p)) << f.path;
    std::set<std::uint32_t> distinct(p.argb.begin(), p.argb.end());
    // The chequered strip has two colours; everything else has more.
    EXPECT_GE(distinct.size(), 2u) << f.path << " is one flat colour";
    EXPECT_GT(opaqueShare(p, 0, 0, p.width, p.height), 0.05) << f.path << " is nearly transparent";
  }
}

TEST_F(GeneratorTest, EachControlsLayoutHasAPictureOfItsOwn) {
  // the loading screens and the settings panel's Controls button show the player's layout
  const std::array<std::array<const char*, 3>, 3> sets{{
      {"images/loading.png", "images/loading2.png", "images/loading3.png"},
      {"images/butcontrols1.png", "images/butcontrols2.png", "images/butcontrols3.png"},
      {"images/butcontrolskeys1.png", "images/butcontrolskeys2.png", "images/butcontrolskeys3.png"},
  }};
  for (const auto& names : sets) {
    std::array<Pixels, 3> layouts;
    for (std::size_t i = 0; i < names.size(); ++i)
      ASSERT_TRUE(loadPixels(first() / names[i], layouts[i])) << names[i];
    // The index wraps round, so the pairs are 1-2, 2-3 and 3-1: every two of the three layouts are
    // compared.
    for (std::size_t i = 0; i < names.size(); ++i)
      EXPECT_NE(layouts[i].argb, layouts[(i + 1) % 3].argb) << names[i] << " and " << names[(i + 1) % 3];
  }
}

TEST_F(GeneratorTest, TransparentPicturesHaveSeeThroughCorners) {
  // Buttons, titles and cars sit on other pictures: their corners must let the backdrop show.
  for (const ImageFile& f : allImages()) {
    if (f.look != Look::Button && f.look != Look::IconButton && f.look != Look::Title &&
        f.look != Look::CarSheet && f.look != Look::ShopCar && f.look != Look::Cup)
      continue;
    Pixels p;
    ASSERT_TRUE(loadPixels(first() / f.path, p)) << f.path;
    EXPECT_LT(p.at(0, 0) >> 24, 40u) << f.path;
    EXPECT_LT(p.at(p.width - 1, p.height - 1) >> 24, 40u) << f.path;
  }
}

TEST_F(GeneratorTest, CarSheetsHoldSevenDrawnFramesAndTheSlideDiffersFromStraight) {
  for (const ImageFile& f : allImages()) {
    if (f.look != Look::CarSheet) continue;
    Pixels p;
    ASSERT_TRUE(loadPixels(first() / f.path, p)) << f.path;
    // The frames lie side by side in one row, so frame n starts at (n - 1) * kFrameWidth. Each is
    // measured alone, as an empty one would hardly lower the share of the whole sheet.
    for (int frame = 0; frame < kSheetFrames; ++frame)
      EXPECT_GT(opaqueShare(p, frame * kFrameWidth, 0, kFrameWidth, kFrameHeight), 0.15)
          << f.path << " frame " << frame + 1 << " is empty";
    int changed = 0;
    // Frame 1 starts at x = 0 and frame 7 at 6 * kFrameWidth. More than a tenth of the pixels must
    // differ, so a few stray ones do not pass for a slide.
    for (int y = 0; y < kFrameHeight; ++y)
      for (int x = 0; x < kFrameWidth; ++x) changed += p.at(x, y) != p.at(6 * kFrameWidth + x, y);
    EXPECT_GT(changed, kFrameWidth * kFrameHeight / 10) << f.path << ": frame 7 looks like frame 1";
  }
}

TEST_F(GeneratorTest, TheTwelveCarsOfAClassAreToldApartByColour) {
  for (const auto& look : {Look::CarSheet, Look::ShopCar}) {
    for (int carClass = 1; carClass <= 4; ++carClass) {
      std::vector<std::array<double, 3>> means;
      for (const ImageFile& f : allImages()) {
        if (f.look != look || f.carClass != carClass) continue;
        Pixels p;
        ASSERT_TRUE(loadPixels(first() / f.path, p)) << f.path;
        // Of a sheet only the first frame is averaged, so cars are compared in the same pose; a
        // shop picture is averaged whole.
        means.push_back(meanColour(p, 0, 0, look == Look::CarSheet ? kFrameWidth : p.width, p.height));
      }
      // A missing car would leave fewer pairs to compare and let the test pass too easily.
      ASSERT_EQ(means.size(), static_cast<std::size_t>(kCarsPerClass));
      for (std::size_t i = 0; i < means.size(); ++i)
        for (std::size_t j = i + 1; j < means.size(); ++j) {
          // Distance between the two mean colours in RGB: a difference of 6 in every channel gives
          // about 10.4 and fails, 7 in every channel gives about 12.1 and passes.
          const double d =
              std::hypot(means[i][0] - means[j][0], means[i][1] - means[j][1], means[i][2] - means[j][2]);
          EXPECT_GT(d, 12.0) << "class " << carClass << ": cars " << i + 1 << " and " << j + 1
                             << " look alike";
        }
    }
  }
}

TEST_F(GeneratorTest, SoundsDecodeToAudibleSoundsOfSaneLength) {
  for (const SoundSpec& s : kSounds) {
    Decoded d;
    ASSERT_TRUE(decode(first() / s.path, d)) << s.path << " does not decode";
    EXPECT_EQ(d.rate, kSampleRate) << s.path;
    const double seconds = static_cast<double>(d.samples.size()) / d.rate;
    EXPECT_GE(seconds, s.minSeconds) << s.path;
    EXPECT_LE(seconds, s.maxSeconds + 0.2) << s.path;  // an MP3 is padded to whole frames
    double sumSquares = 0, peak = 0;
    for (float v : d.samples) {
      sumSquares += double{v} * v;
      peak = std::max(peak, static_cast<double>(std::fabs(v)));
    }
    // The divisor is at least 1, so a sound without samples gets a loudness of 0 and fails the
    // next check instead of yielding NaN.
    const double rms = std::sqrt(sumSquares / std::max<std::size_t>(d.samples.size(), 1));
    EXPECT_GT(rms, 0.02) << s.path << " is nearly silent";
    EXPECT_GT(peak, 0.3) << s.path;
    EXPECT_LE(peak, 1.0) << s.path;
  }
}

TEST_F(GeneratorTest, LoopingWavesJoinTheirEndToTheirStartWithoutAClick) {
  for (const SoundSpec& s : kSounds) {
    // Padding puts samples into an MP3 that are not the sound's own, so only WAV files are held to
    // an exact join.
    if (!s.loops || s.format != SoundFormat::Wav) continue;
    Decoded d;
    ASSERT_TRUE(decode(first() / s.path, d)) << s.path;
    ASSERT_GT(d.samples.size(), 1000u);
    std::vector<double> steps;
    for (std::size_t i = 1; i < d.samples.size(); ++i)
      steps.push_back(std::fabs(d.samples[i] - d.samples[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The step at the 99.9 % rank: of 10000 sorted steps it is number 9990 counted from 0, with
    // nine ranked above it. Taking this instead of the maximum keeps one lone click inside the
    // sound from excusing a jump at the seam.
    const double typicalLarge = steps[steps.size() * 999 / 1000];
    const double seam = std::fabs(d.samples.front() - d.samples.back());
    EXPECT_LE(seam, typicalLarge) << s.path << ": the loop point jumps";
    // The loop must also carry on where it left off: the first and last few milliseconds have
    // the same loudness, not a fade to silence and back.
    auto rms = [&](std::size_t from, std::size_t n) {
      double sum = 0;
      for (std::size_t i = from; i < from + n; ++i) sum += double{d.samples[i]} * d.samples[i];
      return std::sqrt(sum / n);
    };
    // A fiftieth of a second, 20 ms: 882 samples at a rate of 44100.
    const std::size_t n = static_cast<std::size_t>(d.rate / 50);
    EXPECT_GT(rms(0, n), 0.01) << s.path << " starts silent";
    EXPECT_GT(rms(d.samples.size() - n, n), 0.01) << s.path << " ends silent";
  }
}

TEST_F(GeneratorTest, TwoRunsWriteTheSameBytes) {
  std::size_t compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(first())) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), first());
    ASSERT_TRUE(fs::exists(second() / rel)) << rel << " missing from the second run";
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the binary contents of both files
    // on a mismatch.
    EXPECT_TRUE(readAll(e.path()) == readAll(second() / rel)) << rel << " differs between runs";
    ++compared;
  }
  constexpr std::size_t kAppIcons = 4;  // app-icons/icon-{,maskable-}{192,512}.png, for the browser game
  // The total shows that the walk met the whole output: with too few files, or a stray one of any
  // kind, the count is off even if all the compared bytes agree.
  EXPECT_EQ(compared, imageCount() + kSounds.size() + kAppIcons);
}

}  // namespace
