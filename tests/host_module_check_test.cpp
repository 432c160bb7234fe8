// The SDL module's file looked at before it is loaded: the module as built
// passes; cut short anywhere, filled with other bytes, missing or not a
// file it is refused with the reason, never handed to the loader (which
// would die of SIGBUS on a segment past the end of the file).
#include <gtest/gtest.h>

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
    std::string whyNot;
    EXPECT_TRUE(moduleFileWhole(ZEL_TEST_SDL_MODULE, whyNot)) << whyNot;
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
        std::string whyNot;
        EXPECT_FALSE(moduleFileWhole(copy, whyNot)) << "cut to " << length << " of " << n;
        EXPECT_EQ(whyNot.rfind(copy + ": ", 0), 0U) << whyNot;
    }
    write(copy, module, n);
    std::string whyNot;
    EXPECT_TRUE(moduleFileWhole(copy, whyNot)) << whyNot;
}

TEST(SdlModuleFile, OtherBytesMissingOrNoFileAreRefused) {
    TempDir dir;
    std::vector<char> noise(100'000);
    std::mt19937 random(7);
    for (char& c : noise) c = static_cast<char>(random());
    const std::string path = (dir.path() / "zel_sdl.so").string();
    write(path, noise, noise.size());
    std::string whyNot;
    EXPECT_FALSE(moduleFileWhole(path, whyNot));
    EXPECT_NE(whyNot.find("not a shared object"), std::string::npos) << whyNot;

    // An ELF header whose program headers claim more than the file holds.
    std::vector<char> header = bytesOf(ZEL_TEST_SDL_MODULE);
    header.resize(4096);
    write(path, header, header.size());
    EXPECT_FALSE(moduleFileWhole(path, whyNot));

    EXPECT_FALSE(moduleFileWhole((dir.path() / "missing.so").string(), whyNot));
    EXPECT_NE(whyNot.find("No such file"), std::string::npos) << whyNot;
    EXPECT_FALSE(moduleFileWhole(dir.path().string(), whyNot));
    EXPECT_NE(whyNot.find("not a regular file"), std::string::npos) << whyNot;
}

}  // namespace
}  // namespace zel
