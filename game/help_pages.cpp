#include "help_pages.h"

#include "console.h"

namespace zel {

// Placeholders until the pages are written.
void drawHelpPages(Console&) {}
void showHelpPages(Console&, int, const std::string&) {}
void showProgramHelp(Console& console) { showHelpPages(console, 5, std::string(1, '\xC9')); }
void showAdditionSlateHelp(Console& console) { showHelpPages(console, 3, std::string(1, '\xCD')); }
void showSubtractionSlateHelp(Console& console) { showHelpPages(console, 1, std::string(1, '\xCD')); }

}  // namespace zel
