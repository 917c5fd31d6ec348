#include "platform/backends/sdl/window_backend.hpp"

#include <SDL2/SDL.h>

#include <cmath>
#include <map>

#include "platform/backends/sdl/key_names.hpp"
#include "platform/log/log.hpp"
#include "platform/render/sdl_canvas.hpp"

namespace dh {

namespace {
// A press and release this close together, in content units and milliseconds, is a tap.
constexpr float kTapSlop = 12;
constexpr Uint32 kTapMaxMs = 800;

}  // namespace

struct WindowBackend::Impl {
  explicit Impl(Platform& p) : platform(p) {}
  Platform& platform;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlCanvas> canvas;
  float scale = 2, offsetX = 0, offsetY = 0;
  struct Press {
    float x, y;
    Uint32 at;
  };
  std::map<long, Press> presses;
  bool running = true;
  // The window's pixels need drawing whatever the stage says: first frame, new size, uncovered.
  bool windowDirty = true;
  uint64_t presentedState = 0;
  long drawn = 0;
  bool textInput = false;
  double next = -1;  // when the next frame of the virtual clock is due (SDL ticks); -1 before the first

  void layout() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    scale = std::min(static_cast<float>(w) / kContentWidth, static_cast<float>(h) / kContentHeight);
    offsetX = (static_cast<float>(w) - kContentWidth * scale) / 2;
    offsetY = (static_cast<float>(h) - kContentHeight * scale) / 2;
    platform.screenOrigin = {-offsetX / scale, -offsetY / scale};
    windowDirty = true;
  }
  Point toContent(float px, float py) const { return {(px - offsetX) / scale, (py - offsetY) / scale}; }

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

  void windowKey(sdl::WindowKey) {}

  void handle(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
        running = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) layout();
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          windowDirty = true;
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
        SDL_GetRendererOutputSize(renderer, &w, &h);
        const Point p = toContent(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        const long finger = 100 + static_cast<long>(e.tfinger.fingerId % 1000);
        if (e.type == SDL_FINGERDOWN)
          press(finger, p);
        else if (e.type == SDL_FINGERMOTION)
          move(finger, p);
        else
          release(finger, p);
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        key(e.key);
        break;
      case SDL_TEXTINPUT:
        if (TextSink* focus = platform.input.textFocus()) focus->appendText(e.text.text);
        break;
      default:
        break;
    }
  }

  void draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    canvas->beginFrame();
    drawStage(platform.stage, *canvas, Affine::scaleTranslate(scale, offsetX, offsetY));
    SDL_RenderPresent(renderer);
    windowDirty = false;
    ++drawn;
    canvas->trimTextCache();
  }
};

WindowBackend::WindowBackend(Platform& platform) : impl_(std::make_unique<Impl>(platform)) {}

WindowBackend::~WindowBackend() {
  if (!impl_) return;
  impl_->canvas.reset();
  if (impl_->renderer) SDL_DestroyRenderer(impl_->renderer);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
}

bool WindowBackend::open(int width, int height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log::error("window", "SDL video did not start: ", SDL_GetError());
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Consecutive quads go to the driver as one batch, also when a render driver is named
  // (SDL turns batching off then unless asked).
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  impl_->window = SDL_CreateWindow("Durnholt", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl_->window) {
    log::error("window", "cannot open the window: ", SDL_GetError());
    return false;
  }
  impl_->renderer =
      SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl_->renderer) impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl_->renderer) {
    log::error("window", "cannot create a renderer: ", SDL_GetError());
    return false;
  }
  impl_->canvas =
      std::make_unique<SdlCanvas>(impl_->renderer, impl_->platform.stage.assetDir(), impl_->platform.fonts);
  impl_->layout();
  impl_->platform.device.setUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
  return true;
}

void WindowBackend::run(double stopAfterMs) {
  Impl& m = *impl_;
  while (runOnce(stopAfterMs)) {
    // Sleep until the next frame is due or an event arrives, whichever is first: blocking on
    // the event queue costs nothing, where polling the display connection would.
    SDL_Event e;
    const double wait = m.next - static_cast<double>(SDL_GetTicks64());
    // Rounded up: a pass that wakes a fraction of a millisecond early would otherwise spin.
    if (wait > 0 && SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(wait)))) m.handle(e);
  }
}

bool WindowBackend::runOnce(double stopAfterMs) {
  Impl& m = *impl_;
  if (!m.running || m.platform.device.quitRequested() ||
      (stopAfterMs > 0 && m.platform.clock.now() >= stopAfterMs))
    return false;
  const double frameMs = FrameClock::kFrameMs;
  if (m.next < 0) m.next = static_cast<double>(SDL_GetTicks64());
  SDL_Event e;
  // One look at the display connection a pass: each SDL_PollEvent would ask it again.
  SDL_PumpEvents();
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) m.handle(e);
  const bool wantText = m.platform.input.textFocus() != nullptr;
  if (wantText != m.textInput) {
    m.textInput = wantText;
    if (m.textInput)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  // Catch up on the virtual clock at most a few frames at a time after a stall.
  const double now = static_cast<double>(SDL_GetTicks64());
  int steps = 0;
  while (m.next <= now && steps < 4) {
    m.platform.runFrame();
    m.next += frameMs;
    ++steps;
  }
  if (now - m.next > 250) m.next = now;
  // Keeping the screen awake is the desktop's screensaver switched off.
  if (m.platform.device.keepAwake() != !SDL_IsScreenSaverEnabled()) {
    if (m.platform.device.keepAwake())
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  drawFrame();
  return true;
}

std::string WindowBackend::rendererName() const {
  SDL_RendererInfo info{};
  if (!impl_->renderer || SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return "none";
  return info.name;
}

void WindowBackend::setPlainDrawing(bool plain) {
  impl_->canvas->setPlainDrawing(plain);
}

std::vector<unsigned char> WindowBackend::lastFramePixels() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Read back before the next present, so drawn again without presenting.
  impl_->canvas->beginFrame();
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
  drawStage(impl_->platform.stage, *impl_->canvas,
            Affine::scaleTranslate(impl_->scale, impl_->offsetX, impl_->offsetY));
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0)
    pixels.clear();
  return pixels;
}

long WindowBackend::framesDrawn() const {
  return impl_->drawn;
}

bool WindowBackend::drawFrame(bool force) {
  // A screen at rest is not drawn again: the picture on the window is still right.
  const uint64_t state = impl_->platform.stage.drawState();
  if (!force && !impl_->windowDirty && state == impl_->presentedState) return false;
  impl_->draw();
  impl_->presentedState = state;
  return true;
}

}  // namespace dh
