#include "engine/prefs/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

namespace dg {

namespace {

// The owner's process id as the file holds it, or "" when it holds none (a copy that died between lock and write).
std::string ReadOwner(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return {};
    std::string_view owner(text, static_cast<std::size_t>(n));
    while (!owner.empty() && (owner.back() == '\n' || owner.back() == '\0')) owner.remove_suffix(1);
    return std::string(owner);
}

} // namespace

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error) {
    Release();
    const std::filesystem::path file = folder / kFileName;
    // Close-on-exec: a browser or mail program started by the game must not keep the folder locked after it quits.
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot open {} ({})", file.string(), std::strerror(errno));
        return Result::Failed;
    }
    int rc;
    do rc = flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int cause = errno;
        const std::string owner = ReadOwner(fd);
        close(fd);
        if (cause == EWOULDBLOCK) {
            error = owner.empty() ? fmt::format("{} is in use by another running copy", folder.string())
                                  : fmt::format("{} is in use by another running copy (process {})", folder.string(),
                                                owner);
            return Result::HeldElsewhere;
        }
        error = fmt::format("cannot lock {} ({})", file.string(), std::strerror(cause));
        return Result::Failed;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // The id is only for the message: a lock whose id could not be written still locks.
    if (ftruncate(fd, 0) == 0) (void)!pwrite(fd, pid.data(), pid.size(), 0);
    fd_ = fd;
    return Result::Taken;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    close(fd_); // closing the only descriptor of the open file drops its lock
    fd_ = -1;
}

} // namespace dg
