/*
 * Gives a fuzz process its own folder tree on disk and points the engine's asset and data paths
 * into it. The folder is made on first use, and the set-up and the linking each run once behind a
 * function-local static, so a target can call them for every input. Linking runs the set-up first,
 * because the links go into the asset folder made there.
 */
#include "support/FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fuzz {
namespace {

struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        path = std::filesystem::temp_directory_path() / ("deadgaze-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        // Removes the links to shipped assets but not what they point to; the error code keeps a
        // failure from throwing out of the destructor.
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

const std::filesystem::path& Scratch() {
    static ScratchFolder folder;
    return folder.path;
}

void Setup() {
    static const bool done = [] {
        dg::Debug::SetEchoToStderr(false);
        std::filesystem::create_directories(Scratch() / "assets");
        std::filesystem::create_directories(Scratch() / "data");
        dg::Resources::SetAssetRoot(Scratch() / "assets");
        dg::Resources::SetPersistentDataPath(Scratch() / "data");
        return true;
    }();
    (void)done;
}

void LinkShippedAssets(std::string_view except) {
    // Only the first call's `except` counts; later calls do nothing.
    static const bool done = [except] {
        Setup();
        for (const auto& entry : std::filesystem::directory_iterator(DEADGAZE_SOURCE_DIR "/assets")) {
            if (entry.path().filename() == except) continue;
            std::error_code ec;
            // A name already present in the scratch assets stays as it is, since the error is
            // ignored.
            std::filesystem::create_directory_symlink(entry.path(), Scratch() / "assets" / entry.path().filename(), ec);
        }
        return true;
    }();
    (void)done;
}

std::filesystem::path WriteScratch(const std::filesystem::path& relative, std::string_view bytes) {
    std::filesystem::path file = Scratch() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream closes on return, so the caller can open the file at once.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

} // namespace fuzz
