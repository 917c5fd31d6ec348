#pragma once
// The service's rules for player names (the default name is default_names.hpp's).
#include <optional>
#include <string>
#include <string_view>

#include "server/store/race_store.hpp"

namespace dh::server {

// Why a name cannot be stored, or nullopt when it can. Names must be UTF-8 text without the
// characters format::forbiddenInName lists (the game drops all of them before it sends a
// name), at most format::kMaxNameLength characters once normalised, and not start with a
// combining mark (the game drops those too).
std::optional<std::string_view> nameFault(std::string_view name);

// The name as it is stored: normal form C, white space trimmed and collapsed
// (format::normalisedName).
std::string storedName(std::string_view name);

// The name folded for comparison without regard to case: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic capitals become small letters; everything else stays as it is.
std::string nameKey(std::string_view name);

// What the name looks like, without regard to case: the confusable skeleton of Unicode's
// security mechanisms (ICU's spoof checker) of its compatibility form (format::compatibilityForm:
// "ＢｏｂZ" looks like "BobZ"), case-folded. Names with
// one skeleton look alike ("Ann Lee" in Latin and with a Cyrillic "А"), so two players never
// share one.
std::string nameSkeleton(std::string_view name);

}  // namespace dh::server
