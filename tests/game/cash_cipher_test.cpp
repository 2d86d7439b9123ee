// The cash cipher must read every save the game ever wrote: these vectors are what the shipped game stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "game/CashCipher.h"
#include "game/KelSystem.h"
#include "support/EngineFixture.h"

using KelProject::CashCipher;
using KelProject::KelSystem;

namespace {

// Checks the cash cipher against fixed vectors in both directions: a pass phrase gives a key, and
// the key turns digits into Base64 text and back. Damaged input must come back as an empty result,
// and Base64 is also tested alone. The last test goes through KelSystem, whose key follows the
// pass phrase in the deployment settings, so those settings must be loaded before it enciphers
// anything. Hex only makes a key readable for comparison.
std::string Hex(const CashCipher::Key& key) {
    std::string out;
    // Two hex digits and the terminating zero for each byte.
    char buffer[3];
    for (auto b : key) {
        std::snprintf(buffer, sizeof buffer, "%02x", b);
        out += buffer;
    }
    return out;
}

// Derived once, on first use. The static object outlives the tests, so the case tables can hold
// pointers to it.
const CashCipher::Key& ShippedKey() {
    static const CashCipher::Key key = CashCipher::DeriveKey("640215#?qwe");
    return key;
}

} // namespace

TEST(CashCipher, ShippedPassPhraseGivesTheShippedKeyAndCipherTexts) {
    EXPECT_EQ(Hex(ShippedKey()), "3dbd7ef0a356d6d24f18225576cd78fb");
    struct Case {
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0", "0rVK6ztLtgc="},
        {"500", "9tWjQvAa1OY="},
        {"12345678", "ogrUV3bruHjhj/neiuo6TQ=="},
    };
    for (const auto& c : cases) {
        // An empty result turns into a text that matches no case, so a failure is reported as a
        // mismatch and the loop goes on.
        EXPECT_EQ(CashCipher::Encipher(c.plain, ShippedKey()).value_or("<failed>"), c.cipher) << c.plain;
        EXPECT_EQ(CashCipher::Decipher(c.cipher, ShippedKey()).value_or("<failed>"), c.plain) << c.cipher;
    }
}

TEST(CashCipher, CipherLengthFollowsTheDigitCount) {
    // 1-7 digits fill one block, 8-15 two, 16-19 three (the padding always adds at least one byte).
    struct Case {
        std::string plain;
        // Blocks are 8 bytes, and Base64 writes 4 characters for every 3 bytes begun: 8 bytes give
        // 12, 16 give 24 and 24 give 32. The minus sign takes a byte too, so the longest value has
        // 20 characters and still fits three blocks.
        std::size_t base64Length;
    } cases[] = {
        {"7", 12},
        {"1234567", 12},
        {"12345678", 24},
        {"123456789012345", 24},
        {"1234567890123456", 32},
        {"9223372036854775807", 32},
        {"-9223372036854775808", 32},
    };
    for (const auto& c : cases) {
        auto cipher = CashCipher::Encipher(c.plain, ShippedKey());
        // Stops here on failure, since the lines below dereference the result.
        ASSERT_TRUE(cipher) << c.plain;
        EXPECT_EQ(cipher->size(), c.base64Length) << c.plain;
        EXPECT_EQ(CashCipher::Decipher(*cipher, ShippedKey()).value_or("<failed>"), c.plain) << c.plain;
    }
}

TEST(CashCipher, TextThatDoesNotDecipherFailsWithoutHarm) {
    auto otherKey = CashCipher::DeriveKey("another phrase");
    struct Case {
        const char* name;
        std::string text;
        // The key varies by case because a single 8-byte block has no room to name its key; a
        // wrong one shows in the padding after deciphering. The other cases fail earlier, on the
        // Base64 form or the block length, except the last, which is one whole block with bad
        // padding.
        const CashCipher::Key* key;
    } cases[] = {
        {"empty", "", &ShippedKey()},
        {"not base64 characters", "0rVK6ztL*gc=", &ShippedKey()},
        {"length not a multiple of four", "0rVK6ztLtgc", &ShippedKey()},
        {"padding inside the text", "0rVK=ztLtgc=", &ShippedKey()},
        {"three padding characters", "0rVK6ztLt===", &ShippedKey()},
        {"not whole cipher blocks", "AAAA", &ShippedKey()},
        {"plain digits", "500", &ShippedKey()},
        {"wrong key gives a bad padding", "0rVK6ztLtgc=", &otherKey},
        {"a valid block that is not padded", "AAAAAAAAAAA=", &ShippedKey()},
    };
    for (const auto& c : cases) EXPECT_FALSE(CashCipher::Decipher(c.text, *c.key)) << c.name;
}

TEST(CashCipher, Base64MatchesTheStandardAlphabetAndPadding) {
    struct Case {
        // One, two and three bytes cover two, one and no padding characters. The high bytes reach
        // the end of the alphabet and would go wrong if they were treated as signed.
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe\xfd", "//79"},
    };
    for (const auto& c : cases) {
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(CashCipher::Base64Encode(bytes), c.text);
        auto back = CashCipher::Base64Decode(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.bytes) << c.text;
    }
    // White space inside is skipped, as the runtime the saves come from did.
    auto spaced = CashCipher::Base64Decode(" Zm9v\r\nYg== ");
    ASSERT_TRUE(spaced);
    EXPECT_EQ(std::string(spaced->begin(), spaced->end()), "foob");
}

class CashCipherSettings : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    }
    void TearDown() override {
        // The settings are a single shared instance, so the default ones are put back before the
        // next test.
        dg::DeploymentSettings::Instance().Load(std::filesystem::path());
        EngineTest::TearDown();
    }
    testing_support::TempDir dir;
};

TEST_F(CashCipherSettings, TheDeploymentPassPhraseKeysTheCashAndIsNeverLogged) {
    ASSERT_TRUE(dg::DeploymentSettings::Instance().Load(std::filesystem::path()));
    // The default settings must give the same texts as the vectors above, which ties KelSystem to
    // the shipped pass phrase.
    EXPECT_EQ(KelSystem::Encypt("0"), "0rVK6ztLtgc=");
    EXPECT_EQ(KelSystem::Decypt("9tWjQvAa1OY=").value_or("<failed>"), "500");

    dir.Write("settings.json", R"({"cashPassPhrase": "a deployment of our own"})");
    ASSERT_TRUE(dg::DeploymentSettings::Instance().Load(dir.path() / "settings.json"));
    // Enciphered after the second load: a key kept from the first one would give the old text
    // again.
    std::string cipher = KelSystem::Encypt("0");
    EXPECT_NE(cipher, "0rVK6ztLtgc=");
    EXPECT_EQ(KelSystem::Decypt(cipher).value_or("<failed>"), "0");
    // Changing the pass phrase makes cash stored under the former one unreadable.
    EXPECT_FALSE(KelSystem::Decypt("0rVK6ztLtgc="));
    // Searches the log for both pass phrases, after two loads and a failed decipher have had their
    // chance to write one.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("640215"), std::string::npos) << line;
        EXPECT_EQ(line.find("a deployment of our own"), std::string::npos) << line;
    }
}
