// The SDL module's file looked at before it is loaded: the module as built
// passes; cut short anywhere, filled with other bytes, missing or not a
// file it is refused with the reason, never handed to the loader (which
// would die of SIGBUS on a segment past the end of the file).
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "host/window/module_file_check.h"
#include "tests/temp_dir.h"

namespace zel {
namespace {

using menu_test::TempDir;

std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const std::string& path, const std::vector<char>& bytes, std::size_t length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(length));
}

TEST(SdlModuleFile, TheBuiltModuleIsWhole) {
    const auto whole = moduleFileWhole(ZEL_TEST_SDL_MODULE);
    EXPECT_TRUE(whole) << whole.failure().reason;
}

TEST(SdlModuleFile, CutShortAnywhereIsRefused) {
    const std::vector<char> module = bytesOf(ZEL_TEST_SDL_MODULE);
    ASSERT_GT(module.size(), 4096U);
    TempDir dir;
    const std::string copy = (dir.path() / "zel_sdl.so").string();
    const std::size_t n = module.size();
    for (std::size_t length : {std::size_t{0}, std::size_t{4}, std::size_t{63}, std::size_t{64}, std::size_t{200},
                               std::size_t{4096}, n / 3, n / 2, n - 4096, n - 1}) {
        write(copy, module, length);
        const auto whole = moduleFileWhole(copy);
        ASSERT_FALSE(whole) << "cut to " << length << " of " << n;
        EXPECT_EQ(whole.failure().reason.rfind(copy + ": ", 0), 0U) << whole.failure().reason;
    }
    write(copy, module, n);
    const auto whole = moduleFileWhole(copy);
    EXPECT_TRUE(whole) << whole.failure().reason;
}

TEST(SdlModuleFile, OtherBytesMissingOrNoFileAreRefused) {
    TempDir dir;
    std::vector<char> noise(100'000);
    std::mt19937 random(7);
    for (char& c : noise) c = static_cast<char>(random());
    const std::string path = (dir.path() / "zel_sdl.so").string();
    write(path, noise, noise.size());
    const auto whyNot = [](const std::string& at) {
        const auto whole = moduleFileWhole(at);
        return whole ? std::string("whole") : whole.failure().reason;
    };
    EXPECT_NE(whyNot(path).find("not a shared object"), std::string::npos) << whyNot(path);

    // An ELF header whose program headers claim more than the file holds.
    std::vector<char> header = bytesOf(ZEL_TEST_SDL_MODULE);
    header.resize(4096);
    write(path, header, header.size());
    EXPECT_FALSE(moduleFileWhole(path));

    const std::string missing = (dir.path() / "missing.so").string();
    EXPECT_NE(whyNot(missing).find("No such file"), std::string::npos) << whyNot(missing);
    EXPECT_EQ(moduleFileWhole(missing).failure().osError, ENOENT);
    EXPECT_NE(whyNot(dir.path().string()).find("not a regular file"), std::string::npos);
}

}  // namespace
}  // namespace zel
