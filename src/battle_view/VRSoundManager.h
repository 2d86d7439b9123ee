#pragma once
// The sound channels of pointer, menu, music and heartbeat sounds. The channels come with the battle
// presentation; the shell pauses the background music when the game pauses.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class VRSoundManager : public ManualSingletonMono<VRSoundManager> {
public:
    static void Describe(dg::Fields& f);

    // Pauses the background music when it plays.
    void pauseBG() { bgPaused = true; }

    bool bgPaused = false;
};

} // namespace KelProject
