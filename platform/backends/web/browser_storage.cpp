#include "platform/backends/web/browser_storage.hpp"

#include <emscripten.h>

namespace dh::web {

// The state lives on the JavaScript side (Module.durnholtStorage, made by web/pre.js), where
// the asynchronous sync completes.
EM_JS(void, durnholtFlushStorage, (), { Module.durnholtStorage.flush(); });

void flushBrowserStorage() {
  durnholtFlushStorage();
}

}  // namespace dh::web
