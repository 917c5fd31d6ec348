// The recovery code of an online account: every identity comes back from its code, however it
// is typed, and a code copied with one slip is refused instead of naming another account.
#include "online/protocol/recovery_code.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>
#include <vector>

#include "formats/protocol.hpp"

namespace dh::online {
namespace {

using protocol::kLargestIdentity;

TEST(RecoveryCode, EveryIdentityComesBackFromItsCodeTypedAnyWay) {
  std::mt19937_64 random(20);
  std::vector<std::int64_t> identities{
      1, 31, 32, 36, 37, std::int64_t{1} << 32, kLargestIdentity - 1, kLargestIdentity};
  for (int i = 0; i < 2000; ++i)
    identities.push_back(static_cast<std::int64_t>(random() % kLargestIdentity) + 1);
  for (const std::int64_t id : identities) {
    const std::string code = recoveryCode(id);
    ASSERT_EQ(code.size(), 14u) << code;  // three groups of four
    EXPECT_EQ(code[4], '-');
    EXPECT_EQ(code[9], '-');
    EXPECT_EQ(identityOfRecoveryCode(code), id) << code;
    std::string typed;  // small letters, no dashes, a space between the groups
    for (const char c : code) typed += c == '-' ? ' ' : static_cast<char>(std::tolower(c));
    EXPECT_EQ(identityOfRecoveryCode(typed), id) << typed;
  }
}

TEST(RecoveryCode, LettersThatLookLikeDigitsReadAsThem) {
  const std::string code = recoveryCode(std::int64_t{1} << 40 | 1);  // holds zeros and ones
  ASSERT_NE(code.find('0'), std::string::npos);
  ASSERT_NE(code.find('1'), std::string::npos);
  for (const auto& [digit, letters] : {std::pair{'0', "Oo"}, std::pair{'1', "IiLl"}}) {
    for (const char* l = letters; *l; ++l) {
      std::string typed = code;
      for (char& c : typed)
        if (c == digit) c = *l;
      EXPECT_EQ(identityOfRecoveryCode(typed), std::int64_t{1} << 40 | 1) << typed;
    }
  }
}

TEST(RecoveryCode, OneSlipIsRefusedNotTakenForAnotherAccount) {
  std::mt19937_64 random(7);
  const std::string symbols = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  for (int i = 0; i < 300; ++i) {
    const std::int64_t id = static_cast<std::int64_t>(random() % kLargestIdentity) + 1;
    std::string code = recoveryCode(id);
    code.erase(std::remove(code.begin(), code.end(), '-'), code.end());
    for (std::size_t at = 0; at + 1 < code.size(); ++at) {
      for (const char other : symbols) {  // each other symbol in each data place
        if (other == code[at]) continue;
        std::string slip = code;
        slip[at] = other;
        EXPECT_EQ(identityOfRecoveryCode(slip), std::nullopt) << slip << " from " << code;
      }
      if (code[at] != code[at + 1]) {  // two neighbours swapped
        std::string swapped = code;
        std::swap(swapped[at], swapped[at + 1]);
        EXPECT_EQ(identityOfRecoveryCode(swapped), std::nullopt) << swapped << " from " << code;
      }
    }
  }
}

TEST(RecoveryCode, WhatIsNoCodeIsRefused) {
  const std::string good = recoveryCode(123456789);
  for (const std::string& typed :
       {std::string(), std::string("0000-0000-0000"), good.substr(0, 13), good + "7", "U" + good.substr(1),
        good.substr(0, 13) + "#", std::string("ZZZZ-ZZZZ-ZZZ0")})
    EXPECT_EQ(identityOfRecoveryCode(typed), std::nullopt) << typed;
}

}  // namespace
}  // namespace dh::online
