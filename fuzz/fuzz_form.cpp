// Form bodies as the service receives them: parsing never fails badly, and what it reads
// encodes and parses back to the same fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/form.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  const auto form = dh::format::parseForm(body);
  if (!form) return 0;
  const auto again = dh::format::parseForm(dh::format::formEncode(*form));
  if (!again || again->size() != form->size()) std::abort();
  for (std::size_t i = 0; i < form->size(); ++i) {
    if ((*again)[i].name != (*form)[i].name || (*again)[i].value != (*form)[i].value) std::abort();
  }
  return 0;
}
