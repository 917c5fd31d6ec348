/*
 * Matches a form against the ordered fields its request declares, and writes the fields that carry
 * a race's controls.
 */
#include "formats/protocol.hpp"

namespace dh::protocol {

// Walks both lists once, `at` moving only on a match. With A required, B optional and C required,
// the form A, C passes; C, A fails at A. Repeated or undeclared fields leave `at` short of the
// end.
bool follows(const Request& request, const format::Form& form) {
  std::size_t at = 0;
  for (const Field& declared : request.fields) {
    if (at == form.size() || form[at].name != declared.name) {
      // the game sends every added field
      if (declared.need == Need::Required || declared.need == Need::Added) return false;
      continue;
    }
    // An empty `sent` leaves the value unchecked.
    if (!declared.sent.empty() && form[at].value != declared.sent) return false;
    ++at;
  }
  return at == form.size();
}

// The result is already encoded; encoding it again would escape its "&" and "=".
std::string driveFields(int engineUpgrade, int tyreUpgrade, int butConfig, const format::RaceInputs& inputs) {
  using namespace drive;
  const auto whole = [](int n) { return std::to_string(n); };
  return format::formEncode({field(kEngineUpgrade, whole(engineUpgrade)),
                             field(kTyreUpgrade, whole(tyreUpgrade)), field(kButConfig, whole(butConfig)),
                             field(kEngine, whole(inputs.engineVersion)),
                             field(kInputs, format::encodeRaceInputs(inputs))});
}

AddedFields addedFieldsIn(const Request& request, const format::Form& form) {
  int added = 0, held = 0;
  for (const Field& declared : request.fields) {
    if (declared.need != Need::Added) continue;
    ++added;
    held += format::findField(form, declared.name) != nullptr;
  }
  // Also the answer when the request declares no added fields.
  if (held == 0) return AddedFields::None;
  return held == added ? AddedFields::All : AddedFields::Some;
}

}  // namespace dh::protocol
