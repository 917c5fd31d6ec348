#pragma once
// The late parts of the asset folder in the browser build: the page fetches each one when the
// game first needs it (web/pre.js, Module.durnholtParts) and writes its files into the
// virtual asset folder. The parts and their files are listed by scripts/web/split-assets.
#include "platform/files/asset_parts.hpp"

namespace dh::web {

void fetchAssetPartsThroughPage(AssetParts& parts);

}  // namespace dh::web
