#include "engine/platform/OSBridge.h"

#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace dg {

namespace {
bool g_reachable = false;
bool g_openLinks = false;
std::vector<std::string> g_opened;
} // namespace

bool OSBridge::InternetReachable() { return g_reachable; }
void OSBridge::SetInternetReachable(bool reachable) { g_reachable = reachable; }
void OSBridge::SetOpenLinks(bool open) { g_openLinks = open; }
const std::vector<std::string>& OSBridge::OpenedUrls() { return g_opened; }

void OSBridge::OpenURL(const std::string& url) {
    g_opened.push_back(url);
    if (!g_openLinks || url.empty()) return;
    // Only web and mail links reach the desktop: a link from a table or a download must not name a file or
    // start with "-" and be read as an option of xdg-open.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0 && url.rfind("mailto:", 0) != 0) {
        Debug::LogWarning("A link that is not a web or mail link was not opened");
        return;
    }
    // No shell: the link is one argument of xdg-open, whatever it holds.
    std::string program = "xdg-open";
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
        // Reaped in the background: the game does not wait for the desktop.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    }
}

void OSBridge::Reset() {
    g_reachable = false;
    g_openLinks = false;
    g_opened.clear();
}

} // namespace dg
