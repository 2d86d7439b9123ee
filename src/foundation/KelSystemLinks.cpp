/*
 * Answers from a link when one is set, and otherwise from the live KelSystem or a local generator.
 */
#include "foundation/KelSystemLinks.h"

#include "engine/util/SystemRandom.h"
#include "game/KelSystem.h"
#include "game/UserData.h"

namespace KelProject {

UserData* KelSystemLinks::Profile() {
    if (profile) return profile();
    KelSystem* system = KelSystem::instance.get();
    return system ? system->userData.get() : nullptr;
}

dg::SystemRandom& KelSystemLinks::Random() {
    if (random) return random();
    // Built on the first call without a link, then kept, so later draws continue one sequence.
    static dg::SystemRandom fallback;
    return fallback;
}

Country_Use_Lang KelSystemLinks::LangUseByCountry() {
    const UserData* data = Profile();
    return data ? static_cast<Country_Use_Lang>(data->langUse) : Country_Use_Lang::None;
}

} // namespace KelProject
