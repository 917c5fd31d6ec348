// The track-art generator's 2x set: the real durnholt-track-art draws every track at one and at
// two pixels to a unit into a temporary folder; the sharp set must be the same pictures with
// twice the pixels, so the window can take either for the same place in the world.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "race/data/game_counts.hpp"

namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0, height = 0;
  std::vector<std::array<double, 3>> rgb;
  // the mean colour of a square of `size` pixels at (x, y)
  std::array<double, 3> mean(int x, int y, int size) const {
    std::array<double, 3> sum{};
    for (int j = y; j < y + size; ++j)
      for (int i = x; i < x + size; ++i)
        for (int c = 0; c < 3; ++c) sum[c] += rgb[static_cast<std::size_t>(j) * width + i][c];
    for (double& v : sum) v /= size * size;
    return sum;
  }
};

bool load(const fs::path& file, Picture& out) {
  SDL_Surface* raw = IMG_Load(file.c_str());
  if (!raw) return false;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(raw);
  if (!s) return false;
  out.width = s->w;
  out.height = s->h;
  out.rgb.resize(static_cast<std::size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const auto* p = static_cast<const unsigned char*>(s->pixels) + y * s->pitch + x * 3;
      out.rgb[static_cast<std::size_t>(y) * s->w + x] = {double(p[0]), double(p[1]), double(p[2])};
    }
  SDL_FreeSurface(s);
  return true;
}

class TrackArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = fs::temp_directory_path() / ("durnholt-track-art-test-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    const std::string exe = std::string("'") + DURNHOLT_TRACK_ART_EXE + "' '";
    oneX_ = std::system((exe + (base_ / "1x").string() + "'").c_str());
    twoX_ = std::system((exe + (base_ / "2x").string() + "' --scale 2").c_str());
    wrong_ = std::system((exe + (base_ / "bad").string() + "' --scale 9 2>/dev/null").c_str());
  }
  static void TearDownTestSuite() { fs::remove_all(base_); }
  static inline fs::path base_;
  static inline int oneX_ = -1, twoX_ = -1, wrong_ = -1;
};

TEST_F(TrackArt, DrawsBothSetsAndRefusesAScaleItDoesNotDraw) {
  EXPECT_EQ(oneX_, 0);
  EXPECT_EQ(twoX_, 0);
  EXPECT_NE(wrong_, 0);
  EXPECT_FALSE(fs::exists(base_ / "bad" / "images"));
}

TEST_F(TrackArt, TheSharpSetIsTheSamePictureWithTwiceThePixels) {
  const std::vector<std::string> files{"track_01.jpg", "track_02.jpg", "track_03.jpg", "track_04.jpg",
                                       "track_05.jpg", "track_06.jpg", "track_07.jpg", "track_08.jpg",
                                       "grass.jpg",    "map.png",      "track.png"};
  for (int track = 1; track <= dh::kTracks; ++track) {
    const fs::path dir = fs::path("images") / ("track" + std::to_string(track));
    for (const std::string& file : files) {
      Picture one, two;
      ASSERT_TRUE(load(base_ / "1x" / dir / file, one)) << dir / file;
      ASSERT_TRUE(load(base_ / "2x" / dir / file, two)) << dir / file << " in the 2x set";
      ASSERT_EQ(two.width, 2 * one.width) << dir / file;
      ASSERT_EQ(two.height, 2 * one.height) << dir / file;
      // colour by colour over squares of 10 units (5 on the small pictures): the grain,
      // compression and type hinting differ, the picture may not
      const int unit = one.width >= 500 ? 10 : 5;
      double worst = 0;
      for (int y = 0; y + unit <= one.height; y += unit)
        for (int x = 0; x + unit <= one.width; x += unit) {
          const auto a = one.mean(x, y, unit), b = two.mean(2 * x, 2 * y, 2 * unit);
          for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a[c] - b[c]));
        }
      // about 20 at most, where the infield number's hinting differs
      EXPECT_LT(worst, 30) << dir / file;
    }
  }
}

}  // namespace
