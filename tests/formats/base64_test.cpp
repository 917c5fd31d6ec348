/*
 * Checks the Base64 encoder and decoder against fixed pairs, by round trips of random bytes, and
 * with malformed texts the decoder must refuse.
 */
#include "formats/base64.hpp"

#include <gtest/gtest.h>

#include <random>

namespace dh::format {
namespace {

TEST(Base64, EncodesTheStandardVectors) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff", "+/8="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(base64Encode(plain), encoded) << plain;
    EXPECT_EQ(base64Decode(encoded), std::string(plain)) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteAtEveryLength) {
  // The fixed seed gives the same bytes on each run, so a failing length can be reproduced.
  std::mt19937 random(7);
  for (std::size_t length = 0; length < 200; ++length) {
    std::string bytes(length, '\0');
    for (auto& b : bytes) b = static_cast<char>(random() & 0xFF);
    const auto encoded = base64Encode(bytes);
    EXPECT_EQ(encoded.size() % 4, 0u);
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(base64Decode(encoded), bytes) << length;
  }
}

// Unused bits must be zero: "Zg==" is "f", but "Zh==" sets one of the four bits left over after
// that byte. "Zm9=" fails likewise on its two spare bits.
TEST(Base64, RefusesEverythingThatIsNotCanonical) {
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zm9-", "Zm9_", "=Zm9",
                          "Zg==Zg==", "Zh==", "Zm9=", "Zm8=Zm9v", "****"}) {
    EXPECT_FALSE(base64Decode(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace dh::format
