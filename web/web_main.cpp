// The page's entry points: the session, and the calls of page.js into it
// (keys, drawing, and the console memory read by the page's tests).
#include <emscripten.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "web/page_calls.h"
#include "web/web_keys.h"
#include "web/web_session.h"

using zel::WebSession;

extern "C" {

// Runs one session: the menu, then whichever program each one starts,
// until a program ends. The page calls it again to start again.
EMSCRIPTEN_KEEPALIVE int zel_run_session() {
    // The hand-off file lives in the page's file system, in the current
    // folder, and only for as long as the page is open.
    chdir("/home/web_user");
    auto session = std::make_unique<WebSession>();
    zel::page::sessionStarted(session.get());
    const int status = session->run();
    zel::page::sessionEnded();
    return status;
}

EMSCRIPTEN_KEEPALIVE char* zel_key_text(WebSession* s) { return s->keyText(); }

// A key down: the page has written its `code` and `key` into zel_key_text.
// Returns 1 when the key is the game's (the browser's own meaning of it is
// then prevented), 0 when the browser keeps it.
EMSCRIPTEN_KEEPALIVE int zel_key_down(WebSession* s, unsigned modifiers) {
    const char* text = s->keyText();
    const std::string_view code(text);
    const std::string_view key(text + WebSession::kKeyTextSize);
    const zel::WebKey k = zel::decodeWebKey(code, key, modifiers);
    switch (k.action) {
        case zel::WebKeyAction::Deliver: s->platform().press(k.press); return 1;
        case zel::WebKeyAction::PressOnly: s->platform().pressOnly(); return 1;
        case zel::WebKeyAction::Ignore: return 0;
    }
    return 0;
}

// Draws what changed since the last call (everything when asked) and
// returns the session's paint information (see WebSession::paintInfo).
EMSCRIPTEN_KEEPALIVE const std::int32_t* zel_paint(WebSession* s, int blinkOn, int everything) {
    s->platform().memory().screenDirty.store(false, std::memory_order_release);
    const zel::PaintedRect r = s->picture().paint(s->platform().memory(), blinkOn != 0, everything != 0);
    std::int32_t* out = s->paintInfo();
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.w;
    out[3] = r.h;
    out[4] = static_cast<std::int32_t>(zel::textRgb(s->picture().border()));
    out[5] = s->picture().somethingBlinks() ? 1 : 0;
    out[6] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(s->picture().rgba()));
    return out;
}

// Reads the picture for the page's screen reader layer: 1 when the rows'
// text changed or there is something to say, 0 for the same picture (a
// flip of the blink phase); then the addresses of the rows' text (each
// row ended by a line feed) and of the words (UTF-8, ended by 0).
EMSCRIPTEN_KEEPALIVE const std::int32_t* zel_read_screen(WebSession* s) {
    zel::ScreenReader& reader = s->reader();
    std::int32_t* out = s->readInfo();
    out[0] = reader.update(zel::screenFrameOf(s->platform().memory())) ? 1 : 0;
    out[1] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(reader.rowsText().c_str()));
    out[2] = static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(reader.words().c_str()));
    return out;
}

// The visible page's cell: character code | attribute << 8.
EMSCRIPTEN_KEEPALIVE int zel_cell(WebSession* s, int row, int col) {
    const zel::ConsoleMemory& m = s->platform().memory();
    const int page = m.visiblePage.load() & (zel::kPages - 1);
    const zel::Cell c = m.cells[page][row][col];
    return c.ch | (c.attr << 8);
}

// The cursor: shown << 16 | row << 8 | column (1-based).
EMSCRIPTEN_KEEPALIVE int zel_cursor(WebSession* s) {
    const zel::ConsoleMemory& m = s->platform().memory();
    const int page = m.visiblePage.load() & (zel::kPages - 1);
    return (m.cursorShown.load() ? 1 << 16 : 0) | (m.cursor[page].row << 8) | m.cursor[page].col;
}

// The console's state as the programs see it, for the page's tests: the
// bytes of the console memory from its start to the loudspeaker's (the
// pages, cursors, the type-ahead queue and the count of key presses).
EMSCRIPTEN_KEEPALIVE const void* zel_console_state(WebSession* s) { return &s->platform().memory(); }
EMSCRIPTEN_KEEPALIVE int zel_console_state_size(WebSession* s) {
    const zel::ConsoleMemory& m = s->platform().memory();
    return static_cast<int>(reinterpret_cast<const char*>(&m.sound) - reinterpret_cast<const char*>(&m));
}

}  // extern "C"
