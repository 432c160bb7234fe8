/*
 * Runs the game's body on a headless console and reads page 0 back for the tests. Each Game owns a
 * temporary folder, which serves as the platform's working folder and is deleted with it; the
 * hand-off file goes there before play(). During play, the test's handler is called ahead of the
 * base class's wait, so the keys it scripts are ready when that wait begins.
 */
#include "tests/game_pupil.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/game.h"
#include "services/program_main.h"

namespace zel::game_test {

void PupilPlatform::waitForInput(std::uint32_t seen, std::int64_t deadlineNs) {
    if (deadlineNs < 0) {
        if (scriptDone() && memory().keys.empty() && onKeyWait) onKeyWait();
    } else if (deadlineNs != lastDeadline_) {
        // Stored before the call, so that waiting again for the same deadline does not call the
        // handler twice.
        lastDeadline_ = deadlineNs;
        if (onTimedWait) onTimedWait(deadlineNs);
    }
    HeadlessPlatform::waitForInput(seen, deadlineNs);
}

PageSnapshot snapshot(const ConsoleMemory& mem, int page) {
    PageSnapshot s;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            const Cell& cl = mem.cells[page][r - 1][c - 1];
            s.cells.push_back(static_cast<std::uint16_t>(cl.ch | (cl.attr << 8)));
        }
    return s;
}

Game::Game() {
    // mkdtemp writes the folder's final name over the X's, so the string must be modifiable.
    std::string pattern = (std::filesystem::temp_directory_path() / "zelgame-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    dir = pattern;
    platform.setWorkDir(dir);
    platform.setTimeOfDay(TimeOfDay{10, 15, 30, 25});
}

Game::~Game() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

void Game::writeHandOff(const std::string& bytes) {
    std::ofstream out(dir + "/Zelplay.DAT", std::ios::binary);
    out << bytes;
}

int Game::play() {
    return runProgramBody(console, [](Console& c) { runGame(c); });
}

const Cell& Game::cell(int row, int col) const { return mem.cells[0][row - 1][col - 1]; }

std::string Game::text(int row, int col, int len) const {
    std::string out;
    for (int c = col; c < col + len; ++c) out.push_back(static_cast<char>(cell(row, c).ch));
    return out;
}

RungProblem Game::problemAt(int row) const {
    // std::stoi throws when the two cells hold no number, so the row must carry a problem.
    auto number = [&](int col) { return std::stoi(text(row, col, 2)); };
    RungProblem p;
    p.row = row;
    p.top = number(14);
    p.bottom = number(19);
    p.sign = static_cast<char>(cell(row, 17).ch);
    return p;
}

RungProblem Game::problem() const { return problemAt(cursorRow()); }

std::string field3(int value) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%3d", value);
    return buf;
}

}  // namespace zel::game_test
