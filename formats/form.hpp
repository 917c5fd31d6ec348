#pragma once
// Form encoding (application/x-www-form-urlencoded), as the game sends its request bodies and
// the download query.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dh::format {

struct FormField {
  std::string name;
  std::string value;
};
using Form = std::vector<FormField>;

// Every byte but the unreserved letters, digits and "-._~" becomes %XX; a space becomes "+".
std::string formEncodeComponent(std::string_view text);

// Fields in the order given, "name=value" joined by "&".
std::string formEncode(const Form& fields);

// Undoes formEncodeComponent ("+" is a space). A "%" not followed by two hex digits gives nullopt.
std::optional<std::string> formDecodeComponent(std::string_view text);

// Parses a whole body. Empty pieces between "&" are skipped; a piece without "=" is a field with
// an empty value; a bad percent escape makes the whole body malformed (nullopt). At most
// `maxFields` fields are accepted, so a body of a million "&a" cannot blow up.
std::optional<Form> parseForm(std::string_view body, std::size_t maxFields = 64);

// The value of the first field of that name, or nullptr.
const std::string* findField(const Form& form, std::string_view name);

}  // namespace dh::format
