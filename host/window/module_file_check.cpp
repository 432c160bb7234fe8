/*
 * Checks a file's ELF layout with plain reads, mapping and loading nothing. moduleFileWhole works
 * from the outside in: file type and size, ELF header, program header table, then the ranges those
 * headers name. Ranges are tested against the size fstat gave before readAt fetches them, and the
 * first test that fails ends the check with its reason.
 */
#include "host/window/module_file_check.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/unique_fd.h"

namespace zel {
namespace {

// The ELF class of this process's own objects.
constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
// More program headers than any shared object has: a damaged count.
constexpr std::size_t kMostProgramHeaders = 256;

// pread may give fewer bytes than asked, so the loop moves on by what came; zero, the end of the
// file, fails like an error.
bool readAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
    auto* bytes = static_cast<unsigned char*>(into);
    while (length > 0) {
        const ssize_t n = pread(fd, bytes, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// [offset, offset + length) within a file of size bytes, without overflow.
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    // Size 100, offset 90, length 20 fails, as 20 exceeds the 10 left; the subtraction cannot wrap
    // once offset <= size holds.
    return offset <= size && length <= size - offset;
}

}  // namespace

Expected<void> moduleFileWhole(const std::string& path) {
    const auto fault = [&](const std::string& what) { return Failure{path + ": " + what}; };
    // O_NONBLOCK keeps open from waiting for a writer when the path is a FIFO, which the S_ISREG
    // test then refuses.
    const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return osFailure(path, errno);
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return fault("not a regular file");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    ElfW(Ehdr) header{};
    if (!within(0, sizeof header, size) || !readAt(fd.get(), &header, sizeof header, 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return fault("not a shared object (damaged or cut short)");
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_type != ET_DYN)
        return fault("not a shared object of this machine");
    // The table is read straight into an array of ElfW(Phdr), so the file's entry size must equal
    // that type's.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum > kMostProgramHeaders)
        return fault("damaged (its program headers)");
    const std::uint64_t tableLength = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (!within(header.e_phoff, tableLength, size)) return fault("cut short (its program headers)");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(fd.get(), segments.data(), tableLength, header.e_phoff)) return fault("cannot be read");
    for (const ElfW(Phdr) & s : segments)
        if (!within(s.p_offset, s.p_filesz, size)) return fault("cut short (a segment reaches past its end)");
    // The section headers, which the linker writes last: a file cut short
    // anywhere lacks them.
    if (header.e_shoff != 0 && !within(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize, size))
        return fault("cut short (its section headers)");
    return {};
}

}  // namespace zel
