#pragma once
// The game's shared helpers. This part holds the device id; the rest of the helpers join this class.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KelProject {

class KelUtil {
public:
    // A short pseudo-unique id for this device, from the clock and a random number, made at most once a run.
    // The profile copies it on creation; from then on the id lives in the save.
    class UDID {
    public:
        // The id of this run, made on first use.
        static const std::string& deviceUniqueID();
        static void computeDeviceUniqueID();
        // A new id: a 32-bit hash of the milliseconds since 2014-01-01 (local), then the reversed tail of the
        // random text part, in base 36.
        static std::string GenUserID();
        // "-" + seconds since 1970-01-01 08:00 UTC + "-" + a random number below 10^9, both in upper-case
        // hexadecimal; written to the debug log.
        static std::string GetUniqueID();
        // The first Ethernet interface's hardware address in base 62; empty when there is none.
        static std::string GetMacAddress();
        static std::string GetPlatform() { return ""; }

        // The pure steps of the two ids, for tests. Seconds are 64-bit: 32 bits run out in 2038.
        static std::string FormatUniqueID(std::int64_t seconds, std::int32_t random);
        static std::string BuildUserID(std::int64_t milliseconds, std::string_view uniqueId);
    };

    // Hexadecimal text to bytes, two digits a byte; an odd count reads as if led by a "0". Other characters
    // count as 0.
    static std::vector<std::uint8_t> HexToBytes(std::string_view hex);
    // Bytes as one big-endian number in base 36 ("0-9a-z") or base 62 ("0-9A-Za-z"); each leading zero byte
    // gives one "0", so different byte strings never share a text.
    static std::string ToBase36(std::span<const std::uint8_t> bytes);
    static std::string ToBase62(std::span<const std::uint8_t> bytes);
};

} // namespace KelProject
