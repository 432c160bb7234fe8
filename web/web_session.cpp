#include "web_session.h"

#include "built_in_glyphs.h"
#include "console.h"
#include "game.h"
#include "menu.h"
#include "program_error.h"
#include "program_main.h"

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
