#pragma once
// One running copy of the program per data folder.
//
// Two copies on one folder would each keep the store in memory and write it back in turn, so the one that saves
// last silently undoes the other's progress. The lock is an exclusive advisory lock (flock) on "instance.lock" in
// the folder: the kernel drops it when the process ends however it ends, so a crash never leaves the folder
// locked. The file holds the owner's process id, for the message a refused copy shows.
//
// Locks are per open file, not per process: a second lock object on the same folder is refused even in the same
// process, which is how tests play the second copy.
#include <filesystem>
#include <string>

namespace dg {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    enum class Result { Taken, HeldElsewhere, Failed };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock() { Release(); }

    // Takes the lock of `folder` (which must exist); on anything but Taken, `error` says why. Taking a lock
    // releases the one held before.
    Result Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace dg
