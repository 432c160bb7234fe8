/*
 * Each turn of the loop builds a new Console on the same platform_; ProgramSwitched destroys it on
 * the way out and names the next program, while a normal return ends the loop.
 */
#include "web/web_session.h"

#include "console/console.h"
#include "console/program_error.h"
#include "game/game.h"
#include "menu/menu.h"
#include "services/program_main.h"
#include "web/built_in_glyphs.h"

namespace zel {

WebSession::WebSession() : picture_(builtInGlyphs()) {}

int WebSession::run() {
    for (;;) {
        try {
            Console console(platform_);
            const bool game = program_ == kGameProgram;
            return runProgramBody(console, [game](Console& c) { game ? runGame(c) : runMenu(c); });
        } catch (const ProgramSwitched& to) {
            program_ = to.program();
        }
    }
}

}  // namespace zel
