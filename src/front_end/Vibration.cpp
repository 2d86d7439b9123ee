/*
 * Appends each requested duration to one process-wide list, provided a KelSystem exists and its
 * user data has onVibrate set.
 */
#include "front_end/Vibration.h"

#include "game/KelSystem.h"

namespace KelProject {

std::vector<std::int64_t>& Vibration::calls() {
    static std::vector<std::int64_t> list;
    return list;
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    if (!KelSystem::instance || !KelSystem::instance->userData->onVibrate) return;
    calls().push_back(milliseconds);
}

} // namespace KelProject
