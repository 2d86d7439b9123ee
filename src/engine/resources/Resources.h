#pragma once
// Resource lookup by relative path: the asset root, the downloaded data bundle and the persistent data folder.
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dg {

class Resources {
public:
    // True for a path the game may ask for: relative, '/'-separated, no "..", no backslash, no NUL, not empty.
    // A refused path logs an error naming it.
    static bool IsSafePath(std::string_view path);

    static void SetAssetRoot(const std::filesystem::path& root); // default "assets"
    static const std::filesystem::path& AssetRoot();

    // Finds the file of a resource path without extension: the first existing of .txt .tsv .json .xml .bytes,
    // or the path itself when it already names an existing file. Empty when absent or refused.
    static std::optional<std::filesystem::path> FindFile(std::string_view path);
    // Finds a file with one of the given extensions (each with its dot, e.g. ".json").
    static std::optional<std::filesystem::path> FindFile(std::string_view path, const std::vector<std::string>& extensions);

    // Text of a text resource; nullopt when it is absent or refused (no log line for absent: callers decide).
    static std::optional<std::string> LoadText(std::string_view path);
    // Raw bytes of a resource file found as FindFile does.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view path);

    // The downloaded data bundle (a zip archive). While one is set, a table whose path's last segment names an
    // entry of the bundle is read from the bundle instead of the built-in text.
    static bool SetDataBundle(const std::filesystem::path& zipFile); // false (and an error line) if unreadable
    static void ClearDataBundle();
    static bool HasDataBundle();
    // The bundle's text for the last segment of a path, if the bundle has such an entry.
    static std::optional<std::string> LoadBundleText(std::string_view path);
    // The text a configuration table should read: the bundle's entry when present, else the built-in text.
    static std::optional<std::string> LoadTableText(std::string_view path);

    // Drops every cached asset that nothing else holds any more (templates, materials, meshes, textures), and
    // answers how many went. A held asset stays, so loading it again still gives the same object.
    static std::size_t UnloadUnusedAssets();
    // An asset cache's pruner: drops its unused entries and answers how many. The caches register themselves.
    static bool AddUnloader(std::function<std::size_t()> pruner);
    // Erases the entries of a cache of shared assets that only the cache holds.
    template <class Map>
    static std::size_t PruneUnused(Map& cache) {
        std::size_t dropped = 0;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
        return dropped;
    }

    // The persistent data folder: --data-dir when given, else $XDG_DATA_HOME/deadgaze (or ~/.local/share/deadgaze).
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static std::filesystem::path PersistentDataPath(); // created on first use
};

} // namespace dg
