/* The floor of a terminal start: a 40 x 25 coloured screen drawn with plain
 * escape codes, two terminal columns a cell, then a wait for a key. What a
 * program that does only that costs is what a start can come down to. */
#include <stdio.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
    struct termios shell, raw;
    if (tcgetattr(STDIN_FILENO, &shell) != 0) return 1;
    raw = shell;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    static char out[16384];
    int n = snprintf(out, sizeof out, "\033[?1049h\033[?25l\033[H");
    for (int row = 0; row < 25; ++row) {
        n += snprintf(out + n, sizeof out - (size_t)n, "\033[%d;1H", row + 1);
        for (int col = 0; col < 40; ++col)
            n += snprintf(out + n, sizeof out - (size_t)n, "\033[3%d;4%dm%c ", (row + col) % 8, (row / 5) % 8,
                          'A' + (row + col) % 26);
    }
    n += snprintf(out + n, sizeof out - (size_t)n, "\033[m");
    if (write(STDOUT_FILENO, out, (size_t)n) != n) return 1;
    char key;
    if (read(STDIN_FILENO, &key, 1) < 0) return 1;
    static const char back[] = "\033[m\033[?25h\033[?1049l";
    if (write(STDOUT_FILENO, back, sizeof back - 1) < 0) return 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &shell);
    return 0;
}
