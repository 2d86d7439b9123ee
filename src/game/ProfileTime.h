#pragma once
// The profile's time stamps: whole seconds of the local clock since 1 January of year 1, the basis of the life
// timer and the battle cooldowns. Read from the injectable wall clock, so tests can set the date.
#include <cstdint>

#include "engine/time/Clock.h"

namespace KelProject {

inline std::int64_t CurrentTimeSec() {
    return dg::Clock::Current()->NowLocal().Ticks() / dg::TimeSpan::TicksPerSecond;
}

} // namespace KelProject
