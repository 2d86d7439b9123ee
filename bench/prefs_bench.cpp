// The cost of PlayerPrefs::Save() for a typical end-of-battle save: 200 changed keys of mixed kinds in a store
// of 1,000. The game saves on the main thread, so this is a frame hitch; the budget is 5 ms.
//
// Save() commits with synchronous=FULL, so most of its time is the one fsync of the WAL at commit. The same
// save is measured on a disk folder (the real cost) and on tmpfs, where fsync returns at once (the cost of our
// code and SQLite alone); BM_Fsync shows what one 4 KiB write+fdatasync costs on the disk by itself.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using dg::PlayerPrefs;

namespace {

constexpr int kStoreKeys = 1000;
constexpr int kChangedKeys = 200;

fs::path MakeTempDir(const fs::path& base) {
    std::string pattern = (base / "dg-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string Key(int i) { return "bench.key." + std::to_string(i); }

// Changes keys [first, first + kChangedKeys) of the store, a third of each kind, to values that differ from
// the last round's (an unchanged value is not a change and would not be written).
void Change(int first, int round) {
    for (int n = 0; n < kChangedKeys; ++n) {
        const int i = (first + n) % kStoreKeys;
        switch (i % 3) {
        case 0: PlayerPrefs::SetInt(Key(i), round * 7 + i); break;
        case 1: PlayerPrefs::SetFloat(Key(i), float(round) * 0.37f + float(i)); break;
        default:
            PlayerPrefs::SetString(Key(i), "mission " + std::to_string(i) + " stars " + std::to_string(round));
            break;
        }
    }
}

void SaveChangedKeys(benchmark::State& state, const fs::path& base) {
    dg::Debug::SetEchoToStderr(false);
    const fs::path dir = MakeTempDir(base);
    if (dir.empty() || !PlayerPrefs::Open(dir / "prefs.sqlite")) {
        state.SkipWithError(("cannot make a store under " + base.string()).c_str());
        return;
    }
    Change(0, 0);
    for (int i = kChangedKeys; i < kStoreKeys; i += kChangedKeys) Change(i, 0);
    PlayerPrefs::Save();

    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Change((round * kChangedKeys) % kStoreKeys, round);
        ++round;
        state.ResumeTiming();
        if (!PlayerPrefs::Save()) state.SkipWithError("Save() failed");
    }
    PlayerPrefs::Close();
    std::error_code ec;
    fs::remove_all(dir, ec);
    dg::Debug::SetEchoToStderr(true);
}

void BM_Save200Keys_Disk(benchmark::State& state) { SaveChangedKeys(state, fs::temp_directory_path()); }
void BM_Save200Keys_Tmpfs(benchmark::State& state) { SaveChangedKeys(state, "/dev/shm"); }

void BM_Fsync(benchmark::State& state) {
    const fs::path dir = MakeTempDir(fs::temp_directory_path());
    const std::string file = (dir / "sync").string();
    const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    if (fd < 0) {
        state.SkipWithError("cannot create the file");
        return;
    }
    const std::vector<char> page(4096, 'x');
    for (auto _ : state) {
        if (pwrite(fd, page.data(), page.size(), 0) != ssize_t(page.size()) || fdatasync(fd) != 0)
            state.SkipWithError("write or sync failed");
    }
    close(fd);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace

BENCHMARK(BM_Save200Keys_Disk)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save200Keys_Tmpfs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fsync)->Unit(benchmark::kMillisecond)->UseRealTime();
