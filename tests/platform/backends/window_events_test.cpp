// The desktop window's events as the game hears them, on SDL's dummy video driver: the window
// out of focus, hidden or minimised interrupts the game; a new size lays the screen out again;
// the windowed size kept never outgrows the display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backends/sdl/window_backend.hpp"
#include "platform/backends/sdl/window_place.hpp"
#include "platform/device/device.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/store/key_value_store.hpp"
#include "tests/support/headless_game.hpp"

namespace dh::testing {
namespace {

class WindowEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

  // The game's window: the one opened last (each test opens one of its own).
  static SDL_Window* gameWindow() {
    SDL_Window* newest = nullptr;
    for (Uint32 id = 1; id < 1000; ++id)
      if (SDL_Window* w = SDL_GetWindowFromID(id)) newest = w;
    return newest;
  }

  static void push(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(gameWindow());
    e.window.event = event;
    e.window.data1 = data1, e.window.data2 = data2;
    SDL_PushEvent(&e);
  }
};

TEST_F(WindowEvents, TurningAwayFromTheWindowInterruptsTheGame) {
  struct Case {
    Uint8 event;
    int interrupts;
  };
  const Case cases[] = {{SDL_WINDOWEVENT_FOCUS_LOST, 1}, {SDL_WINDOWEVENT_HIDDEN, 1},
                        {SDL_WINDOWEVENT_MINIMIZED, 1},  {SDL_WINDOWEVENT_FOCUS_GAINED, 0},
                        {SDL_WINDOWEVENT_EXPOSED, 0},    {SDL_WINDOWEVENT_MOVED, 0}};
  for (const Case& c : cases) {
    HeadlessGame game;
    WindowBackend window(game.platform());
    ASSERT_TRUE(window.open(960, 640)) << SDL_GetError();
    window.runOnce();  // what the window hears as it opens
    int heard = 0;
    game.platform().device.addInterruptListener([&heard] { ++heard; });
    push(c.event);
    window.runOnce();
    EXPECT_EQ(heard, c.interrupts) << static_cast<int>(c.event);
  }
}

// A window closed before the game's opened leaves its last events queued (hidden, focus lost):
// they are heard by the new window's loop and must not stop the game.
TEST_F(WindowEvents, AnotherWindowsEventsLeaveTheGameRunning) {
  HeadlessGame game;
  {
    WindowBackend before(game.platform());
    ASSERT_TRUE(before.open(640, 400)) << SDL_GetError();
    before.runOnce();
  }
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* other = SDL_CreateWindow("other", 0, 0, 320, 200, SDL_WINDOW_HIDDEN);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  WindowBackend window(game.platform());
  ASSERT_TRUE(window.open(960, 640)) << SDL_GetError();
  int heard = 0;
  game.platform().device.addInterruptListener([&heard] { ++heard; });
  for (const Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(other);
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  window.runOnce();
  EXPECT_EQ(heard, 0);
  push(SDL_WINDOWEVENT_FOCUS_LOST);  // the game's own window still stops it
  window.runOnce();
  EXPECT_EQ(heard, 1);
  SDL_DestroyWindow(other);
}

// Making an OpenGL renderer makes the window anew, and the first one's last events (hidden,
// focus lost) come queued under the window's own id: what was queued while the window opened
// must not stop the game.
TEST_F(WindowEvents, EventsQueuedWhileTheWindowOpensLeaveTheGameRunning) {
  HeadlessGame game;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 32, 32, SDL_WINDOW_HIDDEN);
  ASSERT_NE(probe, nullptr) << SDL_GetError();
  const Uint32 next = SDL_GetWindowID(probe) + 1;  // windows are numbered as they are made
  SDL_DestroyWindow(probe);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (const Uint8 event : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_LOST}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = next;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  WindowBackend window(game.platform());
  ASSERT_TRUE(window.open(960, 640)) << SDL_GetError();
  ASSERT_EQ(SDL_GetWindowID(gameWindow()), next);
  int heard = 0;
  game.platform().device.addInterruptListener([&heard] { ++heard; });
  window.runOnce();
  EXPECT_EQ(heard, 0);
}

TEST_F(WindowEvents, AKeptWindowLargerThanTheDisplayOpensWithinIt) {
  HeadlessGame game;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  struct Case {
    int width, height;
    bool fits;  // kept as it is
  };
  const Case cases[] = {{960, 640, true},
                        {usable.w, usable.h, true},
                        {usable.w + 16, usable.h + 40, false},  // grown by a fullscreen the desktop refused
                        {usable.w * 3, usable.h, false},
                        {usable.w, usable.h * 2, false}};
  for (const Case& c : cases) {
    KeyValueBox& box = game.platform().store.open("window");
    box.set("Width", c.width);
    box.set("Height", c.height);
    box.set("X", 10);
    box.set("Y", 10);
    ASSERT_TRUE(box.save());
    const sdl::WindowPlace p = sdl::loadWindowPlace(game.platform().store, 960, 640);
    EXPECT_LE(p.width, usable.w) << c.width << "x" << c.height;
    EXPECT_LE(p.height, usable.h) << c.width << "x" << c.height;
    if (c.fits) {
      EXPECT_EQ(p.width, c.width);
      EXPECT_EQ(p.height, c.height);
    } else {  // shrunk in its own shape
      EXPECT_NEAR(static_cast<double>(p.width) / p.height, static_cast<double>(c.width) / c.height, 0.02);
    }
  }
}

TEST_F(WindowEvents, FullscreenKeepsTheWindowedSizeToComeBackTo) {
  HeadlessGame game;
  {
    WindowBackend window(game.platform());
    ASSERT_TRUE(window.open(800, 500)) << SDL_GetError();
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&f11);
    window.runOnce();
    // the desktop grows the window to more than the display and leaves it windowed
    SDL_Window* w = gameWindow();
    ASSERT_NE(w, nullptr);
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowSize(w, 5000, 3000);
    push(SDL_WINDOWEVENT_SIZE_CHANGED, 5000, 3000);
    window.runOnce();
    window.run(1);  // ends at once, keeping its place
  }
  const KeyValueBox& box = game.platform().store.open("window");
  EXPECT_EQ(describeValue(box.get("Width")), "number 800");
  EXPECT_EQ(describeValue(box.get("Height")), "number 500");
  EXPECT_EQ(describeValue(box.get("Fullscreen")), "boolean true");
}

TEST_F(WindowEvents, ANewWindowSizeLaysTheScreenOutAgain) {
  HeadlessGame game;
  WindowBackend window(game.platform());
  ASSERT_TRUE(window.open(960, 640)) << SDL_GetError();
  int told = 0;
  game.platform().screen.addListener([&told] { ++told; });
  SDL_Window* w = gameWindow();
  ASSERT_NE(w, nullptr);
  SDL_SetWindowSize(w, 844, 390);
  push(SDL_WINDOWEVENT_SIZE_CHANGED, 844, 390);
  window.runOnce();
  EXPECT_GE(told, 1);
  const Letterbox& fit = game.platform().screen.fit();
  EXPECT_NEAR(fit.size.y, 320, 0.01);
  EXPECT_NEAR(fit.size.x, 320.0 * 844 / 390, 0.05);
}

}  // namespace
}  // namespace dh::testing
