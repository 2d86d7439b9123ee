// The values of a local save through the save loader, the cash's cipher text included. The input is the store's
// content, one key a line: "key<TAB>value", where a value "#i:<n>" is stored as an integer and "#f:<x>" as a
// float (so a key can hold a value of the wrong kind), any other value as text.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PlayerPrefs.h"
#include "support/FuzzSupport.h"
#include "support/ProfileRun.h"

using dg::PlayerPrefs;

namespace {

void Store(std::string_view key, std::string_view value) {
    if (value.starts_with("#i:")) {
        std::int32_t n = 0;
        std::from_chars(value.data() + 3, value.data() + value.size(), n);
        PlayerPrefs::SetInt(key, n);
    } else if (value.starts_with("#f:")) {
        float x = 0;
        std::from_chars(value.data() + 3, value.data() + value.size(), x);
        PlayerPrefs::SetFloat(key, x);
    } else {
        PlayerPrefs::SetString(key, value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    PlayerPrefs::Close();
    std::string_view text = fuzz::AsText(data, size);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        Store(line.substr(0, tab), line.substr(tab + 1));
    }
    (void)fuzz::LoadProfileFromStore();
    PlayerPrefs::Close();
    return 0;
}
