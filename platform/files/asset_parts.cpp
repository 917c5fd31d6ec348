#include "platform/files/asset_parts.hpp"

namespace dh {

PartState AssetParts::needAll(const std::vector<std::string>& parts) const {
  PartState all = PartState::Ready;
  // Every part is asked for, so all of them are on their way at once.
  for (const std::string& part : parts) {
    const PartState state = need(part);
    if (state == PartState::Failed) all = PartState::Failed;
    if (state == PartState::Loading && all == PartState::Ready) all = PartState::Loading;
  }
  return all;
}

}  // namespace dh
