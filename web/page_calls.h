// What the web platform asks of the page around it (page.js): sleeping
// until a deadline or a key, drawing, the loudspeaker's changes on the Web
// Audio clock, the bell, and the session's start and end.
#pragma once

#include <cstdint>
#include <string_view>

namespace zel {

class WebSession;

namespace page {

// Gives the browser its turn until timeoutMs have passed (negative: no
// timeout) or, when keyWakes, a key is pressed. Nothing runs meanwhile but
// the page's own event handlers.
void sleep(double timeoutMs, bool keyWakes);
// The console memory changed: the page draws at its next frame.
void screenChanged();
// From monotonic time atMs (the page's performance clock) the speaker
// sounds the timer divisor (0: silent).
void speaker(double atMs, std::uint16_t divisor);
// One console bell now: a short tone where sound plays, else a flash.
void bell();
void reportFatal(std::string_view message);
// The session's handle for the page's calls into it, and its end.
void sessionStarted(WebSession* session);
void sessionEnded();
// The monotonic clock in milliseconds (the page's performance clock).
double nowMs();

}  // namespace page
}  // namespace zel
