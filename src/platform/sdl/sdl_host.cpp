#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/frame_scaler.h"
#include "platform/keyboard.h"

namespace kz {

namespace {

// The picture is shown at 4:3, as a 350-line monitor stretched it.
constexpr int kDefaultWindowWidth = 960;
constexpr int kDefaultWindowHeight = 720;
// Repaints are at most this often, so a busy terminal does not spend its
// time presenting frames.
constexpr Uint32 kMinFrameMs = 15;
// Blinking text changes phase twice a second.
constexpr Uint32 kBlinkHalfPeriodMs = 500;

constexpr Uint32 kNoEvent = static_cast<Uint32>(-1);

// The largest 4:3 rectangle centred in a w x h output.
SDL_Rect FourByThreeRect(int w, int h) {
  const PixelRect r = FourByThreeIn(w, h);
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

// The key text of a keypad key with Num Lock off, or empty.
std::string KeypadCursorKey(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_8:
      return keys::Extended(keys::kUp);
    case SDLK_KP_2:
      return keys::Extended(keys::kDown);
    case SDLK_KP_4:
      return keys::Extended(keys::kLeft);
    case SDLK_KP_6:
      return keys::Extended(keys::kRight);
    case SDLK_KP_7:
      return keys::Extended(keys::kHome);
    case SDLK_KP_1:
      return keys::Extended(keys::kEnd);
    case SDLK_KP_9:
      return keys::Extended(keys::kPageUp);
    case SDLK_KP_3:
      return keys::Extended(keys::kPageDown);
    case SDLK_KP_0:
      return keys::Extended(keys::kInsert);
    case SDLK_KP_PERIOD:
      return keys::Extended(keys::kDelete);
    default:
      return {};
  }
}

class SdlHost : public Host {
 public:
  // The window goes, the video subsystem stays until the process ends:
  // quitting it unloads the X libraries, and the leak checker then reports
  // their never-freed start-up allocations as leaks it cannot even name.
  ~SdlHost() override {
    if (frame_) SDL_FreeSurface(frame_);
    if (window_) SDL_DestroyWindow(window_);
  }

  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = SDL_GetError();
      return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody can see is no window, unless the player asked for such a driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      error = "no display to open a window on";
      return false;
    }

    int width = kDefaultWindowWidth, height = kDefaultWindowHeight;
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
      // Leave room for the desktop's panels on a small screen.
      SDL_Rect fit = FourByThreeRect(desktop.w * 9 / 10, desktop.h * 9 / 10);
      if (fit.h < height) {
        width = fit.w;
        height = fit.h;
      }
    }
    window_ = SDL_CreateWindow("KZVIEW", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_RESIZABLE);
    if (!window_) return Fail(error);
    SDL_SetWindowMinimumSize(window_, 320, 240);
    // The picture is drawn into the window's own surface, and only where it
    // changed: a screen at rest (a console light stepping) costs a few
    // hundred pixels, not a full frame through the graphics driver.
    // The surface is the system's own (shared memory on X11), not a texture
    // of a graphics driver that would present the whole window each time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(window_)) return Fail(error);
    wake_event_ = SDL_RegisterEvents(1);
    if (wake_event_ == kNoEvent) return Fail(error);
    SDL_StartTextInput();
    return true;
  }

  void Pump(Display& display, Keyboard& keyboard) override {
    for (const SDL_Event& event : held_) Handle(event, keyboard);
    held_.clear();
    Uint32 now = SDL_GetTicks();
    // The window system is asked for new events at most once a millisecond:
    // each asking costs several calls into the X connection, and the
    // program's loops call Pump many times in a row (and right after a wait
    // that has just asked). Events already queued, such as the line's wake
    // events, are taken every time.
    if (now != events_fetched_ms_) {
      SDL_PumpEvents();
      events_fetched_ms_ = now;
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      Handle(event, keyboard);

    bool blink_phase = (now / kBlinkHalfPeriodMs) % 2 == 1;
    bool changed = force_paint_ || display.version() != painted_version_ ||
                   display.text_mode() != painted_text_mode_ ||
                   (display.text_mode() && blink_phase != painted_blink_phase_);
    has_deadline_ = false;
    if (changed) {
      if (force_paint_ || now - last_paint_ms_ >= kMinFrameMs) {
        Paint(display, blink_phase, now);
      } else {
        SetDeadline(last_paint_ms_ + kMinFrameMs);
      }
    }
    if (display.text_mode()) SetDeadline((now / kBlinkHalfPeriodMs + 1) * kBlinkHalfPeriodMs);
  }

  void WaitEvent(int timeout_ms) override {
    if (!held_.empty()) return;
    int timeout = std::max(timeout_ms, 0);
    if (has_deadline_) {
      // Come back in time for a deferred repaint or the next blink phase.
      auto remaining = static_cast<int32_t>(deadline_ms_ - SDL_GetTicks());
      timeout = std::clamp(static_cast<int>(remaining), 0, timeout);
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout))
      held_.push_back(event);
    else
      events_fetched_ms_ = SDL_GetTicks();  // the wait asked, and nothing came
  }

  void Wake() override {
    // One wake event in the queue is enough, however often the line calls.
    if (wake_event_ == kNoEvent || wake_pending_.exchange(true)) return;
    SDL_Event event{};
    event.type = wake_event_;
    if (SDL_PushEvent(&event) != 1) wake_pending_ = false;
  }

  bool headless() const override { return false; }

  void SetTitle(std::string_view title) override {
    SDL_SetWindowTitle(window_, Cp437ToUtf8(title).c_str());
  }

  bool close_requested() const override { return close_requested_; }

  bool TakeScreenshotRequest() override {
    bool requested = screenshot_requested_;
    screenshot_requested_ = false;
    return requested;
  }

 private:
  bool Fail(std::string& error) {
    error = SDL_GetError();
    return false;
  }

  void SetDeadline(Uint32 when) {
    if (!has_deadline_ || static_cast<int32_t>(when - deadline_ms_) < 0) deadline_ms_ = when;
    has_deadline_ = true;
  }

  void Handle(const SDL_Event& event, Keyboard& keyboard) {
    if (event.type == wake_event_) {
      wake_pending_ = false;
      return;
    }
    switch (event.type) {
      case SDL_QUIT:
        close_requested_ = true;
        break;
      case SDL_WINDOWEVENT:
        force_paint_ = true;
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        force_paint_ = true;
        break;
      case SDL_KEYDOWN:
        KeyDown(event.key.keysym, keyboard);
        break;
      case SDL_TEXTINPUT:
        if (suppress_text_) break;
        for (char c : Utf8ToCp437(event.text.text)) {
          if (static_cast<uint8_t>(c) >= 0x20) keyboard.Push(std::string(1, c));
        }
        break;
      default:
        break;
    }
  }

  // Keys that are not plain characters. Printable characters arrive as text
  // input after the key-down; when a key-down has produced a key (ALT or Ctrl
  // held, a function key) the text that follows it is dropped.
  void KeyDown(const SDL_Keysym& keysym, Keyboard& keyboard) {
    SDL_Keycode sym = keysym.sym;
    Uint16 mod = keysym.mod;
    // AltGr types characters on many layouts; only a plain Alt makes ALT keys.
    bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
    bool ctrl = (mod & KMOD_CTRL) != 0;
    bool shift = (mod & KMOD_SHIFT) != 0;
    std::string key;
    if (sym == SDLK_PRINTSCREEN || sym == SDLK_F12) {
      screenshot_requested_ = true;
      suppress_text_ = true;
      return;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
      // The PC's F1-F10 with Shift, Ctrl and ALT: 84, 94 and 104 onwards.
      int base = alt ? keys::kAltF1 : ctrl ? 94 : shift ? 84 : keys::kF1;
      key = keys::Extended(static_cast<uint8_t>(base + (sym - SDLK_F1)));
    } else {
      switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
          key = std::string(1, keys::kEnter);
          break;
        case SDLK_BACKSPACE:
          key = std::string(1, keys::kBackspace);
          break;
        case SDLK_TAB:
          key = shift ? keys::Extended(15) : std::string(1, keys::kTab);
          break;
        case SDLK_ESCAPE:
          key = std::string(1, keys::kEscape);
          break;
        case SDLK_UP:
          key = keys::Extended(keys::kUp);
          break;
        case SDLK_DOWN:
          key = keys::Extended(keys::kDown);
          break;
        case SDLK_LEFT:
          key = keys::Extended(keys::kLeft);
          break;
        case SDLK_RIGHT:
          key = keys::Extended(keys::kRight);
          break;
        case SDLK_HOME:
          key = keys::Extended(keys::kHome);
          break;
        case SDLK_END:
          key = keys::Extended(keys::kEnd);
          break;
        case SDLK_PAGEUP:
          key = keys::Extended(keys::kPageUp);
          break;
        case SDLK_PAGEDOWN:
          key = keys::Extended(keys::kPageDown);
          break;
        case SDLK_INSERT:
          key = keys::Extended(keys::kInsert);
          break;
        case SDLK_DELETE:
          key = keys::Extended(keys::kDelete);
          break;
        default:
          if (!(mod & KMOD_NUM)) key = KeypadCursorKey(sym);
          if (!key.empty()) break;
          if (alt && !ctrl && sym < 128) {
            if (uint8_t scan = keys::AltScanCode(static_cast<char>(sym)))
              key = keys::Extended(scan);
          } else if (ctrl && !alt && sym >= 'a' && sym <= 'z') {
            key = std::string(1, static_cast<char>(sym - 'a' + 1));
          }
          break;
      }
    }
    if (!key.empty()) keyboard.Push(key);
    // An ALT or Ctrl combination that means nothing types nothing either.
    suppress_text_ = !key.empty() || alt || ctrl;
  }

  void Paint(const Display& display, bool blink_phase, Uint32 now) {
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    if (window) {
      // The 640 x 350 picture is scaled by uneven factors; the scaler's
      // smoothing keeps the text even.
      const PixelRect changed =
          scaler_.Update(display, blink_phase, window->w, window->h, force_paint_);
      if (!frame_ || frame_->w != window->w || frame_->h != window->h) {
        if (frame_) SDL_FreeSurface(frame_);
        frame_ = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(scaler_.pixels().data()),
                                                    window->w, window->h, 32, window->w * 4,
                                                    SDL_PIXELFORMAT_RGB888);
      }
      if (frame_ && !changed.empty()) {
        SDL_Rect from{changed.x, changed.y, changed.w, changed.h};
        SDL_Rect to = from;
        SDL_BlitSurface(frame_, &from, window, &to);
        SDL_UpdateWindowSurfaceRects(window_, &from, 1);
      }
    }
    painted_version_ = display.version();
    painted_text_mode_ = display.text_mode();
    painted_blink_phase_ = blink_phase;
    last_paint_ms_ = now;
    force_paint_ = false;
  }

  SDL_Window* window_ = nullptr;
  // The scaled picture, and a surface over its pixels to copy from.
  FrameScaler scaler_;
  SDL_Surface* frame_ = nullptr;

  Uint32 wake_event_ = kNoEvent;
  std::atomic<bool> wake_pending_{false};
  // An event that WaitEvent took from the queue, handled at the next Pump.
  std::vector<SDL_Event> held_;

  bool force_paint_ = true;
  uint64_t painted_version_ = 0;
  bool painted_text_mode_ = false;
  bool painted_blink_phase_ = false;
  Uint32 last_paint_ms_ = 0;
  bool has_deadline_ = false;
  Uint32 deadline_ms_ = 0;
  // When the window system was last asked for events.
  Uint32 events_fetched_ms_ = 0;

  bool suppress_text_ = false;
  bool close_requested_ = false;
  bool screenshot_requested_ = false;
};

}  // namespace

std::unique_ptr<Host> MakeSdlHost(std::string& error) {
  auto host = std::make_unique<SdlHost>();
  if (!host->Open(error)) return nullptr;
  return host;
}

}  // namespace kz

// The session bus library keeps one buffer for the life of the process; in
// sanitizer builds the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
