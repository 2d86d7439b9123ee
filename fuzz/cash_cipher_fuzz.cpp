// The stored cash's cipher text through the decipher (Base64, then Triple-DES under the deployment's key), and
// back: whatever deciphers must encipher to a text that deciphers to the same plaintext, and the bytes of Base64
// that decodes must come back from their own encoding.
#include <cstdlib>
#include <string>

#include "game/CashCipher.h"
#include "support/FuzzSupport.h"

using KelProject::CashCipher;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static const CashCipher::Key key = CashCipher::DeriveKey(CashCipher::PassPhrase());
    const std::string_view text = fuzz::AsText(data, size);
    if (auto bytes = CashCipher::Base64Decode(text)) {
        auto again = CashCipher::Base64Decode(CashCipher::Base64Encode(*bytes));
        if (!again || *again != *bytes) std::abort();
    }
    if (auto plain = CashCipher::Decipher(text, key)) {
        auto again = CashCipher::Encipher(*plain, key);
        if (!again) std::abort();
        auto back = CashCipher::Decipher(*again, key);
        if (!back || *back != *plain) std::abort();
    }
    return 0;
}
