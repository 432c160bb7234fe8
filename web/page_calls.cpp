/*
 * Carries each zel::page call into a JavaScript function of Module.zel, turning C++ types into
 * ones JavaScript can take. The sleep is the asynchronous one: the C++ caller stays suspended
 * until the page's promise settles.
 */
#include "web/page_calls.h"

#include <emscripten.h>

#include <string>

// The page's side lives in page.js as `Module.zel`.
EM_ASYNC_JS(void, zel_page_sleep, (double timeoutMs, int keyWakes),
            { await Module.zel.sleep(timeoutMs, keyWakes != 0); });
EM_JS(void, zel_page_screen_changed, (), { Module.zel.screenChanged(); });
EM_JS(void, zel_page_speaker, (double atMs, int divisor), { Module.zel.speaker(atMs, divisor); });
EM_JS(void, zel_page_bell, (), { Module.zel.bell(); });
EM_JS(void, zel_page_report_fatal, (const char* message), { Module.zel.reportFatal(UTF8ToString(message)); });
EM_JS(void, zel_page_session_started, (void* session), { Module.zel.sessionStarted(session); });
EM_JS(void, zel_page_session_ended, (), { Module.zel.sessionEnded(); });

namespace zel::page {

void sleep(double timeoutMs, bool keyWakes) { zel_page_sleep(timeoutMs, keyWakes ? 1 : 0); }
void screenChanged() { zel_page_screen_changed(); }
void speaker(double atMs, std::uint16_t divisor) { zel_page_speaker(atMs, divisor); }
void bell() { zel_page_bell(); }
// A string_view need not end in a zero byte, but UTF8ToString reads up to one, hence the copy. The
// temporary lives until the call returns.
void reportFatal(std::string_view message) { zel_page_report_fatal(std::string(message).c_str()); }
void sessionStarted(WebSession* session) { zel_page_session_started(session); }
void sessionEnded() { zel_page_session_ended(); }
double nowMs() { return emscripten_get_now(); }

}  // namespace zel::page
