/*
 * Makes and recognises the hidden names for hand-off files, and clears away old files left under
 * them. hiddenHandOffName and isHiddenHandOffName share one prefix and digit count, so the cleanup
 * considers only names of the form the first one builds.
 */
#include "services/handoff_hidden_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "services/handoff.h"

namespace zel {
namespace {

constexpr std::size_t kTagDigits = 8;
// A menu puts its file in place within moments of making it.
constexpr std::time_t kStaleSeconds = 60;

std::string hiddenPrefix() { return std::string(".") + kHandOffName + "."; }

bool isLowerHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool isStale(const struct stat& st, std::time_t now) {
    // Sizes 0 and 3 are an empty file and a finished line, one digit with CR LF. A modification
    // time in the future gives a negative age and keeps the file.
    return S_ISREG(st.st_mode) && (st.st_size == 0 || st.st_size == 3) && st.st_uid == ::geteuid() &&
           now - st.st_mtime > kStaleSeconds;
}

}  // namespace

std::string hiddenHandOffName(std::uint32_t tag) {
    char digits[kTagDigits + 1];
    // Padded to 8 digits, so 0xBEEF gives ".Zelplay.DAT.0000beef".
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned int>(tag));
    return hiddenPrefix() + digits;
}

bool isHiddenHandOffName(std::string_view name) {
    const std::string prefix = hiddenPrefix();
    if (name.size() != prefix.size() + kTagDigits || name.substr(0, prefix.size()) != prefix) return false;
    for (const char c : name.substr(prefix.size()))
        if (!isLowerHexDigit(c)) return false;
    return true;
}

void removeStaleHiddenHandOffs(const std::string& dir) {
    DIR* folder = ::opendir(dir.c_str());
    if (folder == nullptr) return;
    const int dirFd = ::dirfd(folder);
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(folder)) {
        if (!isHiddenHandOffName(entry->d_name)) continue;
        struct stat st {};
        // A symbolic link is judged itself, not its target, and stays because it is no regular
        // file.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && isStale(st, now))
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(folder);
}

}  // namespace zel
