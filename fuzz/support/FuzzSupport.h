#pragma once
// What every fuzz target shares: a quiet log, a scratch folder of its own for files a reader takes from disk,
// and the game's engine world made empty again between inputs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// Once per process: the log stops echoing (a reader's error lines are expected here, thousands a second), and
// the asset root and the persistent data folder point into the scratch folder.
void Setup();
// A folder of this process's own under the system's temporary folder, removed when the process ends normally.
const std::filesystem::path& Scratch();
// Writes bytes to a file under the scratch folder (folders made as needed) and answers its full path.
std::filesystem::path WriteScratch(const std::filesystem::path& relative, std::string_view bytes);
// Links every folder of the shipped assets into the scratch asset root, except `except` (which the target fills
// itself), so that a fuzzed file can name the shipped templates, meshes and sounds as an authored one does.
void LinkShippedAssets(std::string_view except = "");
// The input as text (a view of the fuzzer's own buffer).
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace fuzz
