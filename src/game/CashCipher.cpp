/*
 * Turns text into Base64 cipher text and back. Encipher passes the bytes through RunCipher and
 * then Base64Encode; Decipher undoes the two steps in reverse order and checks the length between
 * them. The key is an argument of both, so PassPhrase and DeriveKey are separate steps, and no
 * state is kept between calls. A failure in either step comes back to the caller as nullopt.
 */
#include "game/CashCipher.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/platform/Settings.h"

namespace KelProject {

namespace {

constexpr std::string_view kPassPhraseSetting = "cashPassPhrase";
// What the game shipped with; saves made before the setting existed are enciphered under it.
constexpr std::string_view kDefaultPassPhrase = "640215#?qwe";

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: 'A' gives 0, 'a' gives 26, '0' gives 52. Other characters give -1, '='
// among them, which is why the decoder handles padding before it calls this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBase64Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Lets CtxPtr free the OpenSSL context on every return path of RunCipher.
struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// One whole Triple-DES pass (EDE with K3 = K1, ECB, PKCS#7) over `in`; nullopt on any library refusal,
// which for decryption includes a bad padding.
std::optional<std::vector<std::uint8_t>> RunCipher(std::span<const std::uint8_t> in, const CashCipher::Key& key,
                                                   bool encrypt) {
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    // DES-EDE (two keys) lives in OpenSSL 3's default provider; only single DES moved to the legacy one.
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);
    // Padding adds 1 to 8 bytes, so 5 bytes become 8 and 8 become 16; the 16 spare bytes leave
    // room for that.
    std::vector<std::uint8_t> out(in.size() + 16);
    int written = 0;
    int total = 0;
    // Empty input goes straight to the final step, which still writes one whole block of padding
    // when enciphering.
    if (!in.empty()) {
        if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) != 1)
            return std::nullopt;
        total = written;
    }
    // Writes behind the bytes Update produced: the last padded block when enciphering, or the last
    // block without its padding when deciphering.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &written) != 1) return std::nullopt;
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

} // namespace

std::string CashCipher::PassPhrase() {
    const auto& settings = dg::DeploymentSettings::Instance();
    if (!settings.Has(kPassPhraseSetting)) return std::string(kDefaultPassPhrase);
    return settings.GetString(kPassPhraseSetting);
}

CashCipher::Key CashCipher::DeriveKey(std::string_view passPhrase) {
    Key key{};
    unsigned int length = 0;
    unsigned char digest[EVP_MAX_MD_SIZE];
    if (EVP_Digest(passPhrase.data(), passPhrase.size(), digest, &length, EVP_md5(), nullptr) == 1 &&
        length == key.size())
        for (std::size_t i = 0; i < key.size(); ++i) key[i] = digest[i];
    return key;
}

std::optional<std::string> CashCipher::Encipher(std::string_view plain, const Key& key) {
    // A view of the caller's characters, not a copy, so plain must stay alive until RunCipher
    // returns.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    auto cipher = RunCipher(bytes, key, true);
    if (!cipher) return std::nullopt;
    return Base64Encode(*cipher);
}

std::optional<std::string> CashCipher::Decipher(std::string_view base64, const Key& key) {
    auto cipher = Base64Decode(base64);
    // An empty or partial block cannot hold a padded plaintext; refuse it before the library sees it.
    if (!cipher || cipher->empty() || cipher->size() % 8 != 0) return std::nullopt;
    auto plain = RunCipher(*cipher, key, false);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string CashCipher::Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole quartets: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Packs three bytes into 24 bits and cuts them into four sextets: 4D 61 6E gives 19, 22, 5
        // and 46, written TWFu.
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // A single byte fills two characters, the second completed with zero bits: 4D gives 19 and
        // 16, written TQ==.
        std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        // Two bytes fill three characters: 4D 61 gives 19, 22 and 4, written TWE=.
        std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> CashCipher::Base64Decode(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBase64Space(c)) compact += c;
    // Tested after white space is dropped, so wrapped text passes; empty text passes too and
    // decodes to no bytes.
    if (compact.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(compact.size() / 4 * 3);
    for (std::size_t q = 0; q < compact.size(); q += 4) {
        bool last = q + 4 == compact.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = compact[q + k];
            if (c == '=') {
                // Padding only in the last quartet, only in its last two places, and nothing after it.
                if (!last || k < 2) return std::nullopt;
                ++pad;
                // Shifts in zero bits so the real ones keep their places: TQ== ends as 4D0000, and
                // with two pads only its top byte is output.
                v <<= 6;
                continue;
            }
            if (pad > 0) return std::nullopt;
            int s = Sextet(c);
            if (s < 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(s);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(v >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(v));
    }
    return out;
}

} // namespace KelProject
