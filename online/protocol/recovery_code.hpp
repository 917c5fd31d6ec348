#pragma once
// The recovery code of an online account: the identity itself (the account's only key) in a
// form a player can copy by hand onto another device. Eleven symbols of Crockford's base 32
// (digits and letters without I, L, O, U) carry the 53 bits of any identity, and a twelfth
// checks them (the value modulo 37, in Crockford's check symbols), so a code with one symbol
// mistyped or two neighbours swapped is refused rather than taken for another account. It is
// shown in three groups of four ("7K2M-9QXD-4H1B"); typed in, case, spaces and dashes do not
// matter, and O, I and L read as 0, 1 and 1.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dh::online {

// The code of an identity from 1 to protocol::kLargestIdentity.
std::string recoveryCode(std::int64_t identity);

// The identity a typed code names; nullopt when it is not a code (a symbol that is none, the
// wrong length, a check that does not match, an identity out of range).
std::optional<std::int64_t> identityOfRecoveryCode(std::string_view typed);

}  // namespace dh::online
