// Durnholt in the browser: the game on the page's canvas, its frames driven by the browser's
// frame callback. The race still steps 30 times a second on its own clock: each callback
// runs the frames of the virtual clock that are due (none, one, or a few after a stall).
#include <emscripten.h>

#include <random>

#include "game/runner/game_session.hpp"
#include "game/runner/script_runner.hpp"
#include "platform/backends/headless/headless_screen.hpp"
#include "platform/backends/sdl/window_backend.hpp"
#include "platform/backends/web/browser_asset_parts.hpp"
#include "platform/backends/web/browser_page.hpp"
#include "platform/backends/web/browser_storage.hpp"
#include "platform/files/asset_parts.hpp"
#include "platform/render/ttf_text.hpp"

namespace {

// Everything of a run; it lives as long as the page.
struct WebGame {
  explicit WebGame(const dh::GameOptions& options)
      : session(options),
        window(session.platform()),
        page(session.platform()),
        screen(session.platform()),
        runner(session.context(), screen, 1) {}
  dh::GameSession session;
  dh::WindowBackend window;
  dh::web::BrowserPage page;
  // The headless runner's commands on the live game, for the browser tests (durnholt_command).
  dh::HeadlessScreen screen;
  dh::ScriptRunner runner;
};

// The page's one game, for the command entry point the page's scripts call.
WebGame* pageGame = nullptr;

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

// One command of the headless runner ("scene", "get Coins", "autopilot on", ...) and its
// answer line, for the browser tests: Module.ccall('durnholt_command', 'string', ['string'], [line]).
extern "C" EMSCRIPTEN_KEEPALIVE const char* durnholt_command(const char* line) {
  static std::string answer;
  answer = pageGame ? pageGame->runner.execute(line) : "error: the game has not started";
  return answer.c_str();
}

// The page was hidden or the phone turned upright (web/page.js calls it from the event).
extern "C" EMSCRIPTEN_KEEPALIVE void durnholt_interrupted() {
  if (pageGame) pageGame->page.interrupted();
}

int main() {
  auto* game = new WebGame(browserOptions());
  pageGame = game;
  // Before the window lays out its screen and the game loads its sounds: what they need
  // that did not come with the page is fetched from now on.
  dh::web::fetchAssetPartsThroughPage(game->session.platform().assetParts);
  // The fonts come just after the start, with the Latin letters (every screen after the
  // interlude waits for them), and the other scripts' letters a little later.
  game->session.platform().fonts.setFonts("/assets/fonts/latin/DejaVuSans.ttf",
                                          "/assets/fonts/latin/DejaVuSans-Bold.ttf");
  game->session.platform().fonts.setMoreLetters("/assets/fonts/DejaVuSans.ttf",
                                                "/assets/fonts/DejaVuSans-Bold.ttf");
  if (!game->window.open(dh::web::BrowserPage::viewWidth(), dh::web::BrowserPage::viewHeight())) return 1;
  game->session.start();
  // 0 frames a second: the browser's own frame callback (requestAnimationFrame).
  emscripten_set_main_loop_arg(browserFrame, game, 0, false);
  return 0;
}
