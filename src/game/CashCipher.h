#pragma once
// The cipher of the one enciphered save value, the cash: Triple-DES (two-key, ECB, PKCS#7 padding) under the MD5
// digest of the UTF-8 pass phrase, written as standard Base64 with "=" padding. Saves made by earlier versions of
// the game must keep reading, so nothing of this may change.
//
// The pass phrase is the deployment setting "cashPassPhrase"; it is a secret of sorts, so nothing here logs it, nor
// a key, nor a plaintext.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KelProject {

class CashCipher {
public:
    using Key = std::array<std::uint8_t, 16>;

    // The pass phrase of this deployment (the shipped default when the setting is absent).
    static std::string PassPhrase();
    // MD5 of the UTF-8 bytes of the pass phrase: the 16-byte two-key Triple-DES key.
    static Key DeriveKey(std::string_view passPhrase);

    // Base64 of the enciphered UTF-8 bytes of `plain`; nullopt only if the crypto library refuses to work.
    static std::optional<std::string> Encipher(std::string_view plain, const Key& key);
    // The plaintext of a Base64 cipher text; nullopt for text that is not Base64, a length that is not whole
    // blocks, or a padding that does not check out (a wrong key usually shows up so).
    static std::optional<std::string> Decipher(std::string_view base64, const Key& key);

    // Standard Base64 with "=" padding.
    static std::string Base64Encode(std::span<const std::uint8_t> bytes);
    // Strict standard Base64: white space is skipped, the rest must be whole quartets of the alphabet with at most
    // two "=" at the very end. Nullopt otherwise.
    static std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);
};

} // namespace KelProject
