#include "host/window/window_display.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/redirected_fd.h"
#include "host/window/wayland_seat.h"
#include "host/window/window_icon.h"
#include "host/window/window_keys.h"
#include "host/window/window_watcher.h"
#include "host/window/x_wakeup_errors.h"
#include "link/monotonic_clock.h"

namespace zel {
namespace {

// How long the bell's flash lasts.
constexpr std::int64_t kFlashNs = 120'000'000;

// The game's name, as its desktop entry gives it, and the window class
// (X11) or app id (Wayland) that ties the window to that entry
// (zelplay.desktop, StartupWMClass).
constexpr const char* kTitle = "Zelplay";
constexpr const char* kWindowClass = "zelplay";
// How often the window system is tried, and how long apart.
constexpr int kVideoAttempts = 4;
constexpr std::uint32_t kVideoRetryMs = 150;
// The side of the window's icon.
constexpr int kIconSide = 64;

// The window systems the environment names, in SDL's order of preference:
// only those, so that a start on one never reports the other's failure. A
// Wayland compositor without a seat (SDL would crash on it) or without a
// sound answer within a second (SDL would wait on it for ever, or crash on
// its garbage) is left out, and why is told.
struct VideoDrivers {
    std::string names;  // as SDL's hint takes them
    std::string leftOut;
};
VideoDrivers namedVideoDrivers() {
    VideoDrivers drivers;
    for (const auto& [variable, driver] : {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        const char* v = std::getenv(variable);
        if (v == nullptr || *v == '\0') continue;
        if (std::strcmp(driver, "wayland") == 0) {
            // Left out where it offers no seat or gives no sound answer:
            // where DISPLAY is set too, the window opens through X11.
            const WaylandSeat seat = waylandSeat();
            if (seat == WaylandSeat::Missing) {
                drivers.leftOut = "the Wayland compositor offers no seat, no keyboard to play with";
                continue;
            }
            if (seat == WaylandSeat::NoAnswer) {
                drivers.leftOut = "the Wayland compositor does not answer";
                continue;
            }
        }
        if (!drivers.names.empty()) drivers.names += ',';
        drivers.names += driver;
    }
    return drivers;
}

// A start that failed, told where a person sees it: started from a desktop
// there is no terminal to read standard error on.
Failure failToStart(const std::string& forPeople, const std::string& detail) {
    std::string whyNot = forPeople;
    if (!detail.empty()) whyNot += " (" + detail + ")";
    std::string text = forPeople;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    text += '.';
    // The box's own complaints (a helper program it may start, a display
    // that is not there) stay off standard error: its one line is ours.
    std::fflush(stderr);
    {
        const auto muted = RedirectedFd::toNull(STDERR_FILENO);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kTitle, text.c_str(), nullptr);
    }
    return {whyNot};
}

}  // namespace

WindowDisplay::WindowDisplay(bool fullScreen) : openFullScreen_(fullScreen) {}

WindowDisplay::~WindowDisplay() { stop(); }

Expected<void> WindowDisplay::start() {
    auto glyphs = loadConsoleGlyphs();
    if (!glyphs)
        return failToStart("the console fonts are missing: install the package console-setup-linux",
                           glyphs.failure().reason);
    glyphs_ = *glyphs;

    // Signals are the host's; the picture is drawn without OpenGL (whose
    // probing would start threads of its own); the screen saver may run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A desktop's window system only, and only one the environment names:
    // without one SDL would settle for drawing off screen.
    const VideoDrivers drivers = namedVideoDrivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.names.c_str());
    // SDL takes the class from the environment when it creates the window.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 1);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 1);
    if (drivers.names.empty())
        return failToStart("the game cannot open its window on this desktop",
                           drivers.leftOut.empty() ? "no display named" : drivers.leftOut);
    letWakeUpsOfGoneWindowsPass();
    // A display server that turns a connection away for a moment (seen
    // under load: "x11 not available" once in some hundred starts) is
    // asked again before the start fails.
    for (int attempt = 1; SDL_InitSubSystem(SDL_INIT_VIDEO) != 0; ++attempt) {
        if (attempt == kVideoAttempts)
            return failToStart("the game cannot open its window on this desktop", SDL_GetError());
        SDL_Delay(kVideoRetryMs);
    }
    videoStarted_ = true;
    // Wayland has no surface of its own for pixels drawn by the program:
    // there the picture goes through a streaming texture of SDL's renderer.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool wayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    if (wayland) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    WindowSize size{800, 600};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) size = initialWindowSize(usable.w, usable.h);
    // With the high-DPI flag the size is in the desktop's points: the same
    // size to the eye on every screen; the picture is drawn in pixels. Full
    // screen is the desktop's size, no change of mode; the size given is
    // the window's when Alt+Enter leaves full screen.
    const std::uint32_t fullScreen = openFullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullScreen);
    if (window_ == nullptr) return failToStart("the game cannot open its window on this desktop", SDL_GetError());
    SDL_SetWindowMinimumSize(window_, kMinimumWindow.width, kMinimumWindow.height);
    // On a scaled Wayland output the window's surface has the window's size
    // in points, enlarged by the compositor: the picture is drawn at the
    // output's pixels into a texture of a renderer of our own instead (the
    // window surface only where no renderer can be had).
    if (wayland) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    std::vector<std::uint32_t> icon = iconPixels(kIconSide);
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), kIconSide, kIconSide, 32, kIconSide * 4,
                                                            SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(window_, s);
        SDL_FreeSurface(s);
    }
    watcherEvent_ = SDL_RegisterEvents(1);
    if (watcherEvent_ == static_cast<std::uint32_t>(-1)) return Failure{"no event for the window's loop"};
    SDL_StartTextInput();
    heldKeys_.start(window_);
    // Nothing typed before the window was there is the session's.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    fresh_ = true;
    return {};
}

std::string WindowDisplay::startFailureLine(const std::string& whyNot) const { return whyNot; }

void WindowDisplay::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    fresh_ = true;
}

void WindowDisplay::stop() {
    watcher_.reset();
    watching_ = false;
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
}

void WindowDisplay::draw(const ScreenFrame& frame) {
    if (window_ == nullptr || closed_) return;
    const std::int64_t now = monotonicNs();
    const std::int64_t phase = now / kBlinkHalfNs;
    const Look look{phase % 2 == 0, now < flashUntilNs_};
    const std::uint32_t generation = frame.generation;

    if (!fresh_ && generation == drawnGeneration_ && look.inverted == drawnFlash_) {
        if (phase == drawnPhase_) return;
        // Only the blink phase moved on: only the cells that blink change.
        drawnPhase_ = phase;
        std::vector<PixelRect> rects;
        for (const auto& [row, col] : blinking_) {
            renderCell(picture_, glyphs_, row, col, look, layout_, frame_);
            rects.push_back(cellRect(layout_, row, col));
        }
        if (!rects.empty()) present(rects);
        return;
    }

    int width = 0;
    int height = 0;
    if (!pixelSize(width, height)) return;
    if (width != frame_.width || height != frame_.height) {
        frame_ = Frame(width, height);
        layout_ = frameLayout(width, height);
    }
    picture_ = frame;
    blinking_ = blinkingCells(picture_, glyphs_);
    renderFrame(picture_, glyphs_, look, layout_, frame_);
    drawnGeneration_ = generation;
    drawnPhase_ = phase;
    drawnFlash_ = look.inverted;
    fresh_ = false;
    present({PixelRect{0, 0, frame_.width, frame_.height}});
}

bool WindowDisplay::pixelSize(int& width, int& height) const {
    if (renderer_ != nullptr) return SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 && width > 0;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    width = surface->w;
    height = surface->h;
    return true;
}

void WindowDisplay::presentThroughRenderer(const std::vector<PixelRect>& rects) {
    int width = 0;
    int height = 0;
    if (!pixelSize(width, height) || width != frame_.width || height != frame_.height) {
        fresh_ = true;  // resized meanwhile: its event brings the next draw
        return;
    }
    int textureWidth = 0;
    int textureHeight = 0;
    if (texture_ != nullptr) SDL_QueryTexture(texture_, nullptr, nullptr, &textureWidth, &textureHeight);
    if (texture_ == nullptr || textureWidth != width || textureHeight != height) {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (texture_ == nullptr) return;
        SDL_UpdateTexture(texture_, nullptr, frame_.pixels.data(), frame_.width * 4);
    } else {
        for (const PixelRect& r : rects) {
            const SDL_Rect clipped{std::max(0, r.x), std::max(0, r.y), std::min(width, r.x + r.w) - std::max(0, r.x),
                                   std::min(height, r.y + r.h) - std::max(0, r.y)};
            if (clipped.w <= 0 || clipped.h <= 0) continue;
            const std::uint32_t* from =
                frame_.pixels.data() + static_cast<std::ptrdiff_t>(clipped.y) * frame_.width + clipped.x;
            SDL_UpdateTexture(texture_, &clipped, from, frame_.width * 4);
        }
    }
    // The renderer's back buffer is the whole window each time.
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void WindowDisplay::present(const std::vector<PixelRect>& rects) {
    if (renderer_ != nullptr) {
        presentThroughRenderer(rects);
        return;
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || surface->w != frame_.width || surface->h != frame_.height) {
        fresh_ = true;  // resized meanwhile: its event brings the next draw
        return;
    }
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    std::vector<SDL_Rect> changed;
    for (const PixelRect& r : rects) {
        const int x0 = std::max(0, r.x);
        const int y0 = std::max(0, r.y);
        const int x1 = std::min(frame_.width, r.x + r.w);
        const int y1 = std::min(frame_.height, r.y + r.h);
        if (x0 >= x1 || y0 >= y1) continue;
        const std::uint32_t* from = frame_.pixels.data() + static_cast<std::ptrdiff_t>(y0) * frame_.width + x0;
        auto* to = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y0) * surface->pitch +
                   static_cast<std::ptrdiff_t>(x0) * surface->format->BytesPerPixel;
        SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGB888, from, frame_.width * 4, surface->format->format, to,
                          surface->pitch);
        changed.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

void WindowDisplay::ringBell() {
    // The flash is drawn by the draw that the next wait asks for at once.
    if (window_ != nullptr && !closed_) flashUntilNs_ = monotonicNs() + kFlashNs;
}

std::int64_t WindowDisplay::nextRedrawNs() const {
    if (window_ == nullptr || closed_) return -1;
    std::int64_t next = -1;
    const auto earliest = [&next](std::int64_t t) { next = next < 0 ? t : std::min(next, t); };
    if (drawnFlash_)
        earliest(flashUntilNs_);  // the flash ends
    else if (flashUntilNs_ > 0 && flashUntilNs_ > monotonicNs())
        earliest(0);  // the flash starts
    if (!blinking_.empty()) earliest((drawnPhase_ + 1) * kBlinkHalfNs);
    return next;
}

DisplayWake WindowDisplay::wait(std::span<pollfd> fds, int timeoutMs) {
    DisplayWake wake;
    for (pollfd& f : fds) f.revents = 0;
    // Started here, after the host has forked: the program is started
    // from a process with one thread.
    if (!watcher_) watcher_ = std::make_unique<DescriptorWatcher>(watcherEvent_);
    if (!watcher_->running()) {
        wake.failed = true;
        return wake;
    }
    if (!watching_) {
        watcher_->watch(fds);
        watching_ = true;
    }
    const std::int64_t hostDeadline = timeoutMs < 0 ? -1 : monotonicNs() + std::int64_t{timeoutMs} * 1'000'000;
    for (;;) {
        std::int64_t deadline = nextRedrawNs();
        if (hostDeadline >= 0 && (deadline < 0 || hostDeadline < deadline)) deadline = hostDeadline;
        SDL_Event e;
        int got = 0;
        if (deadline < 0) {
            got = SDL_WaitEvent(&e);
            if (got == 0) {
                wake.failed = true;
                return wake;
            }
        } else {
            const std::int64_t left = deadline - monotonicNs();
            got = SDL_WaitEventTimeout(&e, left <= 0 ? 0 : static_cast<int>((left + 999'999) / 1'000'000));
        }
        if (got != 0) {
            handleEvent(e, wake, fds);
            while (SDL_PollEvent(&e) != 0) handleEvent(e, wake, fds);
        }
        const std::int64_t now = monotonicNs();
        const std::int64_t redrawAt = nextRedrawNs();
        if (redrawAt >= 0 && now >= redrawAt) wake.redraw = true;
        const bool ready = std::any_of(fds.begin(), fds.end(), [](const pollfd& f) { return f.revents != 0; });
        if (wake.input || wake.redraw || wake.failed || ready) return wake;
        if (hostDeadline >= 0 && now >= hostDeadline) return wake;
    }
}

void WindowDisplay::handleEvent(const SDL_Event& e, DisplayWake& wake, std::span<pollfd> fds) {
    if (!heldKeys_.passes(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            wake.input = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    wake.input = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: heldKeys_.focusGained(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    fresh_ = true;
                    wake.redraw = true;
                    break;
                default: break;
            }
            return;
        case SDL_KEYDOWN: {
            if (isFullScreenKey(e.key.keysym.sym, e.key.keysym.mod)) {
                if (e.key.repeat == 0) toggleFullScreen();
                wake.redraw = true;
                return;
            }
            if (!inputOpen_) return;
            const WindowKeyDown k = decodeWindowKeyDown(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
            dropText_ = k.takesText;
            if (k.event.action != KeyAction::Ignore) {
                pending_.push_back(k.event);
                wake.input = true;
            }
            return;
        }
        case SDL_TEXTINPUT:
            if (!inputOpen_) return;
            if (dropText_) {
                dropText_ = false;
                return;
            }
            for (const KeyEvent& k : decodeWindowText(e.text.text)) {
                pending_.push_back(k);
                wake.input = true;
            }
            return;
        default:
            if (e.type == watcherEvent_ && watcher_) {
                watching_ = false;
                if (!watcher_->takeReport(fds)) wake.failed = true;
            }
            return;
    }
}

// The window's keys come one event at a time: no flood to drop.
DisplayInput WindowDisplay::readInput(int /*room*/) {
    DisplayInput in;
    in.events.swap(pending_);
    if (closed_ && !closeReported_) {
        closeReported_ = true;
        in.ended = true;
    }
    return in;
}

void WindowDisplay::endInput() {
    inputOpen_ = false;
    pending_.clear();
    // A closed window goes at once, though the program may take a moment
    // to end.
    if (closed_ && window_ != nullptr) SDL_HideWindow(window_);
}

}  // namespace zel
