// Durnholt in the browser: the game on the page's canvas, its frames driven by the browser's
// frame callback. The race still steps 30 times a second on its own clock: each callback
// runs the frames of the virtual clock that are due (none, one, or a few after a stall).
#include <emscripten.h>

#include <random>

#include "game/runner/game_session.hpp"
#include "platform/backends/sdl/window_backend.hpp"
#include "platform/backends/web/browser_page.hpp"
#include "platform/backends/web/browser_storage.hpp"

namespace {

// Everything of a run; it lives as long as the page.
struct WebGame {
  explicit WebGame(const dh::GameOptions& options)
      : session(options), window(session.platform()), page(session.platform()) {}
  dh::GameSession session;
  dh::WindowBackend window;
  dh::web::BrowserPage page;
};

dh::GameOptions browserOptions() {
  dh::GameOptions o;
  o.assetDir = "/assets";  // the files the page loaded (web/assets.cmake)
  o.dataDir = dh::web::kDocumentsFolder;
  o.serverUrl = dh::web::BrowserPage::origin();  // the race service serves the page
  o.seed = std::random_device{}();
  return o;
}

void browserFrame(void* data) {
  auto& game = *static_cast<WebGame*>(data);
  game.page.poll();
  if (!game.window.runOnce()) {
    emscripten_cancel_main_loop();
    game.page.gameEnded();
  }
}

}  // namespace

int main() {
  auto* game = new WebGame(browserOptions());
  if (!game->window.open(dh::web::BrowserPage::viewWidth(), dh::web::BrowserPage::viewHeight())) return 1;
  game->session.start();
  // 0 frames a second: the browser's own frame callback (requestAnimationFrame).
  emscripten_set_main_loop_arg(browserFrame, game, 0, false);
  return 0;
}
