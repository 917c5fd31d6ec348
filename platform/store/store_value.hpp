#pragma once
// A value kept in a key-value box: a number (whole or with decimals), a boolean or a text.
#include <string>
#include <variant>

namespace dh {

using StoreValue = std::variant<double, bool, std::string>;

}  // namespace dh
