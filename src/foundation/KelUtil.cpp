/*
 * Builds the device id and converts between hexadecimal text, bytes and larger bases. The first
 * call of deviceUniqueID runs GenUserID, which hands the clock's milliseconds and the text from
 * GetUniqueID to BuildUserID; that packs both into bytes and writes them in base 36. Clock and
 * random reads stay in GenUserID and GetUniqueID, so FormatUniqueID and BuildUserID depend on
 * their arguments alone. GetMacAddress stands apart from this path and reads the network entries
 * under /sys.
 */
#include "foundation/KelUtil.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/time/Clock.h"
#include "engine/util/Numbers.h"
#include "engine/util/SystemRandom.h"
#include "engine/util/Text.h"
#include "foundation/CDebug.h"

namespace KelProject {

namespace {

std::string& CachedId() {
    static std::string id;
    return id;
}

std::string Hex(std::uint64_t v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The loop below writes nothing for 0, so zero needs its own digit.
    if (v == 0) return "0";
    std::string out;
    while (v) {
        out.push_back(kDigits[v & 0xF]);
        v >>= 4;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

std::string ToBase(std::span<const std::uint8_t> bytes, std::string_view alphabet) {
    const std::uint32_t base = static_cast<std::uint32_t>(alphabet.size());
    // Leading zero bytes add nothing to the number and would vanish in the division, so they are
    // counted here and written back as digits at the end: {0, 0, 5} gives "005".
    std::size_t zeros = 0;
    while (zeros < bytes.size() && bytes[zeros] == 0) ++zeros;
    // Long division of the big-endian number by the base, digit by digit.
    std::vector<std::uint8_t> number(bytes.begin() + static_cast<std::ptrdiff_t>(zeros), bytes.end());
    std::string digits;
    while (!number.empty()) {
        std::uint32_t remainder = 0;
        std::vector<std::uint8_t> quotient;
        quotient.reserve(number.size());
        for (std::uint8_t b : number) {
            // The remainder is below the base, so acc / base stays below 256 and fits the byte.
            const std::uint32_t acc = (remainder << 8) | b;
            const std::uint8_t q = static_cast<std::uint8_t>(acc / base);
            remainder = acc % base;
            // Dropping leading zeros shortens the number until it is empty, which ends the outer
            // loop. In base 36, {1, 0} (256) gives digit 4 and quotient {7}, then digit 7 and
            // nothing left: "74" once reversed.
            if (!quotient.empty() || q != 0) quotient.push_back(q);
        }
        digits.push_back(alphabet[remainder]);
        number = std::move(quotient);
    }
    digits.append(zeros, alphabet[0]);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace

std::vector<std::uint8_t> KelUtil::HexToBytes(std::string_view hex) {
    std::string digits(hex);
    // Pads on the left so the value is kept: "ABC" becomes 0A BC.
    if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
    std::vector<std::uint8_t> out(digits.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
    }
    return out;
}

std::string KelUtil::ToBase36(std::span<const std::uint8_t> bytes) {
    return ToBase(bytes, "0123456789abcdefghijklmnopqrstuvwxyz");
}

std::string KelUtil::ToBase62(std::span<const std::uint8_t> bytes) {
    return ToBase(bytes, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
}

const std::string& KelUtil::UDID::deviceUniqueID() {
    // An empty text marks the id as not made yet. The returned reference is to the cached text
    // itself, so a later computeDeviceUniqueID changes what its holders see.
    if (CachedId().empty()) computeDeviceUniqueID();
    return CachedId();
}

void KelUtil::UDID::computeDeviceUniqueID() { CachedId() = GenUserID(); }

std::string KelUtil::UDID::FormatUniqueID(std::int64_t seconds, std::int32_t random) {
    // Two's complement for a negative count, as the hexadecimal format of a signed number gives.
    std::string id = "-";
    id += Hex(static_cast<std::uint64_t>(seconds));
    id += '-';
    id += Hex(static_cast<std::uint32_t>(random));
    return id;
}

std::string KelUtil::UDID::GetUniqueID() {
    // Starting at 08:00 makes the count 28800 lower than Unix time.
    const dg::DateTime epoch = *dg::DateTime::FromParts(1970, 1, 1, 8, 0, 0);
    const double seconds = (dg::Clock::Current()->NowUtc() - epoch).TotalSeconds();
    // Rounded to whole seconds first, ties to even (2.5 gives 2), so the truncation has no
    // fraction left to cut.
    const std::int64_t s = dg::FloatToInt64Trunc(dg::RoundHalfEven(seconds));
    dg::SystemRandom fresh;
    const std::string id = FormatUniqueID(s, fresh.Next(0, 1000000000));
    CDebug::Log("Generated Unique ID: " + id);
    return id;
}

std::string KelUtil::UDID::BuildUserID(std::int64_t milliseconds, std::string_view uniqueId) {
    const auto m = static_cast<std::uint64_t>(milliseconds);
    // Folds the upper half into the lower, so time past 2^32 milliseconds still affects the hash.
    // Its low byte is stored first and thus leads the base 36 number.
    const std::uint32_t hash = static_cast<std::uint32_t>(m) ^ static_cast<std::uint32_t>(m >> 32);
    std::vector<std::uint8_t> id = {static_cast<std::uint8_t>(hash), static_cast<std::uint8_t>(hash >> 8),
                                    static_cast<std::uint8_t>(hash >> 16), static_cast<std::uint8_t>(hash >> 24)};
    const std::string hex = dg::ToLowerAscii(dg::ReplaceAll(uniqueId, "-", ""));
    const std::vector<std::uint8_t> u = HexToBytes(hex);
    // A fifth of the bytes, rounded down: 16 hexadecimal digits make 8 bytes, of which only the
    // last is added. Fewer than 5 bytes add none.
    const std::size_t k = u.size() / 5;
    for (std::size_t i = 0; i < k; ++i) id.push_back(u[u.size() - 1 - i]);
    return ToBase36(id);
}

std::string KelUtil::UDID::GenUserID() {
    const dg::DateTime since = *dg::DateTime::FromParts(2014, 1, 1);
    const dg::TimeSpan elapsed = dg::Clock::Current()->NowLocal() - since;
    const std::int64_t ms = elapsed.Ticks() / dg::TimeSpan::TicksPerMillisecond;
    return BuildUserID(ms, GetUniqueID());
}

std::string KelUtil::UDID::GetMacAddress() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> interfaces;
    // With the error code, a directory that cannot be opened gives no entries, and so an empty
    // result, instead of an exception.
    for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) interfaces.push_back(entry.path());
    // Directory order is unspecified; sorting makes the choice repeatable when several interfaces
    // qualify.
    std::sort(interfaces.begin(), interfaces.end());
    for (const fs::path& dir : interfaces) {
        std::ifstream typeFile(dir / "type");
        int type = 0;
        if (!(typeFile >> type) || type != 1) continue; // 1: Ethernet
        std::ifstream addressFile(dir / "address");
        std::string address;
        if (!(addressFile >> address)) continue;
        std::vector<std::uint8_t> bytes = HexToBytes(dg::ReplaceAll(address, ":", ""));
        if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; })) continue; // loopback-like
        return ToBase62(bytes);
    }
    return "";
}

} // namespace KelProject
