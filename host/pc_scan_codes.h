// PC scan codes that both the terminal's and the window's keyboard deliver.
#pragma once

namespace zel {

enum class Modifier { None, Shift, Ctrl, Alt };

// F1-F12, plain or with Shift, Ctrl or Alt: F1-F10 from 59, 84, 94, 104;
// F11 and F12 from 133, 135, 137, 139.
inline int functionKeyScan(int n, Modifier m) {
    const int row = m == Modifier::Shift ? 1 : m == Modifier::Ctrl ? 2 : m == Modifier::Alt ? 3 : 0;
    static constexpr int kF1To10[4] = {59, 84, 94, 104};
    static constexpr int kF11[4] = {133, 135, 137, 139};
    return n <= 10 ? kF1To10[row] + n - 1 : kF11[row] + (n - 11);
}

}  // namespace zel
