#pragma once
// The written form of a player's name, shared by the game (which cleans a name before it sends
// it) and the race service (which refuses what the game would not send): UTF-8 text in Unicode
// normal form C, white space trimmed and each run of it one space, no invisible characters,
// and no longer than a list row shows.
#include <cstddef>
#include <string>
#include <string_view>

namespace dh::format {

// Characters, not bytes: a default name ("Player" and ten digits, 16) fits a race list's
// name column (177 wide at size 12) with room, as do 24 characters of most names; a name of
// wide letters (24 W take twice the column) is shortened there with "...".
inline constexpr std::size_t kMaxNameLength = 24;

// What a name may not hold: control characters, the format characters and the other
// characters that draw as nothing (zero-width spaces and joiners, direction marks, the
// Hangul fillers, variation selectors), code points no character is assigned to, private-use
// characters, and the list separators "," and "/" with "'" and the double quote.
bool forbiddenInName(char32_t c);

// A mark that combines with the character before it (an accent, an enclosing circle): a name
// never starts with one, since it would sit on whatever the list draws before the name.
bool isCombiningMark(char32_t c);

// Whether the name's first character is a combining mark; false for empty or malformed text.
bool startsWithCombiningMark(std::string_view name);

// The name's compatibility form (normal form KC): full-width letters, ligatures, circled and
// other compatibility characters become their plain letters ("ＢｏｂZ" is "BobZ", "ﬁ" is "fi").
// Names are compared in this form, so look-alikes in compatibility characters are one name.
// Malformed UTF-8 comes back as it was.
std::string compatibilityForm(std::string_view name);

// Normal form C, white space trimmed at both ends and every run inside made one space.
// Malformed UTF-8 comes back as it was.
std::string normalisedName(std::string_view name);

// Characters (code points) of UTF-8 text; malformed bytes count one each.
std::size_t nameLength(std::string_view name);

// The game's cleaning of a typed (or received) name: the forbidden characters dropped,
// normalised, combining marks at the start dropped, cut to kMaxNameLength characters and
// trimmed again. Malformed UTF-8 is dropped.
std::string cleanName(std::string_view typed);

}  // namespace dh::format
