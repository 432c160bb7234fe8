// The console's picture in a window on the desktop, through SDL: the
// visible page drawn with a PC console font (render/console_glyphs.h) as
// render/console_picture.h says, blinking text and the cursor in one blink phase,
// the keys from the window's key and text events (window_keys.h). The
// window's close button ends the input for good, as the end of a
// terminal's input does. The bell, where no audio device sounds it, flashes
// the picture.
//
// The window is "Zelplay", class zelplay, with the game's icon
// (window_icon.h), for the whole session, whichever program runs in it.
// It opens at the largest 4:3 size within 85 % of the desktop, can be
// resized and maximised, or opens full screen when asked; Alt+Enter turns full screen (the desktop's size,
// no mode change) on and off. A start that fails (no console font, no
// window system) says why in a message box as well as on standard error.
//
// Idle it costs nothing: the loop sleeps in SDL's event wait, woken by the
// window system, by the descriptor watcher (window_watcher.h), or at the
// next blink flip when something blinks; with nothing blinking it has no
// timeout at all. A blink flip draws only the cells that blink.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/display.h"
#include "host/window/held_keys.h"
#include "render/console_glyphs.h"
#include "render/console_picture.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace zel {

class DescriptorWatcher;

class WindowDisplay : public Display {
public:
    // fullScreen: the window opens full screen (Alt+Enter makes it a window
    // of the usual size).
    explicit WindowDisplay(bool fullScreen = false);
    ~WindowDisplay() override;
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    // A start that fails shows its reason in a message box too.
    Expected<void> start() override;
    std::string startFailureLine(const std::string& whyNot) const override;
    void stop() override;
    void draw(const ScreenFrame& frame) override;
    void ringBell() override;
    void resized() override {}  // the window reports its own size changes
    DisplayWake wait(std::span<pollfd> fds, int timeoutMs) override;
    DisplayInput readInput(int room) override;
    void endInput() override;

private:
    void handleEvent(const SDL_Event& e, DisplayWake& wake, std::span<pollfd> fds);
    // When the picture must be drawn again by itself (-1: never).
    std::int64_t nextRedrawNs() const;
    void present(const std::vector<PixelRect>& rects);
    void presentThroughRenderer(const std::vector<PixelRect>& rects);
    // The size of what is drawn, in the output's pixels.
    bool pixelSize(int& width, int& height) const;
    void toggleFullScreen();

    bool openFullScreen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // on Wayland: the picture as a texture
    SDL_Texture* texture_ = nullptr;
    bool videoStarted_ = false;
    std::uint32_t watcherEvent_ = 0;
    std::unique_ptr<DescriptorWatcher> watcher_;
    bool watching_ = false;  // the watcher polls; its report not taken yet

    CodePageGlyphs glyphs_;
    Frame frame_;
    FrameLayout layout_;
    ScreenFrame picture_;
    std::vector<std::pair<int, int>> blinking_;  // cells the blink phase changes
    bool fresh_ = true;                          // everything must be drawn again
    std::uint32_t drawnGeneration_ = 0;
    std::int64_t drawnPhase_ = 0;  // blink half-period of the last draw
    bool drawnFlash_ = false;
    std::int64_t flashUntilNs_ = 0;

    bool inputOpen_ = true;
    bool closed_ = false;  // the window's close button, reported once
    bool closeReported_ = false;
    bool dropText_ = false;  // the next text input belongs to a key already decoded
    std::vector<KeyEvent> pending_;
    HeldKeys heldKeys_;  // keys down from before the session
};

}  // namespace zel
