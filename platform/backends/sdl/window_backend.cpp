#include "platform/backends/sdl/window_backend.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>
#include <string_view>

#include "log/log.hpp"
#include "platform/backends/sdl/frame_times.hpp"
#include "platform/backends/sdl/game_pads.hpp"
#include "platform/backends/sdl/key_names.hpp"
#include "platform/backends/sdl/renderer_choice.hpp"
#include "platform/backends/sdl/virtual_pad.hpp"
#include "platform/backends/sdl/window_place.hpp"
#include "platform/device/device.hpp"
#include "platform/display/letterbox.hpp"
#include "platform/display/node.hpp"
#include "platform/display/shapes.hpp"
#include "platform/display/stage.hpp"
#include "platform/files/asset_parts.hpp"
#include "platform/files/files.hpp"
#include "platform/input/input.hpp"
#include "platform/motion/frame_clock.hpp"
#include "platform/render/sdl_canvas.hpp"

namespace dh {

namespace {
// A press and release this close together, in content units and milliseconds, is a tap.
constexpr float kTapSlop = 12;
constexpr Uint32 kTapMaxMs = 800;
// Pixels to a content unit from which the sharper set of pictures looks better.
constexpr float kSharpFrom = 1.25f;
// The sharper pictures' folder, by the name a build that fetches it late knows it (AssetParts).
const std::string kSharpSet = "2x/images";

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
         static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

struct WindowBackend::Impl {
  explicit Impl(Platform& p) : platform(p), pads(p.pad) {}
  Platform& platform;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlCanvas> canvas;
  sdl::GamePads pads;
  std::unique_ptr<sdl::VirtualPad> virtualPad;
  sdl::WindowPlace place;
  float scale = 2, offsetX = 0, offsetY = 0;
  struct Press {
    float x, y;
    Uint32 at;
  };
  std::map<long, Press> presses;
  bool running = true;
  bool vsync = false;
  bool showTimes = false;
  // The window's pixels need drawing whatever the stage says: first frame, new size, uncovered.
  bool windowDirty = true;
  uint64_t presentedState = 0;
  bool presentedSettled = false;  // the picture shown is the last step's own, not one between
  long drawn = 0;
  double lastDrawMs = 0;
  uint64_t stepState = 0;  // the stage after the last step
  bool moving = true;      // the last step changed what is drawn
  // Drawing takes too long to draw between steps (no GPU, a big window): the window then
  // draws each step once, as the game steps, instead of at every refresh.
  // Measured in CPU time of the whole process from the start of a draw to the end of its
  // present: it takes in a software rasteriser's threads, and not a wait for the display.
  bool drawsOnlySteps() const { return lastDrawCpuMs > refreshMs() / 2; }
  double lastDrawCpuMs = 0;
  static double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }
  bool textInput = false;
  bool waitingForSharpSet = false;
  double next = -1;  // when the next step of the game's clock is due (ms); -1 before the first
  double lastDraw = 0, passStart = 0;
  std::filesystem::path finalShot;
  sdl::FrameTimes times;

  void layout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    platform.screen.fitWindow(static_cast<float>(w), static_cast<float>(h));
    const Letterbox& fit = platform.screen.fit();
    scale = fit.scale, offsetX = fit.offsetX, offsetY = fit.offsetY;
    // The sharper set may come late (the browser fetches it after the menu is up): until then
    // the first set, and the screen is laid out again once it is in.
    const bool sharp = scale >= kSharpFrom;
    const PartState sharpSet = sharp ? platform.assetParts.need(kSharpSet) : PartState::Ready;
    waitingForSharpSet = sharpSet == PartState::Loading;
    const int density = sharp && sharpSet == PartState::Ready ? 2 : 1;
    if (canvas->pictureDensity() != density) canvas->setPictureDensity(density);
    windowDirty = true;
  }
  // Window coordinates (which may differ from pixels on a high-density screen) to content.
  Point toContent(float wx, float wy) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    const float px = w > 0 ? wx * static_cast<float>(pw) / static_cast<float>(w) : wx;
    const float py = h > 0 ? wy * static_cast<float>(ph) / static_cast<float>(h) : wy;
    return {(px - offsetX) / scale, (py - offsetY) / scale};
  }

  void press(long finger, Point p) {
    platform.input.focusNavigator().hide();  // a pointer is in use
    presses[finger] = {p.x, p.y, SDL_GetTicks()};
    platform.input.pushTouch({TouchPhase::Began, p.x, p.y, static_cast<int>(finger)});
  }
  void move(long finger, Point p) {
    if (presses.count(finger))
      platform.input.pushTouch({TouchPhase::Moved, p.x, p.y, static_cast<int>(finger)});
  }
  void release(long finger, Point p) {
    platform.input.pushTouch({TouchPhase::Ended, p.x, p.y, static_cast<int>(finger)});
    auto it = presses.find(finger);
    if (it == presses.end()) return;
    const Press pr = it->second;
    presses.erase(it);
    if (std::hypot(p.x - pr.x, p.y - pr.y) <= kTapSlop && SDL_GetTicks() - pr.at <= kTapMaxMs)
      platform.input.pushTap({p.x, p.y});
  }

  void key(const SDL_KeyboardEvent& k) {
    const bool down = k.type == SDL_KEYDOWN;
    if (down) platform.device.setKeyboard(true);  // the screens show keys from now on
    if (const sdl::WindowKey w = sdl::windowKey(k.keysym); w != sdl::WindowKey::None) {
      if (down && k.repeat == 0) windowKey(w);
      return;
    }
    TextSink* focus = platform.input.textFocus();
    if (focus && down) {
      if (k.keysym.sym == SDLK_BACKSPACE) focus->backspace();
      if (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) focus->submit();
    }
    const char* name = sdl::keyName(k.keysym, focus != nullptr);
    if (!name || (k.repeat != 0 && !sdl::repeats(k.keysym))) return;
    platform.input.pushKey({name, down ? "down" : "up", k.repeat != 0});
  }

  void windowKey(sdl::WindowKey w) {
    if (w == sdl::WindowKey::FrameTimes) {
      showTimes = !showTimes;
      return;
    }
    if (!place.fullscreen) noteWindowPlace();  // the windowed size to come back to
    place.fullscreen = !place.fullscreen;
    SDL_SetWindowFullscreen(window, place.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    sdl::saveWindowPlace(platform.store, place);
  }

  // The windowed size and place, as the player leaves them. While fullscreen is asked for the
  // window is not the player's windowed one, also where the desktop did not carry it out (it
  // may have only grown the window to the display, or beyond it by its frame).
  void noteWindowPlace() {
    if (place.fullscreen ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
      return;
    SDL_GetWindowPosition(window, &place.x, &place.y);
    SDL_GetWindowSize(window, &place.width, &place.height);
  }

  void windowEvent(const SDL_WindowEvent& w) {
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED) layout();
    // The player has turned to something else (the browser's page hidden or left, too).
    if (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_HIDDEN ||
        w.event == SDL_WINDOWEVENT_MINIMIZED)
      platform.device.interrupt();
    if (w.event == SDL_WINDOWEVENT_EXPOSED || w.event == SDL_WINDOWEVENT_SHOWN ||
        w.event == SDL_WINDOWEVENT_RESTORED)
      windowDirty = true;
    if (w.event == SDL_WINDOWEVENT_MOVED || w.event == SDL_WINDOWEVENT_SIZE_CHANGED) noteWindowPlace();
  }

  void handle(const SDL_Event& e) {
    if (pads.handle(e)) return;
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        // A window closed just before this one opened may still have its last events queued
        // (hidden, focus lost): they are not this window's.
        if (e.window.windowID == SDL_GetWindowID(window)) windowEvent(e.window);
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        windowDirty = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          press(1, toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          release(1, toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          move(1, toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const Point p = toContent(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        const long finger = 100 + static_cast<long>(e.tfinger.fingerId % 1000);
        if (e.type == SDL_FINGERDOWN) {
          platform.device.setKeyboard(false);  // the screens show touches from now on
          press(finger, p);
        } else if (e.type == SDL_FINGERMOTION) {
          move(finger, p);
        } else {
          release(finger, p);
        }
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        key(e.key);
        break;
      case SDL_TEXTINPUT:
        if (TextSink* focus = platform.input.textFocus()) focus->appendText(e.text.text);
        break;
      case SDL_TEXTEDITING:  // an input method's composition, before it commits it
        if (TextSink* focus = platform.input.textFocus()) focus->compose(e.edit.text);
        break;
      default:
        break;
    }
  }

  void drawTimes(const Affine& contentToScreen) {
    const Point at{platform.screen.origin().x + 4, platform.screen.origin().y + 4};
    Text text(platform.fonts, times.line(), 9, Anchor::Left);
    const Affine t = contentToScreen * Affine::scaleTranslate(1, at.x, at.y);
    canvas->fillRect(-2, -2, text.width() + 2, text.height() + 2, t, {0, 0, 0, 0.65f});
    text.draw(*canvas, t * Affine::scaleTranslate(1, 0, text.height() / 2), 1);
  }

  // The stage on a cleared target, letterboxed, without presenting: drawing, screenshots and
  // the benchmark's read-back all go through it. Returns the content-to-screen transform.
  Affine paint(float blend) {
    canvas->beginFrame();
    canvas->clearFrame();
    canvas->blend = blend;
    const Affine contentToScreen = Affine::scaleTranslate(scale, offsetX, offsetY);
    drawStage(platform.stage, *canvas, contentToScreen);
    canvas->finishFrame();
    canvas->blend = 1;
    return contentToScreen;
  }

  double draw(float blend) {
    const double start = nowMs();
    const double cpuStart = cpuMs();
    const Affine contentToScreen = paint(blend);
    if (showTimes) drawTimes(contentToScreen);
    // The renderer carries out the queued drawing when flushed: what it costs belongs to the
    // frame (the present itself may wait for the display and does not).
    SDL_RenderFlush(renderer);
    const double spent = nowMs() - start;
    SDL_RenderPresent(renderer);
    lastDrawCpuMs = cpuMs() - cpuStart;
    windowDirty = false;
    ++drawn;
    canvas->trimTextCache();
    return spent;
  }

  void writeShot() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    paint(1);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (s && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, s->pixels, s->pitch) == 0 &&
        IMG_SavePNG(s, finalShot.c_str()) == 0) {
      log::info("window", "wrote ", finalShot.string(), " (", w, " x ", h, ")");
    } else {
      log::error("window", "cannot write ", finalShot.string(), ": ", SDL_GetError());
    }
    if (s) SDL_FreeSurface(s);
  }

  // How long a picture stays on the screen: the display's refresh, 60 a second if unknown.
  double refreshMs() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
      return 1000.0 / mode.refresh_rate;
    return 1000.0 / 60;
  }
};

WindowBackend::WindowBackend(Platform& platform) : impl_(std::make_unique<Impl>(platform)) {}

WindowBackend::~WindowBackend() {
  if (!impl_) return;
  impl_->virtualPad.reset();
  impl_->canvas.reset();
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
}

bool WindowBackend::open(int width, int height) {
  Impl& m = *impl_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::error("window", "SDL video did not start: ", SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Consecutive quads go to the driver as one batch, also when a render driver is named
  // (SDL turns batching off then unless asked).
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  m.place = sdl::loadWindowPlace(m.platform.store, 960, 640);
  if (width > 0 && height > 0) {
    m.place = {};
    m.place.width = width, m.place.height = height;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (m.place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m.window = SDL_CreateWindow("Durnholt", m.place.x, m.place.y, m.place.width, m.place.height, flags);
  if (!m.window) {
    log::error("window", "cannot open the window: ", SDL_GetError());
    return false;
  }
  const sdl::RendererChoice choice = sdl::createWindowRenderer(m.window);
  m.renderer = choice.renderer;
  if (!m.renderer) {
    log::error("window", "cannot create a renderer: ", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info;
  m.vsync = choice.vsync;
  log::info("window", "renderer ", SDL_GetRendererInfo(m.renderer, &info) == 0 ? info.name : "?",
            m.vsync ? " with vsync" : " without vsync", choice.note.empty() ? "" : ": ", choice.note);
  m.canvas = std::make_unique<SdlCanvas>(m.renderer, m.platform.stage.assetDir(), m.platform.fonts);
  const bool software =
      !m.vsync && SDL_GetRendererInfo(m.renderer, &info) == 0 && std::string_view(info.name) == "software";
  // Making a renderer may make the window anew (for OpenGL): the first window's last events
  // (hidden, focus lost) are not the game's window's.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_WINDOWEVENT);
  m.canvas->keepStretchedCopies(software);
  m.canvas->drawIntoWindow(software);
  m.layout();
  m.pads.start(m.platform.files.folder(Folder::Documents));
  m.platform.device.setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  return true;
}

bool WindowBackend::attachVirtualPad(const std::filesystem::path& script) {
  impl_->virtualPad = std::make_unique<sdl::VirtualPad>();
  return impl_->virtualPad->start(script);
}

void WindowBackend::setFinalShot(std::filesystem::path file) {
  impl_->finalShot = std::move(file);
}

bool WindowBackend::drawFrame(bool force, float blend) {
  // A screen at rest is not drawn again: the picture on the window is still right.
  Impl& m = *impl_;
  const uint64_t state = m.platform.stage.drawState();
  if (!force && !m.windowDirty && state == m.presentedState && m.presentedSettled) return false;
  m.lastDrawMs = m.draw(blend);
  m.presentedState = state;
  m.presentedSettled = blend >= 1;
  return true;
}

double WindowBackend::lastDrawMs() const {
  return impl_->lastDrawMs;
}

std::string WindowBackend::rendererName() const {
  SDL_RendererInfo info{};
  if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "none";
  return info.name;
}

void WindowBackend::setPlainDrawing(bool plain) {
  impl_->canvas->setPlainDrawing(plain);
}

void WindowBackend::setDrawingByTheGame(bool byTheGame) {
  impl_->canvas->drawIntoWindow(byTheGame);
}

std::vector<unsigned char> WindowBackend::lastFramePixels() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Read back before the next present, so drawn again without presenting.
  impl_->paint(1);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0)
    pixels.clear();
  return pixels;
}

long WindowBackend::framesDrawn() const {
  return impl_->drawn;
}

void WindowBackend::run(double stopAfterMs) {
  Impl& m = *impl_;
  while (runOnce(stopAfterMs)) {
    // Without vsync (or with nothing moving) the window waits out the display's refresh, or
    // until the next step or an event, whichever is first: blocking on the event queue costs
    // nothing, where polling the display connection would.
    const double untilStep = m.next - nowMs();
    const double sleep = !m.moving || m.drawsOnlySteps() ? untilStep
                         : m.vsync                       ? 0
                                   : std::min(m.refreshMs() - (nowMs() - m.passStart), untilStep);
    SDL_Event e;
    // Rounded up: a pass that wakes a fraction of a millisecond early would otherwise spin.
    if (sleep > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(sleep)))) m.handle(e);
  }
  m.noteWindowPlace();
  sdl::saveWindowPlace(m.platform.store, m.place);
  if (!m.finalShot.empty()) m.writeShot();
}

bool WindowBackend::runOnce(double stopAfterMs) {
  Impl& m = *impl_;
  if (!m.running || m.platform.device.quitRequested() ||
      (stopAfterMs > 0 && m.platform.clock.now() >= stopAfterMs))
    return false;
  const double stepMs = FrameClock::kFrameMs;
  const double now = nowMs();
  m.passStart = now;
  if (m.next < 0) m.next = m.lastDraw = now;
  if (m.virtualPad) m.virtualPad->update(m.platform.clock.now());
  SDL_Event e;
  // One look at the display connection a pass: each SDL_PollEvent would ask it again.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) m.handle(e);
  if (m.waitingForSharpSet) m.layout();
  const bool wantText = m.platform.input.textFocus() != nullptr;
  if (wantText != m.textInput) {
    m.textInput = wantText;
    if (m.textInput)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  // The game's own clock: whole steps of 1/30 s, catching up at most a few after a stall.
  int steps = 0;
  for (; m.next <= now && steps < 4; ++steps) {
    m.platform.runFrame();
    m.times.countStep();
    m.next += stepMs;
    const uint64_t state = m.platform.stage.drawState();
    m.moving = state != m.stepState;
    m.stepState = state;
  }
  if (now - m.next > 250) m.next = now;
  // Keeping the screen awake is the desktop's screensaver switched off.
  if (m.platform.device.keepAwake() != !SDL_IsScreenSaverEnabled()) {
    if (m.platform.device.keepAwake())
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  // The last step was taken at next - stepMs: draw that far on towards it from the one before,
  // as long as things move; a screen at rest is drawn once and left.
  const bool onlySteps = m.drawsOnlySteps();
  if (onlySteps && steps == 0 && !m.windowDirty && !m.showTimes) return true;
  const float blend =
      m.moving && !onlySteps ? static_cast<float>(std::clamp(1 - (m.next - now) / stepMs, 0.0, 1.0)) : 1.0f;
  if (drawFrame(m.showTimes, blend)) {
    const double shown = nowMs();
    m.times.add(m.lastDrawMs, shown - m.lastDraw);
    m.lastDraw = shown;
  }
  return true;
}

}  // namespace dh
