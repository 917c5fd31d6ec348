#include "platform/backends/web/browser_asset_parts.hpp"

#include <emscripten.h>

#include <string>
#include <vector>

namespace dh::web {

// 0 there, 1 on its way, 2 failed (the page answers 0 for a name it has no part of: the file
// came with the first load).
EM_JS(int, durnholtNeedPart, (const char* part), { return Module.durnholtParts.need(UTF8ToString(part)); });
// Bytes in and bytes in all of the parts named one a line, written to got[0] and got[1].
// clang-format off
EM_JS(void, durnholtPartsProgress, (const char* names, double* got), {
  const counted = Module.durnholtParts.progress(UTF8ToString(names).split('\n'));
  HEAPF64[got >> 3] = counted[0];
  HEAPF64[(got >> 3) + 1] = counted[1];
});
// clang-format on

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
  parts.setCounter([](const std::vector<std::string>& names) {
    std::string lines;
    for (const std::string& name : names) lines += (lines.empty() ? "" : "\n") + name;
    double got[2] = {0, 0};
    durnholtPartsProgress(lines.c_str(), got);
    return PartBytes{got[0], got[1]};
  });
}

}  // namespace dh::web
