#include "platform/backends/web/browser_page.hpp"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdlib>

#include "platform/backends/web/browser_storage.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/store/key_value_store.hpp"

namespace dh::web {

namespace {
// The page's side lives in web/page.js (Module.durnholtPage). The bodies are JavaScript:
// clang-format would split its operators.
// clang-format off
EM_JS(char*, durnholtPageOrigin, (), { return allocateUTF8(location.origin); });
EM_JS(int, durnholtViewWidth, (), { return window.innerWidth; });
EM_JS(int, durnholtViewHeight, (), { return window.innerHeight; });
// The next queued page event as a new C string ("back", "text ab", ...), or null.
EM_JS(char*, durnholtNextPageEvent, (), {
  const e = Module.durnholtPage.events.shift();
  return e == null ? 0 : allocateUTF8(e);
});
EM_JS(void, durnholtShowKeyboard, (int shown), { Module.durnholtPage.showKeyboard(!!shown); });
EM_JS(int, durnholtOpenAddress, (const char* url),
      { return Module.durnholtPage.open(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, durnholtGameEnded, (), { Module.durnholtPage.ended(); });
EM_JS(int, durnholtOnline, (), { return navigator.onLine ? 1 : 0; });
// A mouse or touchpad (a laptop) rather than a finger (a phone, a tablet).
EM_JS(int, durnholtFinePointer, (), { return matchMedia('(pointer: fine)').matches ? 1 : 0; });
// clang-format on

std::string takeString(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}
}  // namespace

BrowserPage::BrowserPage(Platform& platform) : platform_(platform) {
  // SDL would take every key of the page, the hidden text box's too: the page hands the keys
  // on itself (page.js), so SDL listens to the canvas only.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  platform_.device.setUrlOpener([](const std::string& url) { return durnholtOpenAddress(url.c_str()) != 0; });
  platform_.store.setAfterSave(flushBrowserStorage);
  platform_.device.setConnectionCheck([] { return durnholtOnline() != 0; });
  // A phone's screens show touches until a keyboard is used (the window sees its keys).
  platform_.device.setKeyboard(durnholtFinePointer() != 0);
}

void BrowserPage::interrupted() {
  platform_.device.interrupt();
}

std::string BrowserPage::origin() {
  return takeString(durnholtPageOrigin());
}

int BrowserPage::viewWidth() {
  return durnholtViewWidth();
}

int BrowserPage::viewHeight() {
  return durnholtViewHeight();
}

void BrowserPage::poll() {
  while (char* event = durnholtNextPageEvent()) apply(takeString(event));
  const bool wantKeyboard = platform_.input.textFocus() != nullptr;
  if (wantKeyboard != keyboardShown_) {
    keyboardShown_ = wantKeyboard;
    durnholtShowKeyboard(wantKeyboard);
  }
}

void BrowserPage::apply(const std::string& event) {
  const std::string kind = event.substr(0, event.find(' '));
  const std::string rest = event.size() > kind.size() ? event.substr(kind.size() + 1) : "";
  if (kind == "key") {
    platform_.input.pushKey({rest, "down"});
    platform_.input.pushKey({rest, "up"});
  } else if (kind == "hidden") {
    flushBrowserStorage();  // the recording and anything else written since the last save
  } else if (TextSink* field = platform_.input.textFocus()) {
    if (kind == "text") field->appendText(rest);
    if (kind == "backspace") field->backspace();
    if (kind == "submit") field->submit();
  }
}

void BrowserPage::gameEnded() {
  flushBrowserStorage();
  durnholtGameEnded();
}

}  // namespace dh::web
