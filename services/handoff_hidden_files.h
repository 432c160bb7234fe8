// The hidden files the hand-off writer makes beside "Zelplay.DAT" before it
// puts one in place of the name: ".Zelplay.DAT." and eight hexadecimal
// digits. One is left behind only when a menu is killed between making it
// and the rename, or when a rename and the removal after it both fail; the
// next menu's start removes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

// ".Zelplay.DAT.0123abcd" for the tag 0x0123abcd.
std::string hiddenHandOffName(std::uint32_t tag);

// Whether a name is one hiddenHandOffName makes.
bool isHiddenHandOffName(std::string_view name);

// Removes from the folder the hidden files of the writer's own kind that are
// stale: a regular file under such a name, empty or holding one line (3
// bytes), owned by this user and last changed more than a minute ago.
// Anything else under such a name is left alone, and a folder that refuses
// the removal keeps them: nothing here is a fault.
void removeStaleHiddenHandOffs(const std::string& dir);

}  // namespace zel
