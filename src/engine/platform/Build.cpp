#include "engine/platform/Build.h"

#include <atomic>

#ifndef DEADGAZE_DEVELOPMENT
#error "DEADGAZE_DEVELOPMENT must be defined (0 or 1) by the build"
#endif

namespace dg {
namespace {

// -1: no override; 0 or 1: the value a test asked for. Atomic because worker threads may ask too.
std::atomic<int> g_override{-1};

} // namespace

bool Build::IsDevelopment() {
    int forced = g_override.load(std::memory_order_relaxed);
    if (forced >= 0) return forced == 1;
    return DEADGAZE_DEVELOPMENT != 0;
}

void Build::SetDevelopmentForTests(std::optional<bool> development) {
    g_override.store(development ? (*development ? 1 : 0) : -1, std::memory_order_relaxed);
}

} // namespace dg
