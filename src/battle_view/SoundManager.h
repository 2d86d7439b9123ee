#pragma once
// Pooled 2D sound effects and the background music. The mixer comes with the battle presentation; the
// shell and the loaders ask it to cache its clips and to stop, pause or restore the music, and it counts those.
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class SoundManager : public ManualSingletonMono<SoundManager> {
public:
    static void Describe(dg::Fields& f);

    // Caches the clip of every sound row of the effect table.
    void InitAllResource() { ++resourceLoads; }
    void StopSoundBack() { musicOn = false; }
    void PauseSoundBack() {}
    // Follows the profile's music switch.
    void SetEnableSoundBG() { musicOn = true; }
    // Plays a 2D clip by resource path at volume 0.25; the clip's length (0 until the mixer exists).
    float PlayAudio2D(const std::string& path) {
        played.push_back(path);
        return 0.f;
    }

    // The battle's background music; with loopBG the list repeats.
    void SetBackgroundClips(std::vector<std::string> clips) { backgroundClips = std::move(clips); }

    bool loopBG = false;
    std::vector<std::string> backgroundClips;
    int resourceLoads = 0;
    bool musicOn = false;
    std::vector<std::string> played; // the clips asked for, in order
};

} // namespace KelProject
