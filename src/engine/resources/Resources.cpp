#include "engine/resources/Resources.h"

#include <zip.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/util/Text.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

// The order in which a text resource's file is looked for; tables are .txt, so it comes first.
const std::vector<std::string>& TextExtensions() {
    static const std::vector<std::string> extensions{".txt", ".tsv", ".json", ".xml", ".bytes"};
    return extensions;
}

// A downloaded bundle is a handful of tables; anything far beyond this is a broken or hostile archive
// (a small zip can claim gigabytes once inflated), so reading stops here instead of exhausting memory.
constexpr std::uint64_t kMaxBundleBytes = 256ull * 1024 * 1024;

std::string_view LastSegment(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

struct ResourceState {
    std::mutex mutex;
    fs::path assetRoot = "assets";
    // Entry texts keyed by the last segment of the entry's name, read whole when the bundle is set so that
    // the downloaded file may be replaced or removed while the game runs.
    std::optional<std::map<std::string, std::string, std::less<>>> bundle;
    fs::path persistentOverride;
    fs::path persistentFailed;  // the folder that last failed, so that a broken disk logs once, not every frame
};

ResourceState& State() {
    static ResourceState* state = new ResourceState(); // never destroyed: resources may be read during exit
    return *state;
}

fs::path Root() {
    std::lock_guard lock(State().mutex);
    return State().assetRoot;
}

std::optional<fs::path> FindWithExtensions(std::string_view path, const std::vector<std::string>& extensions,
                                           bool acceptBare) {
    fs::path base = Root() / fs::path(path);
    for (const std::string& ext : extensions) {
        fs::path candidate = base;
        candidate += ext;
        if (IsRegularFile(candidate)) return candidate;
    }
    if (acceptBare && IsRegularFile(base)) return base;
    return std::nullopt;
}

// The bundle's text for a path already found safe.
std::optional<std::string> BundleText(std::string_view path) {
    std::string_view name = LastSegment(path);
    if (name.empty()) return std::nullopt;
    std::lock_guard lock(State().mutex);
    if (!State().bundle) return std::nullopt;
    const auto& entries = *State().bundle;
    if (auto it = entries.find(name); it != entries.end()) return it->second;
    for (const std::string& ext : TextExtensions()) {
        if (auto it = entries.find(std::string(name) + ext); it != entries.end()) return it->second;
    }
    return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Resources: cannot open " + file.string());
        return std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Debug::LogError("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    return text;
}

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Reads one entry whole, without trusting the size the archive claims for it.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::string& out, std::uint64_t& budget, std::string& why) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        why = zip_strerror(archive);
        return false;
    }
    std::array<char, 64 * 1024> chunk;
    bool ok = true;
    for (;;) {
        zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
        if (got < 0) {
            why = zip_file_strerror(file);
            ok = false;
            break;
        }
        if (got == 0) break;
        if (static_cast<std::uint64_t>(got) > budget) {
            why = "the archive inflates beyond " + std::to_string(kMaxBundleBytes) + " bytes";
            ok = false;
            break;
        }
        budget -= static_cast<std::uint64_t>(got);
        out.append(chunk.data(), static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    return ok;
}

std::optional<std::map<std::string, std::string, std::less<>>> ReadBundle(const fs::path& zipFile) {
    int code = 0;
    zip_t* archive = zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        Debug::LogError("Resources: data bundle " + zipFile.string() + " cannot be opened: " + ZipErrorText(code));
        return std::nullopt;
    }
    std::map<std::string, std::string, std::less<>> entries;
    std::uint64_t budget = kMaxBundleBytes;
    bool ok = true;
    zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const char* rawName = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!rawName) continue;
        std::string_view name = LastSegment(rawName);
        if (name.empty()) continue; // a folder entry
        std::string text;
        std::string why;
        if (!ReadEntry(archive, static_cast<zip_uint64_t>(i), text, budget, why)) {
            Debug::LogError("Resources: data bundle " + zipFile.string() + " entry " + Printable(rawName) + " is unreadable: " + why);
            ok = false;
            break;
        }
        // Only the last segment is compared, so two entries in different folders would claim one table.
        if (!entries.emplace(std::string(name), std::move(text)).second)
            Debug::LogWarning("Resources: data bundle " + zipFile.string() + " holds " + Printable(name) +
                              " twice; the first is used");
    }
    zip_discard(archive); // read only: nothing to write back
    if (!ok) return std::nullopt;
    return entries;
}

fs::path DefaultPersistentPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "deadgaze";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "deadgaze";
    // No home at all (a bare service account): keep the data beside the program rather than nowhere.
    return fs::path("deadgaze-data");
}

} // namespace

bool Resources::IsSafePath(std::string_view path) {
    const char* why = nullptr;
    if (path.empty()) why = "is empty";
    else if (path.front() == '/') why = "is absolute";
    else if (path.find('\\') != std::string_view::npos) why = "holds a backslash";
    else if (path.find('\0') != std::string_view::npos) why = "holds a NUL";
    else {
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            if (path.substr(start, end - start) == "..") {
                why = "holds a \"..\" segment";
                break;
            }
            start = end + 1;
        }
    }
    if (!why) return true;
    Debug::LogError("Resources: refused path \"" + Printable(path) + "\": it " + why);
    return false;
}

void Resources::SetAssetRoot(const fs::path& root) {
    std::lock_guard lock(State().mutex);
    State().assetRoot = root;
}

// Returned by reference for callers that only look: the root is set once, at start-up, before anything loads.
const fs::path& Resources::AssetRoot() { return State().assetRoot; }

std::optional<fs::path> Resources::FindFile(std::string_view path) {
    if (!IsSafePath(path)) return std::nullopt;
    return FindWithExtensions(path, TextExtensions(), true);
}

std::optional<fs::path> Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
    if (!IsSafePath(path)) return std::nullopt;
    // A path that already carries one of the wanted extensions names its file directly.
    bool carriesOne = false;
    for (const std::string& ext : extensions)
        carriesOne = carriesOne || (!ext.empty() && path.size() > ext.size() && path.ends_with(ext));
    return FindWithExtensions(path, extensions, carriesOne);
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<fs::path> file = FindFile(path);
    if (!file) return std::nullopt;
    return ReadWholeFile(*file);
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view path) {
    std::optional<std::string> text = LoadText(path);
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Resources::SetDataBundle(const fs::path& zipFile) {
    auto entries = ReadBundle(zipFile);
    std::lock_guard lock(State().mutex);
    // A bundle that fails leaves none set: every table falls back to its built-in text, never to a stale mix.
    State().bundle = std::move(entries);
    return State().bundle.has_value();
}

void Resources::ClearDataBundle() {
    std::lock_guard lock(State().mutex);
    State().bundle.reset();
}

bool Resources::HasDataBundle() {
    std::lock_guard lock(State().mutex);
    return State().bundle.has_value();
}

std::optional<std::string> Resources::LoadBundleText(std::string_view path) {
    if (!HasDataBundle()) return std::nullopt;
    if (!IsSafePath(path)) return std::nullopt;
    return BundleText(path);
}

std::optional<std::string> Resources::LoadTableText(std::string_view path) {
    if (!IsSafePath(path)) return std::nullopt;
    if (std::optional<std::string> text = BundleText(path)) return text;
    std::optional<fs::path> file = FindWithExtensions(path, TextExtensions(), true);
    if (!file) return std::nullopt;
    return ReadWholeFile(*file);
}

void Resources::SetPersistentDataPath(const fs::path& path) {
    std::lock_guard lock(State().mutex);
    State().persistentOverride = path; // empty goes back to the default
}

fs::path Resources::PersistentDataPath() {
    std::lock_guard lock(State().mutex);
    ResourceState& s = State();
    // The default is worked out on every call: tests and the command line may change the environment.
    fs::path path = s.persistentOverride.empty() ? DefaultPersistentPath() : s.persistentOverride;
    // Made again if it went missing while the game ran (the player may clear the data of a running game).
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!ec && fs::is_directory(path, ec)) {
        s.persistentFailed.clear();
    } else if (path != s.persistentFailed) {
            s.persistentFailed = path;
        Debug::LogError("Resources: cannot create the data folder " + path.string() + ": " +
                        (ec ? ec.message() : std::string("a file of that name is in the way")));
    }
    return path;
}

namespace {
std::vector<std::function<std::size_t()>>& Unloaders() {
    static auto* list = new std::vector<std::function<std::size_t()>>();
    return *list;
}
} // namespace

bool Resources::AddUnloader(std::function<std::size_t()> pruner) {
    Unloaders().push_back(std::move(pruner));
    return true;
}

std::size_t Resources::UnloadUnusedAssets() {
    // An asset can hold others (a template its materials, a material its texture): prune until nothing goes.
    std::size_t total = 0;
    for (;;) {
        std::size_t round = 0;
        for (auto& prune : Unloaders()) round += prune();
        if (round == 0) return total;
        total += round;
    }
}

} // namespace dg
