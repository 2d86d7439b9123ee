// The device id: its two parts, their shapes, and the byte steps between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "engine/time/Clock.h"
#include "foundation/KelUtil.h"

namespace {

using KelProject::KelUtil;
using UDID = KelProject::KelUtil::UDID;

// Pins down the device id from its parts to its final form: a text made of the time and a random
// number, the bytes taken from it, and the base 36 and base 62 encodings. Most tests call one step
// with fixed input and compare exact results. The one that needs a known time installs a manual
// clock, which is global and so is removed after every test.
class UdidTest : public ::testing::Test {
protected:
    void TearDown() override { dg::Clock::SetCurrent(nullptr); }
};

TEST_F(UdidTest, TheRandomPartIsTwoDashedUpperCaseHexNumbers) {
    // 2024-06-01 00:00:00 UTC is 1717200000 s after 1970; the count starts 8 hours later.
    auto clock = std::make_shared<dg::ManualClock>(*dg::DateTime::FromParts(2024, 6, 1));
    // The clock must be in place before the id is made, because the first number is taken from the
    // current time.
    dg::Clock::SetCurrent(clock);
    const std::string id = UDID::GetUniqueID();
    // A match at position 0 means that the id starts with this text.
    ASSERT_EQ(id.rfind("-6659F400-", 0), 0u) << id; // 1717200000 - 28800 = 0x6659F400
    EXPECT_EQ(std::count(id.begin(), id.end(), '-'), 2);
    // The prefix "-6659F400-" is 10 characters long, so the random number starts at index 10. As a
    // 32-bit value it has at most 8 hex digits.
    const std::string random = id.substr(10);
    EXPECT_FALSE(random.empty());
    EXPECT_LE(random.size(), 8u);
    // isxdigit accepts small letters too, so those are ruled out separately.
    EXPECT_TRUE(std::all_of(random.begin(), random.end(), [](char c) { return std::isxdigit(c) && !std::islower(c); }));
}

TEST_F(UdidTest, FormatCases) {
    struct Case { const char* name; std::int64_t seconds; std::int32_t random; const char* expected; };
    // The seconds are 64 bits wide, so -1 prints as sixteen F digits, and 0x80000000, one more
    // than a signed 32-bit number can hold, stays positive.
    const Case cases[] = {
        {"no leading zeros", 0x1A2B, 255, "-1A2B-FF"},
        {"zero reads 0", 0, 0, "-0-0"},
        {"past 2038 the seconds keep counting", 0x80000000LL, 999999999, "-80000000-3B9AC9FF"},
        {"before the epoch: two's complement", -1, 1, "-FFFFFFFFFFFFFFFF-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(UDID::FormatUniqueID(c.seconds, c.random), c.expected) << c.name;
}

TEST_F(UdidTest, TheUserIdTakesTheHashBytesAndTheReversedTail) {
    struct Case {
        const char* name;
        std::int64_t ms;
        const char* unique;
        std::vector<std::uint8_t> bytes; // what the id encodes
    };
    // In the first case the high half of the milliseconds, 1, is folded into the low half 12345678
    // to give 12345679, which is written lowest byte first as 79 56 34 12. The last byte of the
    // decoded text, FF, follows.
    const Case cases[] = {
        // 8 bytes decoded: k = 1, the last byte only.
        {"usual eight bytes", 0x0000000112345678LL, "-6659F400-3B9AC9FF", {0x79, 0x56, 0x34, 0x12, 0xFF}},
        // 9 bytes (odd digit count reads with a leading zero): still k = 1.
        {"nine bytes", 1, "-6659F0C0AB-3B9AC9F", {1, 0, 0, 0, 0x9F}},
        // 10 bytes: k = 2, the last two reversed.
        {"ten bytes", 1, "-0102030405-060708090A", {1, 0, 0, 0, 0x0A, 0x09}},
    };
    for (const Case& c : cases) {
        // The expected text is built with ToBase36 itself, so this checks only the choice and
        // order of bytes. The encoding has its own test below.
        EXPECT_EQ(UDID::BuildUserID(c.ms, c.unique), KelUtil::ToBase36(c.bytes)) << c.name;
    }
}

TEST_F(UdidTest, OneIdPerRunAndItsShape) {
    const std::string& first = UDID::deviceUniqueID();
    EXPECT_EQ(UDID::deviceUniqueID(), first);
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(std::all_of(first.begin(), first.end(), [](char c) { return std::isdigit(c) || std::islower(c); }));
}

TEST_F(UdidTest, BaseEncodingsKeepLeadingZerosApart) {
    struct Case { std::vector<std::uint8_t> bytes; const char* base36; const char* base62; };
    // A leading zero byte becomes one "0", so 0, 0, 1 reads "001". For 256, 7 * 36 + 4 gives "74"
    // and 4 * 62 + 8 gives "48".
    const Case cases[] = {
        {{}, "", ""},
        {{0}, "0", "0"},
        {{0, 0, 1}, "001", "001"},
        {{1, 0}, "74", "48"},      // 256
        {{0xFF, 0xFF}, "1ekf", "H31"}, // 65535
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KelUtil::ToBase36(c.bytes), c.base36);
        EXPECT_EQ(KelUtil::ToBase62(c.bytes), c.base62);
    }
    // An odd number of digits is read as if a zero stood in front, so "abc" becomes 0A BC.
    EXPECT_EQ(KelUtil::HexToBytes("abc"), (std::vector<std::uint8_t>{0x0A, 0xBC}));
}

} // namespace
