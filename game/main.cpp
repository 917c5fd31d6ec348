// Durnholt: the game in a window, or headless reading runner commands.
#include <fstream>
#include <iostream>

#include "game/runner/game_session.hpp"
#include "game/runner/options.hpp"
#include "game/runner/script_runner.hpp"
#include "platform/backends/headless/headless_screen.hpp"
#include "platform/backends/sdl/window_backend.hpp"

// Parses the command line, then prints the command table, feeds a script or standard input to the
// headless runner, or opens a window and runs the game there. Exit code 2 marks bad arguments or
// an unreadable script, 1 a window or virtual pad that could not be set up.
int main(int argc, char** argv) {
  auto options = dh::parseGameOptions(argc, argv);
  if (!options) return 2;
  if (options->listCommands) {
    std::cout << dh::runnerCommandTable();
    return 0;
  }
  if (options->headless) {
    // No window and no sound device; the runner drives the virtual clock.
    dh::GameSession session(*options);
    session.start();
    dh::HeadlessScreen screen(session.platform());
    dh::ScriptRunner runner(session.context(), screen, options->scale);
    if (options->script) {
      std::ifstream in(*options->script);
      if (!in) {
        std::cerr << "durnholt: cannot read the script " << options->script->string() << "\n";
        return 2;
      }
      runner.run(in, std::cout);
    } else {
      runner.run(std::cin, std::cout);
    }
    return 0;
  }
  dh::GameSession session(*options);
  dh::WindowBackend window(session.platform());
  if (!window.open()) return 1;
  if (options->virtualPad && !window.attachVirtualPad(*options->virtualPad)) return 1;
  if (options->finalShot) window.setFinalShot(*options->finalShot);
  // Start-up comes after the window and its pad are ready, so a failure there returns before it
  // has run.
  session.start();
  window.run(options->runForMs);
  return 0;
}
