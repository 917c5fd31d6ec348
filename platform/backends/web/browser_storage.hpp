#pragma once
// The documents folder of the browser build is a folder of emscripten's IDBFS: files live in
// memory and are copied to the browser's IndexedDB only when flushed. The page's start-up
// script (web/pre.js) mounts it and reads it back before the game starts.
namespace dh::web {

// The folder the page mounted on IndexedDB.
inline constexpr const char* kDocumentsFolder = "/profile";

// Copies the folder to IndexedDB now. A flush asked while one is under way runs right after
// it, so the last save always reaches the browser's storage.
void flushBrowserStorage();

}  // namespace dh::web
