#pragma once
// The largest request body the service reads: the largest valid upload. A recording holds at
// most kMaxSamples samples; a value of a real race is at most 9 characters (dx and dy are a
// few units, the heading stays within +-99999.99 degrees even for a car that spins for the
// whole 300 s), so a sample is at most 30 bytes with its commas. Base64 of recording text
// never holds "+" or "/" (digits, ",", "-", "." and "/" encode to letters and digits), so the
// form encoding adds only the "=" padding; the other fields take well under 1 KiB. The race's
// controls beside it: at most kMaxUploadSteps steps, a byte each at worst (every step a run of
// its own) after a 10-byte head, in Base64 whose every character the form encoding may write
// as three ("%2B", "%2F").
#include <cstddef>

#include "server/service/upload_check.hpp"

namespace dh::server {

inline constexpr std::size_t kLargestSampleBytes = 30;
inline constexpr std::size_t kLargestRecordingBytes = kMaxSamples * kLargestSampleBytes + 1;
inline constexpr std::size_t kLargestInputsBytes = kMaxUploadSteps + 10;
inline constexpr std::size_t kLargestUploadBody =
    (kLargestRecordingBytes + 2) / 3 * 4 + (kLargestInputsBytes + 2) / 3 * 4 * 3 + 1024;

// Bodies up to this size are read without asking the shared body budget: every request but an
// upload is a few dozen bytes, and a connection may always hold this much.
inline constexpr std::size_t kSmallBodyBytes = 4 * 1024;

}  // namespace dh::server
