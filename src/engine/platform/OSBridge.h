#pragma once
// The operating system's services the game asks for, local and deterministic: there is no advertising id, links
// (mail, the store page) are recorded and handed to the desktop only when the program allows it (a windowed run),
// and the internet counts as unreachable unless the program or a test says otherwise. Every link asked for is
// recorded, for tests.
#include <string>
#include <vector>

namespace dg {

class OSBridge {
public:
    // The advertising id of the device: none on the desktop.
    static std::string AdvertisingId() { return ""; }
    // Whether the device reports any internet reachability.
    static bool InternetReachable();
    static void SetInternetReachable(bool reachable);
    // Opens a link (mailto:, https:) through the desktop when links may be opened; always recorded.
    static void OpenURL(const std::string& url);
    // The windowed program lets links reach the desktop; headless runs and tests never do.
    static void SetOpenLinks(bool open);
    static const std::vector<std::string>& OpenedUrls();
    // Forgets the recorded links and goes back to the defaults (offline, links kept to the record).
    static void Reset();
};

} // namespace dg
