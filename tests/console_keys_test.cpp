// Keys as readKey delivers them, function-key texts, the type-ahead bound,
// refusing a key.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/program_error.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

using K = KeyPress;

// The text of a key without a character: a null character, then the scan code, so ext(72) is 0 and
// 72. The braces give a length of two, where a C string would end at the null.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

struct KeysTest : ::testing::Test {
    // Declared before con, which is built on it and must be destroyed first.
    HeadlessPlatform platform;
    Console con{platform};
    // Gives the text of k only when nothing is waiting; otherwise an earlier key comes out first.
    std::string deliver(K k) {
        platform.typeAhead(k);
        return con.readKey();
    }
};

TEST_F(KeysTest, KeyTextsWithTheGameFunctionKeys) {
    // With an empty text a function key gives its scan code, as F3 does below with ext(61).
    for (int n = 1; n <= 10; ++n) con.assignFunctionKey(n, "");
    con.assignFunctionKey(1, key_text::kF1);
    con.assignFunctionKey(2, key_text::kF2);
    con.assignFunctionKey(5, key_text::kF5);
    const std::pair<K, std::string> cases[] = {
        {K{'7', 8}, "7"},        {keys::kEnter, "\r"},    {keys::kBackspace, "\b"}, {keys::kEsc, "\x1B"},
        {keys::kSpace, " "},     {K{'a', 30}, "a"},       {keys::f(1), "\xC9"},     {keys::f(2), "\xCA"},
        {keys::f(5), "\xCD"},    {keys::f(3), ext(61)},   {keys::f(4), ext(62)},    {keys::f(10), ext(68)},
        {keys::f(11), ext(133)}, {keys::f(12), ext(134)}, {keys::kUp, ext(72)},     {keys::kDown, ext(80)},
        {keys::kLeft, ext(75)},  {keys::kRight, ext(77)}, {keys::kHome, ext(71)},   {keys::kEnd, ext(79)},
        {keys::kPgUp, ext(73)},  {keys::kPgDn, ext(81)},  {keys::kIns, ext(82)},    {keys::kDel, ext(83)},
        {K{0, 84}, ext(84)},  // Shift+F1
    };
    for (const auto& [key, text] : cases) {
        SCOPED_TRACE(static_cast<int>(key.scan));
        EXPECT_EQ(deliver(key), text);
    }
    EXPECT_EQ(con.readKey(), "");
}

TEST_F(KeysTest, AFunctionKeyTextIsDeliveredBeforeLaterKeys) {
    con.assignFunctionKey(3, "RUN");
    platform.typeAhead(keys::f(3));
    platform.typeAhead(K{'x', 45});
    std::string got;
    // An empty text means that nothing is waiting and ends the loop; the pieces are joined,
    // however many characters each call returns.
    for (std::string k; !(k = con.readKey()).empty();) got += k;
    EXPECT_EQ(got, "RUNx");
}

TEST_F(KeysTest, FunctionKeyTextsKeepFifteenCharacters) {
    // Twenty characters go in; "a" to "o", the first fifteen, come back.
    con.assignFunctionKey(4, "abcdefghijklmnopqrst");
    platform.typeAhead(keys::f(4));
    std::string got;
    for (std::string k; !(k = con.readKey()).empty();) got += k;
    EXPECT_EQ(got, "abcdefghijklmno");
    EXPECT_THROW(con.assignFunctionKey(11, "x"), ProgramError);
}

TEST_F(KeysTest, TheTypeAheadQueueHoldsFifteenKeys) {
    // Of 40 keys typed with none read between, 25 are lost; i % 26 keeps the characters within a
    // to z.
    for (int i = 0; i < 40; ++i) platform.typeAhead(K{static_cast<std::uint8_t>('a' + i % 26), 0});
    int n = 0;
    while (!con.readKey().empty()) ++n;
    EXPECT_EQ(n, 15);
}

TEST_F(KeysTest, RefuseKeyBeepsOnceAndDiscardsTypeAhead) {
    platform.typeAhead(K{'1', 0});
    platform.typeAhead(K{'2', 0});
    con.refuseKey();
    // One beep for the refusal, not one for each of the two keys discarded.
    EXPECT_EQ(platform.bellCount(), 1);
    EXPECT_EQ(con.readKey(), "");
}

TEST_F(KeysTest, WaitForKeyBlocksUntilAScriptedKeyAndEndsWithInput) {
    platform.scriptPause(5000);
    platform.scriptText("q");
    EXPECT_EQ(con.waitForKey(), "q");
    // The pause of 5000 ms is exactly 5,000,000,000 ns on the platform's clock.
    EXPECT_EQ(platform.nowNs(), 5'000'000'000);
    // The script is used up, so the wait throws instead of blocking for good.
    EXPECT_THROW(con.waitForKey(), InputEnded);
}

}  // namespace
}  // namespace zel
