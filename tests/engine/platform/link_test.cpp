// What the engine library is built from: the libraries it names are the ones its code uses, and an engine test
// program holds the engine alone (no game library, so no game component type is registered behind its back).
#include <gtest/gtest.h>

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace {

struct Loaded {
    std::vector<std::string> objects;       // every shared object in this process
    std::vector<std::string> engineNeeds;   // the engine library's DT_NEEDED entries
};

int Visit(dl_phdr_info* info, size_t, void* data) {
    auto* out = static_cast<Loaded*>(data);
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    out->objects.push_back(name);
    if (name.find("libdeadgaze_engine.so") == std::string::npos) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
        const auto* dyn = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        const char* strtab = nullptr;
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_STRTAB) strtab = reinterpret_cast<const char*>(d->d_un.d_ptr); // relocated by the loader
        if (!strtab) continue;
        for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
            if (d->d_tag == DT_NEEDED) out->engineNeeds.emplace_back(strtab + d->d_un.d_val);
    }
    return 0;
}

Loaded Inspect() {
    Loaded l;
    dl_iterate_phdr(Visit, &l);
    return l;
}

bool AnyContains(const std::vector<std::string>& list, const std::string& part) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
}

TEST(EngineLink, TheEngineNamesOnlyLibrariesItUses) {
    const Loaded l = Inspect();
    ASSERT_FALSE(l.engineNeeds.empty()) << "the engine library was not found in this process";
    for (const char* unused : {"libcurl", "libpugixml", "libssl", "libcrypto", "libSDL2", "libGL"})
        EXPECT_FALSE(AnyContains(l.engineNeeds, unused)) << unused << " is on the engine's link line";
    for (const char* used : {"libsqlite3", "libzip", "libBulletDynamics", "libDetour", "libfmt"})
        EXPECT_TRUE(AnyContains(l.engineNeeds, used)) << used << " (the engine uses it)";
}

TEST(EngineLink, AnEngineTestHoldsNoGameCode) {
    const Loaded l = Inspect();
    EXPECT_FALSE(AnyContains(l.objects, "libdeadgaze_game")) << "the game library is loaded into an engine test";
    EXPECT_EQ(dg::ComponentRegistry::Find("ZombieBase"), nullptr) << "a game component type is registered";
}

} // namespace
