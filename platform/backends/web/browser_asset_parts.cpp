#include "platform/backends/web/browser_asset_parts.hpp"

#include <emscripten.h>

namespace dh::web {

// 0 there, 1 on its way, 2 failed (the page answers 0 for a name it has no part of: the file
// came with the first load).
EM_JS(int, durnholtNeedPart, (const char* part), { return Module.durnholtParts.need(UTF8ToString(part)); });

void fetchAssetPartsThroughPage(AssetParts& parts) {
  parts.setFetcher([](const std::string& part) {
    switch (durnholtNeedPart(part.c_str())) {
      case 0:
        return PartState::Ready;
      case 1:
        return PartState::Loading;
      default:
        return PartState::Failed;
    }
  });
}

}  // namespace dh::web
