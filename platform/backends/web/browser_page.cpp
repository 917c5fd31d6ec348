#include "platform/backends/web/browser_page.hpp"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/backends/web/browser_storage.hpp"
#include "platform/device/device.hpp"
#include "platform/display/node.hpp"
#include "platform/display/stage.hpp"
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
// The field's top and bottom in content units, for the page to keep it above the keyboard.
EM_JS(void, durnholtShowKeyboard, (int shown, float top, float bottom),
      { Module.durnholtPage.showKeyboard(!!shown, top, bottom); });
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

// The top and bottom of a text field on the content area: of its drawn parts.
std::pair<float, float> verticalExtent(const TextSink& sink) {
  const auto* field = dynamic_cast<const Group*>(&sink);
  if (!field) return {0, 0};
  float top = kContentHeight, bottom = 0;
  for (const auto& part : field->children()) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!part->hasBounds()) continue;
    part->localBounds(x0, y0, x1, y1);
    const Affine toContent = part->toContent();
    top = std::min({top, toContent.apply({x0, y0}).y, toContent.apply({x1, y1}).y});
    bottom = std::max({bottom, toContent.apply({x0, y0}).y, toContent.apply({x1, y1}).y});
  }
  return {top, bottom};
}
}  // namespace

BrowserPage::BrowserPage(Platform& platform) : platform_(platform) {
  // SDL would take every key of the page, the hidden text box's too: the page hands the keys
  // on itself (page.js), so SDL listens to the canvas only.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  platform_.device.setUrlOpener([](const std::string& url) { return durnholtOpenAddress(url.c_str()) != 0; });
  platform_.store.setAfterSave(flushBrowserStorage);
  platform_.device.setConnectionCheck([] { return durnholtOnline() != 0; });
  platform_.device.setProgressPlace(std::string(kProgressInBrowser));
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
  const TextSink* field = platform_.input.textFocus();
  if ((field != nullptr) != keyboardShown_) {
    keyboardShown_ = field != nullptr;
    const auto [top, bottom] = field ? verticalExtent(*field) : std::pair<float, float>{0, 0};
    durnholtShowKeyboard(keyboardShown_, top, bottom);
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
    if (kind == "compose") field->compose(rest);
    if (kind == "backspace") field->backspace();
    if (kind == "submit") field->submit();
  }
}

void BrowserPage::gameEnded() {
  flushBrowserStorage();
  durnholtGameEnded();
}

}  // namespace dh::web
