// Table loading speed. A synthetic 100,000-row, 20-column table is parsed into records and, in the same run,
// merely split into lines with memchr on one thread: the one-thread parse must stay within a factor of four of the
// split of the same text (compare the bytes per second); the threaded parse of the whole text is reported beside
// it, with as many threads as the process may use CPUs (`taskset -c 0-3` shows a four-core machine). Each parse is
// run twice: with the texts in string fields, and in TableText fields (no heap block a cell), and each again by the
// reader that follows the layout's column list instead of the one built for the listed columns. The whole shipped
// catalogue must load in 20 ms or less.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include <sched.h>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigRowReader.h"
#include "foundation/config/VorConfigDataTable.h"

namespace {

using VorFramework::RecordLayout;

// Twenty columns mixed the way the game's tables are: mostly integers of several widths, some decimals, two
// booleans and three texts (the last one free text), held as strings (Text = std::string, as the game's tables hold
// them) or as views into the characters kept with the records (Text = TableText, no heap block a row). Read by the
// row reader built for these columns, or (Listed false) by the reader that follows the layout's column list.
template <class Text, bool Listed = true>
struct SynthRowOf {
    using SynthRow = SynthRowOf;
    std::int32_t id = 0;
    std::uint8_t kind = 0;
    std::uint16_t level = 0;
    std::int32_t price = 0;
    std::int32_t damage = 0;
    std::uint8_t count = 0;
    std::int16_t offset = 0;
    std::int32_t reward = 0;
    std::int64_t lifeTime = 0;
    std::uint16_t clip = 0;
    float speed = 0;
    float radius = 0;
    float angle = 0;
    float scale = 0;
    float chance = 0;
    bool enabled = false;
    bool special = false;
    Text icon;
    Text colour;
    Text name;
    static void Describe(RecordLayout<SynthRow>& r) {
        r.Field("id", &SynthRow::id);
        r.Field("kind", &SynthRow::kind);
        r.Field("level", &SynthRow::level);
        r.Field("price", &SynthRow::price);
        r.Field("damage", &SynthRow::damage);
        r.Field("count", &SynthRow::count, 0);
        r.Field("offset", &SynthRow::offset);
        r.Field("reward", &SynthRow::reward);
        r.Field("lifeTime", &SynthRow::lifeTime);
        r.Field("clip", &SynthRow::clip);
        r.Field("speed", &SynthRow::speed);
        r.Field("radius", &SynthRow::radius);
        r.Field("angle", &SynthRow::angle);
        r.Field("scale", &SynthRow::scale, 1.0f);
        r.Field("chance", &SynthRow::chance);
        r.Field("enabled", &SynthRow::enabled);
        r.Field("special", &SynthRow::special, false);
        r.Field("icon", &SynthRow::icon);
        r.Field("colour", &SynthRow::colour);
        r.Field("name", &SynthRow::name);
    }
    static VorFramework::detail::RowReader TableRowReader()
        requires Listed
    {
        return VorFramework::detail::RowReaderFor<
            SynthRow, &SynthRow::id, &SynthRow::kind, &SynthRow::level, &SynthRow::price, &SynthRow::damage,
            &SynthRow::count, &SynthRow::offset, &SynthRow::reward, &SynthRow::lifeTime, &SynthRow::clip,
            &SynthRow::speed, &SynthRow::radius, &SynthRow::angle, &SynthRow::scale, &SynthRow::chance,
            &SynthRow::enabled, &SynthRow::special, &SynthRow::icon, &SynthRow::colour, &SynthRow::name>();
    }
};
using SynthRow = SynthRowOf<std::string>;
using SynthViewRow = SynthRowOf<VorFramework::TableText>;
using SynthShapeRow = SynthRowOf<std::string, false>;
using SynthShapeViewRow = SynthRowOf<VorFramework::TableText, false>;

const std::string& SynthText() {
    static const std::string text = [] {
        std::string t = "id\tkind\tlevel\tprice\tdamage\tcount\toffset\treward\tlifeTime\tclip\tspeed\tradius\tangle\t"
                        "scale\tchance\tenabled\tspecial\ticon\tcolour\tname\n";
        t.reserve(12'000'000);
        for (int i = 1; i <= 100'000; ++i) {
            t += std::to_string(i) + '\t' + std::to_string(i % 9) + '\t' + std::to_string(i % 30) + '\t' +
                 std::to_string(1000 + 37 * i) + '\t' + std::to_string(40 + i % 400) + '\t' +
                 (i % 5 ? std::to_string(i % 200) : std::string()) + '\t' + std::to_string(i % 600 - 300) + '\t' +
                 std::to_string(250 * (i % 80)) + '\t' + std::to_string(86400LL * (i % 30)) + '\t' +
                 std::to_string(6 + i % 90) + '\t' + std::to_string(i % 10) + '.' + std::to_string(i % 100) +
                 "\t0.25\t" + std::to_string(i % 45) + ".5\t\t" + std::to_string(i % 100) + '.' +
                 std::to_string(i % 7) + '\t' + (i % 2 ? "True" : "False") + '\t' + (i % 3 ? "False" : "") +
                 "\ticon_" + std::to_string(i % 50) + "\tFFD27F\tZombie wave " + std::to_string(i) + " of the night\n";
        }
        return t;
    }();
    return text;
}

// The rows the one-thread parse reads: the text below the size from which the reader uses threads.
const std::string& OneThreadText() {
    static const std::string text = [] {
        const std::string& whole = SynthText();
        return whole.substr(0, whole.rfind('\n', std::size_t{900} << 10) + 1);
    }();
    return text;
}

void SplitIntoLines(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const char* p = text.data();
        const char* end = p + text.size();
        std::size_t lines = 0;
        while (p < end) {
            const void* nl = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            const char* lineEnd = nl ? static_cast<const char*>(nl) : end;
            benchmark::DoNotOptimize(lineEnd);
            ++lines;
            p = lineEnd + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SplitIntoLines(benchmark::State& state) { SplitIntoLines(state, SynthText()); }
BENCHMARK(BM_SplitIntoLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Like with like for the one-thread parse: the same text, split on one thread.
void BM_SplitIntoLinesOneThreadText(benchmark::State& state) { SplitIntoLines(state, OneThreadText()); }
BENCHMARK(BM_SplitIntoLinesOneThreadText)->Unit(benchmark::kMillisecond)->UseRealTime();

// Parses the text into a fresh table per iteration; freeing the records is not part of reading them.
template <class Row = SynthRow>
void ParseIntoRecords(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto table = std::make_unique<VorFramework::VorConfigDataTable<Row>>("Synthetic");
        table->LoadFromString(text);
        benchmark::DoNotOptimize(table->count());
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The CPUs the reader may use (run under `taskset -c 0-3` for a four-core machine).
int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

void BM_ParseIntoRecords(benchmark::State& state) {
    ParseIntoRecords(state, SynthText());
    state.counters["cpus"] = UsableCpus();
}
// Wall-clock time: a text this large is read on several threads.
BENCHMARK(BM_ParseIntoRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows cut below the size from which the reader uses threads, so the figure is one thread's speed.
void BM_ParseIntoRecordsOneThread(benchmark::State& state) {
    ParseIntoRecords(state, OneThreadText());
}
BENCHMARK(BM_ParseIntoRecordsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows with the three text columns as TableText.
void BM_ParseIntoRecordsOneThreadViews(benchmark::State& state) { ParseIntoRecords<SynthViewRow>(state, OneThreadText()); }
BENCHMARK(BM_ParseIntoRecordsOneThreadViews)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two, read by the reader that follows the layout's column list (a choice by kind a cell).
void BM_ParseIntoRecordsOneThreadByShape(benchmark::State& state) { ParseIntoRecords<SynthShapeRow>(state, OneThreadText()); }
BENCHMARK(BM_ParseIntoRecordsOneThreadByShape)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ParseIntoRecordsOneThreadViewsByShape(benchmark::State& state) {
    ParseIntoRecords<SynthShapeViewRow>(state, OneThreadText());
}
BENCHMARK(BM_ParseIntoRecordsOneThreadViewsByShape)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseIntoRecordsViews(benchmark::State& state) {
    ParseIntoRecords<SynthViewRow>(state, SynthText());
    state.counters["cpus"] = UsableCpus();
}
BENCHMARK(BM_ParseIntoRecordsViews)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParseIntoRecordsByShape(benchmark::State& state) {
    ParseIntoRecords<SynthShapeRow>(state, SynthText());
    state.counters["cpus"] = UsableCpus();
}
BENCHMARK(BM_ParseIntoRecordsByShape)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_ParseIntoRecordsViewsByShape(benchmark::State& state) {
    ParseIntoRecords<SynthShapeViewRow>(state, SynthText());
    state.counters["cpus"] = UsableCpus();
}
BENCHMARK(BM_ParseIntoRecordsViewsByShape)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadWholeCatalogue(benchmark::State& state) {
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    dg::Debug::SetEchoToStderr(false);
    for (auto _ : state) {
        KelProject::ConfigManager manager;
        manager.Init();
        benchmark::DoNotOptimize(manager.configMission);
    }
    dg::Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_LoadWholeCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
