// The instruction pages: drawn once into the hidden pages 1 to 6 behind the
// title, shown later by switching the visible page.
#pragma once

#include <string>

namespace zel {

class Console;

void drawHelpPages(Console& console);
// Shows pages firstPage and firstPage + 1, each turned by helpTurnKey; any
// other key beeps. Page 0 comes back as it was.
void showHelpPages(Console& console, int firstPage, const std::string& helpTurnKey);
void showProgramHelp(Console& console);           // pages 5 and 6, F1
void showAdditionSlateHelp(Console& console);     // pages 3 and 4, F5
void showSubtractionSlateHelp(Console& console);  // pages 1 and 2, F5

}  // namespace zel
