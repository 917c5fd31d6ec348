/*
 * Walks the declared fields and the form together, skipping absent fields that aren't required, so
 * an extra, repeated or misplaced form field fails.
 */
#include "formats/protocol.hpp"

namespace dh::protocol {

bool follows(const Request& request, const format::Form& form) {
  std::size_t at = 0;
  for (const Field& declared : request.fields) {
    if (at == form.size() || form[at].name != declared.name) {
      if (declared.need == Need::Required) return false;
      continue;
    }
    if (!declared.sent.empty() && form[at].value != declared.sent) return false;
    ++at;
  }
  return at == form.size();
}

}  // namespace dh::protocol
